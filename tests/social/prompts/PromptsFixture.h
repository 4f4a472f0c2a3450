#pragma once
// A game in the map with its HUD, talking to the fake service: prompts come
// in as pushes through handleEvent, the player answers them by clicking the
// shared dialog, and what the service heard is read back up to a marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "market/MarketState.h"
#include "social/SocialState.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class PromptsTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101}}});
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}, {"name", "Teste"}}},
                                      {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
        frame();
    }

    // A push as the service sends it: its arguments in an array.
    void push(const std::string& name, const json& payload) { game->handleEvent({name, json::array({payload})}); }
    // The calls of that method the service received, as their argument arrays.
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b.value("args", json()));
        return out;
    }
    bool modalOpen() { return game->isModalOpen(); }
    Rml::ElementDocument* modal() { return game->characterState->modalDoc; }
    std::string modalTitle() {
        Rml::Element* head = modal() ? modal()->GetElementById("head") : nullptr;
        return head ? head->GetInnerRML() : std::string();
    }
    // The acts and labels of the dialog's buttons, in order.
    std::vector<std::pair<std::string, std::string>> modalButtons() {
        std::vector<std::pair<std::string, std::string>> out;
        if (!modal()) return out;
        std::vector<Rml::Element*> buttons;
        modal()->QuerySelectorAll(buttons, "button[data-act]");
        for (Rml::Element* b : buttons) out.emplace_back(b->GetAttribute("data-act"), b->GetInnerRML());
        return out;
    }
    void type(const std::string& id, const std::string& text) { setValueById(modal(), id, text); }
    const std::string& toast() { return game->hud->toastText; }
    NpcTravelState& trip() { return game->marketState->travel; }
    // A trip to an NPC on another map, started the way the quest tracker starts it.
    void startTrip() {
        game->questGoToNpc(1002, 601, 500.0f, 500.0f);
        ASSERT_EQ(trip().travelMapId, 1002);
    }

    FakeService service;
};

}  // namespace qz::test
