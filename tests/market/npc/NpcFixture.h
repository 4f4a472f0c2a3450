#pragma once
// A game in the map of the fake service's first scene, with NPCs pushed the
// way the service sends them and the calls the service received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "market/MarketState.h"
#include "quests/QuestsState.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "world/WorldState.h"

namespace qz::test {

class NpcGameTest : public GameTest {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        enterMap(1001, 500, 400);
    }

    // The map scene and the player's place, as the map event brings them.
    void enterMap(int mapId, float x, float y) {
        game->handleEvent({"qz:map", {{"scene", {{"mapId", mapId}, {"name", "Teste"}}},
                                      {"state", {{"posX", x}, {"posY", y}}}}});
        game->setScreenState(kScreenMap);
    }

    // One NPC of the scene, as the service pushes it.
    void pushNpc(std::int64_t id, const std::string& name, float x, float y, int kind) {
        game->handleEvent({"onCreateNpcs", json::array({{{std::to_string(id),
                                                          {{"nid", id}, {"name", name}, {"x", x}, {"y", y},
                                                           {"npcType", kind}, {"resCode", "2060090000001"}}}}})});
    }

    // Frames until `done` holds (bounded); false when it never did.
    template <typename F>
    bool framesUntil(F done, int limit = 600) {
        return until(done, limit, true);
    }
    // The same wait on state, the steps undrawn: for conditions no pixel
    // check reads.
    template <typename F>
    bool stepsUntil(F done, int limit = 600) {
        return until(done, limit, false);
    }
    template <typename F>
    bool until(F done, int limit, bool drawn) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (drawn)
                frame();
            else
                stepUndrawn();
        }
        return done();
    }

    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b.value("args", json()));
        return out;
    }

    // Answers the shared dialog with a click on its button of that action.
    void answerModal(const std::string& act) { ASSERT_TRUE(clickModal(*game, act)) << "no dialog button " << act; }

    NpcTravelState& travel() { return game->marketState->travel; }
    QuestsState& quests() { return *game->questsState; }

    FakeService service;
};

}  // namespace qz::test
