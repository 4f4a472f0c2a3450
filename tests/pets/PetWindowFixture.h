#pragma once
// Games for the pet window's tests. PetWindowTest: a game in map 1001 of the
// fake service, fed the pet list the way the service pushes it (through
// handleEvent) without running frames, so the service's own answers never
// cross the made-up ones; the calls the window sends are read back from the
// service's log. PetServiceTest: signed in as the bot and played frame by
// frame, so the service answers and pushes for real.
#include <gtest/gtest.h>
#include <SDL.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "panels/pets/PetsState.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class PetWindowTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        start();
    }

    // A new game in the map; `settings` (client settings as the settings
    // file holds them) replaces the file first when given, and `interfaceData`
    // (the character's stored interface, hotbar and auto-combat settings) is
    // what the entry reply carries, when given.
    void start(const std::string& settings = "", const json& interfaceData = nullptr) {
        if (!settings.empty()) std::ofstream(cache / "hud.json") << settings;
        game.reset();
        makeGame(service.baseUrl());
        json entered{{"characterId", 101},
                     {"character", {{"name", "Ana"}, {"level", 30}}},
                     {"state", {{"posX", 500}, {"posY", 400}}},
                     {"scene", {{"mapId", 1001}, {"name", "Teste"}}}};
        if (!interfaceData.is_null()) entered["chosen"] = {{"interfaceData", interfaceData}};
        game->handleEvent({"qz:entered", entered});
        game->setScreenState(kScreenMap);
    }

    PetsState& pets() { return *game->petsState; }
    void pushPets(const json& list) { game->handleEvent({"onInitViewPetMngP", json::array({{{"list", list}}})}); }
    void result(const std::string& method, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", true}, {"result", value}}});
    }
    void say(const std::string& text) { game->handleEvent({"onSystemSay", json::array({text})}); }
    void act(const std::string& a, const std::string& id = "") { game->petAction(a, id); }
    const std::string& toast() { return game->hud->toastText; }
    std::vector<json> sent(const std::string& method) { return rpcArgsOf(*game, service, method); }
    void typeInModal(const std::string& text) { setValueById(game->characterState->modalDoc, "m-in", text); }

    // Three pets as the service sends them: a plain one with free points, a
    // favourite and one whose name holds markup, out of order.
    static json threePets() {
        return json::parse(R"([
            {"id": 7003, "name": "<b>Tigre</b>", "level": 1},
            {"id": 7001, "name": "Lobo Cinza", "level": 12, "lastPoint": 3, "state": 1},
            {"id": 7002, "name": "Fênix", "level": 40, "favorite": 1}
        ])");
    }

    FakeService service;
};

class PetServiceTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        signIn();
    }

    // The service's pets as they were, and the game signed in and in the map.
    void signIn() {
        ASSERT_TRUE(service.running()) << service.error();
        service.control(R"({"op": "pets-reset"})");
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        // Pictures keep the colours they arrive with and are not doubled:
        // preparing every picture of the map and the window at the highest
        // quality was most of what these tests cost, and what they read of
        // a picture is the service's own colour.
        writePlainImageSettings();
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap; }));
    }

    // Frames of `dt` game seconds until `done` holds, or `frames` of them
    // when given; the wall-clock limit only guards a reply that never comes.
    bool pumpUntil(const std::function<bool()>& done, double dt = 1.0 / 30.0, int frames = -1) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 120000;
        for (int i = 0; SDL_GetTicks64() < giveUpAt && i != frames; ++i) {
            game->update(dt);
            ui.update();
            if (i % 8 == 0) game->drawFrame();
            if (done()) return true;
            SDL_Delay(2);
        }
        return done();
    }

    PetsState& pets() { return *game->petsState; }
    const std::string& toast() { return game->hud->toastText; }
    void typeInModal(const std::string& text) { setValueById(game->characterState->modalDoc, "m-in", text); }
    std::size_t petCount() { return pets().pets.is_array() ? pets().pets.size() : 0; }

    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "pets-log"})"), nullptr, false);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c);
        return out;
    }

    FakeService service;
};

}  // namespace qz::test
