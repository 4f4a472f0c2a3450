// Travel to NPCs: the route rules, walking to an NPC and opening it on
// arrival, timed goals, trips to other maps, and the routing of the click
// that opens an NPC.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "hud/HudState.h"
#include "market/NpcTravel.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "tests/market/npc/NpcFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
using Route = std::vector<std::pair<float, float>>;

TEST(NpcRouteRules, ShortenRouteByTable) {
    struct Case {
        const char* name;
        Route route;
        float by;
        Route expected;
    };
    const Case cases[] = {
        {"long last segment is shortened", {{0, 0}, {100, 0}}, 45, {{0, 0}, {55, 0}}},
        // A last segment of 30 goes; the one before loses the other 15.
        {"short last segment is dropped", {{0, 0}, {0, 100}, {30, 100}}, 45, {{0, 0}, {0, 85}}},
        {"exact length leaves the start", {{0, 0}, {45, 0}}, 45, {{0, 0}, {0, 0}}},
        {"too short collapses", {{0, 0}, {20, 0}}, 45, {{0, 0}}},
        {"one point stays", {{5, 5}}, 45, {{5, 5}}},
        {"empty stays", {}, 45, {}},
    };
    for (const Case& c : cases) {
        Route r = c.route;
        shortenRoute(r, c.by);
        ASSERT_EQ(r.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].first, c.expected[i].first, 0.01) << c.name;
            EXPECT_NEAR(r[i].second, c.expected[i].second, 0.01) << c.name;
        }
    }
}

TEST(NpcRouteRules, MazeMapsByTable) {
    const std::pair<int, bool> cases[] = {{69, true},    {500, true},   {514, true},    {515, false},
                                          {516, false},  {517, true},   {520, true},    {521, false},
                                          {499, false},  {2003, true},  {2004, true},   {2005, false},
                                          {1001, false}, {0, false},    {68, false}};
    for (const auto& [map, maze] : cases) EXPECT_EQ(isMazeMap(map), maze) << map;
}

class NpcTravelTest : public NpcGameTest {
protected:
    const Actor& player() { return game->player; }
    float distanceTo(float x, float y) { return std::hypot(player().x - x, player().y - y); }
};

// A world click on an NPC within 250 opens it at once; farther, the player
// walks a route that stops 45 short and the NPC opens when it is walked.
TEST_F(NpcTravelTest, NearNpcOpensAtOnceFarNpcOnArrival) {
    pushNpc(501, "Ferreiro", 700, 400, 1);  // 200 away
    pushNpc(502, "Guarda", 800, 400, 1);    // 300 away
    game->walkToNpc(game->world->sceneNpcs.at(501), false);
    EXPECT_EQ(quests().npcId, 501);
    EXPECT_EQ(travel().npcGoalId, 0);
    EXPECT_TRUE(player().path.empty());

    game->walkToNpc(game->world->sceneNpcs.at(502), false);
    EXPECT_EQ(travel().npcGoalId, 502);
    EXPECT_FALSE(travel().npcGoalTimed);
    ASSERT_FALSE(player().path.empty());
    EXPECT_NEAR(player().path.back().first, 755.0f, 0.5f);
    EXPECT_EQ(quests().npcId, 501);  // not yet
    ASSERT_TRUE(stepsUntil([&] { return quests().npcId == 502; }));
    EXPECT_NEAR(distanceTo(800, 400), 45.0f, 2.0f);
    EXPECT_EQ(travel().npcGoalId, 0);
    EXPECT_EQ(travel().npcGoalName, "Guarda");
    const std::vector<json> clicks = calls("clickNpc");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], json::array({nullptr, 501}));
    EXPECT_EQ(clicks[1], json::array({nullptr, 502}));
}

