#pragma once
// A game that entered the fake service's first map as character 101, with
// helpers that drive the messenger the way the program receives it: pushes
// through handleEvent, clicks through the messenger's action handler, typing
// into its input, frames through the real frame; and the history file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class PmTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        enterWorld();
    }

    // Entering the map as the service's answer brings it.
    void enterWorld() {
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Orvel"}}}}});
    }
    // Back to the character list: the world is left.
    void leaveWorld() { game->handleEvent({"qz:characters", json::object()}); }

    void push(const std::string& name, json args) { game->handleEvent({name, std::move(args)}); }
    void wisper(const std::string& text, std::int64_t from, const std::string& name) {
        push("onP2pWisper", json::array({text, from, name}));
    }
    void act(const std::string& a, const std::string& id = "") { game->messengerAction(a, id); }
    void type(const std::string& text) { setValueById(pm().pmDocument, "pm-in", text); }
    std::string typed() { return getValueById(pm().pmDocument, "pm-in"); }

    MessengerState& pm() { return *game->socialState; }
    const PmConversation* conv(std::int64_t id) {
        for (const PmConversation& c : pm().pmConversations)
            if (c.id == id) return &c;
        return nullptr;
    }
    Rml::Element* el(const std::string& id) {
        return pm().pmDocument ? pm().pmDocument->GetElementById(id) : nullptr;
    }
    bool shown(const std::string& id) {
        Rml::Element* e = el(id);
        return e && e->IsVisible();
    }
    std::string rmlOf(const std::string& id) {
        Rml::Element* e = el(id);
        return e ? e->GetInnerRML() : std::string();
    }
    bool documentShown() { return pm().pmDocument && ui.isDocumentVisible(pm().pmDocument); }

    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b.value("args", json()));
        return out;
    }

    std::filesystem::path historyPath() const { return cache / "pm_101.json"; }
    void writeHistory(const std::string& text) const { std::ofstream(historyPath(), std::ios::binary) << text; }
    json history() const { return json::parse(readFile(historyPath()), nullptr, false); }
    // Files set aside next to the history, by name.
    std::vector<std::string> setAside() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(cache)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("pm_101.json.invalido-", 0) == 0) out.push_back(name);
        }
        return out;
    }

    FakeService service;
};

}  // namespace qz::test