// A link forces the walk: even a near NPC is walked to, unless the
// shortened route is under two points, where it opens at once.
TEST_F(NpcTravelTest, LinkWalksEvenToNearNpcs) {
    pushNpc(501, "Ferreiro", 600, 400, 1);  // 100 away
    pushNpc(503, "Colado", 530, 400, 1);    // 30 away
    EXPECT_FALSE(game->walkToNpcId(999));
    EXPECT_TRUE(game->walkToNpcId(501));
    EXPECT_EQ(travel().npcGoalId, 501);
    EXPECT_EQ(quests().npcId, 0);
    ASSERT_TRUE(stepsUntil([&] { return quests().npcId == 501; }));
    EXPECT_NEAR(distanceTo(600, 400), 45.0f, 2.0f);

    EXPECT_TRUE(game->walkToNpcId(503));
    EXPECT_EQ(quests().npcId, 503);
    EXPECT_EQ(travel().npcGoalId, 0);
}

TEST_F(NpcTravelTest, WalkToNpcIdOutsideTheMapDoesNothing) {
    pushNpc(501, "Ferreiro", 600, 400, 1);
    game->setScreenState(kScreenCharacters);
    EXPECT_FALSE(game->walkToNpcId(501));
    EXPECT_EQ(travel().npcGoalId, 0);
}

// A new walk elsewhere drops the goal: the route's end moved.
TEST_F(NpcTravelTest, GoalIsDroppedWhenThePlayerIsSentElsewhere) {
    pushNpc(502, "Guarda", 800, 400, 1);
    game->walkToNpc(game->world->sceneNpcs.at(502), false);
    ASSERT_EQ(travel().npcGoalId, 502);
    walkTo(*game, 500, 900);
    frame();
    EXPECT_EQ(travel().npcGoalId, 0);
    EXPECT_TRUE(stepsUntil([&] { return player().path.empty(); }));
    EXPECT_EQ(quests().npcId, 0);
}

// A timed goal opens within 160 of its point; after 20 s it is dropped.
TEST_F(NpcTravelTest, TimedGoalOpensNearItsPointAndExpires) {
    game->setNpcGoal(701, "Transporte", 620, 400);  // 120 away
    EXPECT_TRUE(travel().npcGoalTimed);
    frame();
    EXPECT_EQ(quests().npcId, 701);
    EXPECT_EQ(travel().npcGoalId, 0);

    game->setNpcGoal(702, "Longe", 1500, 400);
    EXPECT_TRUE(stepsUntil([&] { return travel().npcGoalId == 0; }, 800));
    EXPECT_NE(quests().npcId, 702);
    EXPECT_GE(game->gameTime, 20.0);
}

TEST_F(NpcTravelTest, MazeMapOnlyShowsTheToast) {
    enterMap(514, 500, 400);
    game->questGoToNpc(1002, 601, 10, 10);
    EXPECT_EQ(game->hud->toastText, "No labirinto não há auxílio de caminho: vá por conta própria.");
    EXPECT_EQ(travel().travelMapId, 0);
    EXPECT_TRUE(calls("useTransport").empty());
}

// Map 515 is no maze: travel from there sends the transport; on the target
// map the client walks to the NPC as soon as it is in the scene.
TEST_F(NpcTravelTest, OtherMapTravelsAndWalksOnArrival) {
    enterMap(515, 500, 400);
    game->questGoToNpc(1002, 601, 900, 900);
    EXPECT_EQ(game->hud->toastText, "Teleportando...");
    EXPECT_EQ(travel().travelMapId, 1002);
    const std::vector<json> transports = calls("useTransport");
    ASSERT_EQ(transports.size(), 1u);
    EXPECT_EQ(transports[0], json::parse(R"([1002, true, {"teamPrompt": true, "tollPrompt": true}])"));

    frame();
    EXPECT_EQ(travel().travelMapId, 1002);  // still waiting
    enterMap(1002, 100, 100);
    frame();
    EXPECT_EQ(travel().travelMapId, 1002);  // the NPC is not there yet
    pushNpc(601, "Lenhadora", 500, 100, 1);
    ASSERT_TRUE(framesUntil([&] { return travel().travelMapId == 0; }));  // once the map is shown
    EXPECT_EQ(travel().travelNpcId, 0);
    EXPECT_EQ(travel().npcGoalId, 601);
}

// Still missing 25 s after the start, the player walks to the given point;
// should the NPC show up on the way, the player goes on to it. Another
// walk of the player's ends the trip.
TEST_F(NpcTravelTest, MissingNpcAfterTheDeadlineWalksToThePoint) {
    game->questGoToNpc(1002, 601, 300, 200);
    enterMap(1002, 100, 100);
    ASSERT_TRUE(stepsUntil([&] { return travel().travelToPoint; }, 1200));
    EXPECT_GT(game->gameTime, 25.0);
    ASSERT_FALSE(player().path.empty());
    EXPECT_NEAR(player().path.back().first, 300.0f, 0.5f);
    EXPECT_NEAR(player().path.back().second, 200.0f, 0.5f);
    stepUndrawn();
    pushNpc(601, "Lenhadora", 900, 200, 1);
    ASSERT_TRUE(stepsUntil([&] { return travel().travelMapId == 0; }));
    EXPECT_EQ(travel().npcGoalId, 601) << "the player goes on to the NPC";
    EXPECT_NEAR(player().path.back().first, 855.0f, 1.0f);

    game->questGoToNpc(1003, 602, 300, 200);
    enterMap(1003, 100, 100);
    ASSERT_TRUE(stepsUntil([&] { return travel().travelToPoint; }, 1200));
    walkTo(*game, 100.0f, 600.0f);
    pushNpc(602, "Lenhador", 900, 200, 1);
    ASSERT_TRUE(stepsUntil([&] { return travel().travelMapId == 0; }));
    EXPECT_NEAR(player().path.back().second, 600.0f, 1.0f) << "the player's own walk stands";
}

// On a loaded machine the change of map can come after the trip's 25 s,
// and the NPCs a frame or more after the map: the player is still walked
// to the NPC once the map is shown, as on a quick one.
TEST_F(NpcTravelTest, AMapThatComesLateStillWalksToTheNpc) {
    game->questGoToNpc(1002, 601, 0, 0);
    const double start = game->gameTime;
    ASSERT_TRUE(stepsUntil([&] { return game->gameTime > start + 30.0; }, 5000));
    ASSERT_EQ(travel().travelMapId, 1002) << "the trip waits for the map";
    enterMap(1002, 100, 100);
    ASSERT_TRUE(game->world->panels.loading.active) << "the map loads on its loading screen";
    frame();
    pushNpc(601, "Lenhadora", 500, 100, 1);
    ASSERT_TRUE(framesUntil([&] { return travel().travelMapId == 0; }, 2000));
    EXPECT_FALSE(game->world->panels.loading.active) << "the walk waited for the map to be shown";
    EXPECT_EQ(travel().npcGoalId, 601);
    ASSERT_FALSE(player().path.empty()) << "the player walks to the NPC";
    EXPECT_NEAR(player().path.back().first, 455.0f, 1.0f);
}

TEST_F(NpcTravelTest, SameMapWalksToTheNpcOrThePoint) {
    pushNpc(502, "Guarda", 800, 400, 1);
    game->questGoToNpc(0, 502, 1, 1);  // no map: nothing
    EXPECT_EQ(travel().npcGoalId, 0);
    EXPECT_TRUE(player().path.empty());
    game->questGoToNpc(1001, 999, 0, 0);  // not in the scene, no point: nothing
    EXPECT_TRUE(player().path.empty());
    game->questGoToNpc(1001, 502, 0, 0);
    EXPECT_EQ(travel().npcGoalId, 502);
    game->questGoToNpc(1001, 999, 650, 420);  // not in the scene: the point
    ASSERT_FALSE(player().path.empty());
    EXPECT_NEAR(player().path.back().first, 650.0f, 0.5f);
    EXPECT_NEAR(player().path.back().second, 420.0f, 0.5f);
    frame();
    EXPECT_EQ(travel().npcGoalId, 0);  // the walk went elsewhere
    EXPECT_EQ(travel().travelMapId, 0);
}

TEST_F(NpcTravelTest, GuildMapNeedsTheScroll) {
    struct Case {
        const char* name;
        json items;
        bool asks;
    };
    const Case cases[] = {
        {"no items", json::array(), false},
        {"first scroll without instance", json::parse(R"([{"templateId": 2036}, {"templateId": 2036, "instanceId": 9}])"),
         false},
        {"scroll by tid", json::parse(R"([{"tid": 1}, {"tid": 2036, "instanceId": 77}])"), true},
        {"items not an array", json::object(), false},
    };
    for (const Case& c : cases) {
        game->handleEvent({"qz:inventory", {{"inventory", {{"items", c.items}}}}});
        game->hud->toastText.clear();
        game->questGoToNpc(49, 4901, 10, 10);
        EXPECT_EQ(game->isModalOpen(), c.asks) << c.name;
        if (c.asks) {
            EXPECT_EQ(travel().travelMapId, 49) << c.name;
            answerModal("cancel");
            EXPECT_FALSE(game->isModalOpen()) << c.name;
        } else {
            EXPECT_EQ(game->hud->toastText,
                      "Você não tem Pergaminho de Teleporte da Guilda para ir ao mapa do clã.")
                << c.name;
        }
        EXPECT_EQ(travel().travelMapId, 0) << c.name;
        EXPECT_EQ(travel().travelNpcId, 0) << c.name;
    }
}

// The routing of the click that opens an NPC, by kind and id.
TEST_F(NpcTravelTest, ClickRoutingByTable) {
    struct Case {
        const char* name;
        std::int64_t id;
        int kind;  // -1: not in the scene
        std::int64_t clickId;
        bool answered;
        bool sends;
    };
    const Case cases[] = {
        {"kind 20 keeps the dialog and is answered", 801, 20, 801, true, true},
        {"kind 10", 802, 10, 802, true, true},
        {"kind 5 waits for the server", 803, 5, 803, false, true},
        {"kind 9 needs no fallback", 804, 9, 804, true, true},
        {"kind 23", 805, 23, 805, true, true},
        {"not in the scene still asks", 806, -1, 806, false, true},
        {"gold casino is local", 951, 1, 0, false, false},
        {"farm whose panel cannot open", 9341, 1, 0, false, false},
        {"cards panel is local", 9920, -1, 0, false, false},
    };
    for (const Case& c : cases) {
        if (c.kind >= 0) pushNpc(c.id, "Npc " + std::to_string(c.id), 600, 400, c.kind);
        // An NPC with a quest to show, so its dialog opens.
        game->handleEvent({"npcFuncInit", json::array({{{"npcId", 1}, {"name", "Velho"},
                                                        {"npcQuest", {{"list", {{"a", {{"qid", 1}, {"state", 102}}}}}}}}})});
        ASSERT_TRUE(quests().npcOpen) << c.name;
        game->clickNpc(c.id);
        EXPECT_EQ(quests().npcId, c.clickId) << c.name;
        EXPECT_EQ(quests().npcClickAnswered, c.answered) << c.name;
        const bool special = c.kind == 10 || c.kind == 19 || c.kind == 20;
        EXPECT_EQ(quests().npcOpen, special) << c.name;
        const std::vector<json> clicks = calls("clickNpc");
        const bool sent = !clicks.empty() && clicks.back() == json::array({nullptr, c.id});
        EXPECT_EQ(sent, c.sends) << c.name;
        service.control(R"({"op": "game-reset"})");
    }
}

// A click on an NPC missing from the scene takes the name of the last goal
// for the mysterious-merchant test: the merchant also opens the roulette.
TEST_F(NpcTravelTest, MysteryMerchantByTheLastGoalsName) {
    game->setNpcGoal(990, "Mercador Misterioso", 5000, 5000);
    game->clickNpc(990);
    EXPECT_EQ(quests().npcId, 0);
    EXPECT_EQ(travel().npcGoalId, 0);
    const std::vector<json> clicks = calls("clickNpc");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], json::array({nullptr, 990}));
}

}  // namespace
}  // namespace qz::test
