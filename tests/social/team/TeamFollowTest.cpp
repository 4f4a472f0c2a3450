// Following the captain through the real frame: the player's own follow
// step (walk orders, jumps, the pause after a service order), the refused
// movement input with its hint, the speed factors, and the queue that
// places the other followers behind the member ahead of them.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "world/WorldState.h"
#include "tests/social/team/TeamFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class TeamFollowTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        for (int i = 0; i < 20; ++i) stepUndrawn(1.0);  // past the map's loading screen
    }
    void frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) stepUndrawn(dt);
    }
    Actor& other(std::int64_t id) { return game->world->scenePlayers.at(id); }
    // Where the player's current walk ends; its position when it stands.
    std::pair<float, float> walkEnd() {
        const Actor& p = game->player;
        return p.path.empty() ? std::make_pair(p.x, p.y) : p.path.back();
    }
    static float gap(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }
};

// ---- the player's own follow step ----

enum class FollowOutcome { Waits, Walks, Jumps };

struct FollowCase {
    const char* what;
    float captainX, captainY;  // the captain, placed once
    FollowOutcome outcome;
    float endX, endY;  // where the player's walk ends (or where it stands)
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.what; }

const FollowCase kFollowCases[] = {
    {"within 63 px of the leader: no order", 540, 420, FollowOutcome::Waits, 500, 400},
    {"a short trail: straight to the leader's one recorded point", 640, 400, FollowOutcome::Walks, 640, 400},
    {"more than 240 px from the target: a jump there", 780, 560, FollowOutcome::Jumps, 780, 560},
};

class TeamFollowStepTest : public TeamFollowTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(TeamFollowStepTest, WalksJumpsOrWaits) {
    const FollowCase& c = GetParam();
    placeOther(202, "Chefe", c.captainX, c.captainY);
    joined({member(101, "Eu"), member(202, "Chefe")}, 202);
    ASSERT_TRUE(game->followsTeamCaptain());
    stepUndrawn(0.05);
    stepUndrawn(0.05);
    const auto end = walkEnd();
    EXPECT_NEAR(end.first, c.endX, 0.5f);
    EXPECT_NEAR(end.second, c.endY, 0.5f);
    EXPECT_EQ(team().teamFollowLeaderId, 202);
    switch (c.outcome) {
        case FollowOutcome::Waits:
            EXPECT_LT(team().teamFollowGoal.first, -1.0e8f);
            EXPECT_TRUE(game->player.path.empty());
            break;
        case FollowOutcome::Walks:
            EXPECT_FLOAT_EQ(team().teamFollowGoal.first, c.endX);
            EXPECT_TRUE(game->player.moving);
            break;
        case FollowOutcome::Jumps:
            EXPECT_FLOAT_EQ(game->player.x, c.endX);
            EXPECT_TRUE(game->player.path.empty());
            EXPECT_FALSE(game->player.moving);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, TeamFollowStepTest, ::testing::ValuesIn(kFollowCases), [](const auto& info) {
    const FollowOutcome o = info.param.outcome;
    return std::string(o == FollowOutcome::Waits ? "Waits" : o == FollowOutcome::Walks ? "Walks" : "Jumps");
});

TEST_F(TeamFollowTest, TheLeaderTeleportingStartsANewTrailAndTheFollowerJumps) {
    placeOther(202, "Chefe", 600, 400);
    joined({member(101, "Eu"), member(202, "Chefe")}, 202);
    frames(40);  // walks up to the captain
    EXPECT_LE(gap(game->player.x, game->player.y, 600, 400), 63.0f);
    placeOther(202, "Chefe", 1400, 300);  // more than 600 px: the presence places him there
    frames(2);
    EXPECT_EQ(team().teamFollowTrail.size(), 1u);
    EXPECT_FLOAT_EQ(game->player.x, 1400.0f);
    EXPECT_FLOAT_EQ(game->player.y, 300.0f);
}

TEST_F(TeamFollowTest, TheServiceWalkOrderPausesTheStepForThreeSeconds) {
    placeOther(202, "Chefe", 620, 400);
    joined({member(101, "Eu"), member(202, "Chefe")}, 202);
    pushOne("onTeamFollowGoto", {{"x", 400}, {"y", 330}});
    EXPECT_FLOAT_EQ(walkEnd().first, 400.0f);
    frames(20, 0.1);  // 2 s: the follow step sends nothing
    EXPECT_FLOAT_EQ(walkEnd().first, 400.0f);
    EXPECT_FLOAT_EQ(walkEnd().second, 330.0f);
    frames(15, 0.1);  // past 3 s: it targets the captain again
    EXPECT_FLOAT_EQ(walkEnd().first, 620.0f);
    EXPECT_FLOAT_EQ(walkEnd().second, 400.0f);
}

TEST_F(TeamFollowTest, EnteringASceneStartsTheFollowAfreshAfterAPause) {
    placeOther(202, "Chefe", 700, 400);
    placeOther(303, "Cris", 450, 400);
    joined({member(202, "Chefe"), member(101, "Eu"), member(303, "Cris")}, 202);
    frames(3);  // on the way to the captain
    ASSERT_FALSE(team().teamFollowTrail.empty());
    ASSERT_GT(team().teamFollowGoal.first, -1.0e8f);
    ASSERT_NE(team().teamQueueTrails.find(303), team().teamQueueTrails.end());
    ASSERT_FALSE(team().teamQueueTrails.at(303).empty());

    push("onSceneEnter", json::array({1001, 520, 400}));
    EXPECT_TRUE(team().teamFollowTrail.empty());
    EXPECT_LT(team().teamFollowGoal.first, -1.0e8f);
    EXPECT_LT(team().teamFollowGoal.second, -1.0e8f);
    EXPECT_TRUE(team().teamQueueTrails.empty());
    EXPECT_DOUBLE_EQ(team().teamFollowGotoAt, game->gameTime - 1.5);
    frames(14, 0.1);  // 1.4 s: the step still waits
    EXPECT_TRUE(game->player.path.empty());
    EXPECT_FLOAT_EQ(game->player.x, 520.0f);
    frames(3, 0.1);  // past 1.5 s: it follows the captain again
    EXPECT_FLOAT_EQ(walkEnd().first, 700.0f);
    EXPECT_FLOAT_EQ(walkEnd().second, 400.0f);
}

TEST_F(TeamFollowTest, AWalkOrderNearByIsNotFollowed) {
    placeOther(202, "Chefe", 620, 400);
    joined({member(202, "Chefe"), member(101, "Eu")}, 202);
    pushOne("onTeamFollowGoto", {{"x", 505}, {"y", 403}});  // less than 10 px away
    EXPECT_TRUE(game->player.path.empty());
    EXPECT_DOUBLE_EQ(team().teamFollowGotoAt, game->gameTime);
    pushOne("onTeamFollowGoto", {{"x", 505}});  // no y
    EXPECT_TRUE(game->player.path.empty());
}

TEST_F(TeamFollowTest, AwayMembersAreSkippedAndTheAwayPlayerWalksFree) {
    placeOther(202, "Chefe", 640, 400);
    placeOther(303, "Longe", 300, 400);
    joined({member(202, "Chefe"), member(303, "Longe"), member(101, "Eu")}, 202, json::array({303}));
    stepUndrawn(0.05);
    EXPECT_EQ(team().teamFollowLeaderId, 202);
    EXPECT_FLOAT_EQ(walkEnd().first, 640.0f);

    joined({member(202, "Chefe"), member(101, "Eu")}, 202, json::array({101}));
    EXPECT_FALSE(game->followsTeamCaptain());
    stepUndrawn(0.05);
    EXPECT_EQ(team().teamFollowLeaderId, 0);
    EXPECT_TRUE(team().teamFollowTrail.empty());
}

TEST_F(TeamFollowTest, AFollowerGetsTheHintAtMostEveryFourSeconds) {
    placeOther(202, "Chefe", 540, 400);
    joined({member(202, "Chefe"), member(101, "Eu")}, 202);
    const std::string hint = "Na equipe, o capitão guia o grupo. Toque em Ausentar na equipe para andar livre.";
    game->onArrowKey(SDLK_UP, true);
    EXPECT_EQ(toast(), hint);
    EXPECT_EQ(game->world->movement.arrowKeys, 0);
    game->hud->toastText.clear();
    frames(20, 0.1);  // 2 s
    game->onArrowKey(SDLK_LEFT, true);
    EXPECT_TRUE(toast().empty());
    frames(25, 0.1);  // past 4 s
    game->onArrowKey(SDLK_LEFT, true);
    EXPECT_EQ(toast(), hint);

    // The captain walks as anyone.
    joined({member(101, "Eu"), member(202, "Chefe")}, 101);
    game->hud->toastText.clear();
    game->onArrowKey(SDLK_UP, true);
    EXPECT_NE(game->world->movement.arrowKeys, 0);
    EXPECT_TRUE(toast().empty());
}

// ---- speed factors ----

TEST_F(TeamFollowTest, SpeedFactorsCatchUpWithTheCaptain) {
    placeOther(202, "Chefe", 750, 400);
    placeOther(303, "Cris", 520, 400);
    joined({member(202, "Chefe"), member(101, "Eu"), member(303, "Cris")}, 202);
    struct Row {
        float selfX;
        float self;
    };
    // The player's own factor by its distance to the captain (250, 150, 50 px).
    for (const Row r : {Row{500, 2.0f}, Row{600, 1.6f}, Row{700, 1.0f}}) {
        Actor me = game->player;
        me.x = r.selfX;
        EXPECT_FLOAT_EQ(game->teamFollowSpeed(101, me), r.self) << r.selfX;
    }
    // The captain's by the route it has left.
    Actor captain = other(202);
    for (const auto& [route, factor] : std::vector<std::pair<std::vector<Actor::Point>, float>>{
             {{}, 1.0f}, {{{790, 400}}, 1.0f}, {{{800, 400}, {830, 400}}, 1.5f}, {{{750, 700}}, 2.0f}}) {
        captain.path = route;
        EXPECT_FLOAT_EQ(game->teamFollowSpeed(202, captain), factor) << route.size();
    }
    EXPECT_FLOAT_EQ(game->teamFollowSpeed(303, other(303)), 1.0f);
    // Not following: everyone at 1.
    joined({member(101, "Eu"), member(202, "Chefe")}, 101);
    EXPECT_FLOAT_EQ(game->teamFollowSpeed(202, captain), 1.0f);
}

// ---- the queue of other followers ----

struct QueueCase {
    const char* what;
    float startX;  // the follower, on the player's row (the player stands at 500, 400)
    double dt;
    float moved;   // how far one frame takes it toward the player
};

const QueueCase kQueueCases[] = {
    {"50 px of path behind: at most s - 45", 550, 0.1, 5.0f},
    {"100 px behind: 1.9 x 240 px a second", 600, 0.1, 45.6f},
    {"60 px behind: 1.5 x 240 px a second, held to s - 45", 560, 0.02, 7.2f},
    {"46 px behind: stays", 546, 0.1, 0.0f},
};

TEST_F(TeamFollowTest, QueuedFollowersWalkBehindTheMemberAhead) {
    for (const QueueCase& c : kQueueCases) {
        SCOPED_TRACE(c.what);
        others.clear();
        placeOther(303, "Cris", c.startX, 400);
        // The captain is elsewhere: the player stands, and Cris lines up behind it.
        joined({member(202, "Chefe"), member(101, "Eu"), member(303, "Cris")}, 202);
        ASSERT_EQ(game->teamFollowers(), (std::vector<std::int64_t>{303}));
        stepUndrawn(c.dt);
        EXPECT_NEAR(c.startX - other(303).x, c.moved, 0.01f);
        EXPECT_FLOAT_EQ(other(303).y, 400.0f);
        EXPECT_EQ(other(303).moving, c.moved > 0.0f);
        removeOther(303);
    }
}

TEST_F(TeamFollowTest, TheQueueClosesUpToFortyFivePixels) {
    placeOther(303, "Cris", 700, 400);
    joined({member(202, "Chefe"), member(101, "Eu"), member(303, "Cris")}, 202);
    frames(30);
    EXPECT_NEAR(gap(other(303).x, other(303).y, game->player.x, game->player.y), 45.0f, 0.5f);
    EXPECT_FALSE(other(303).moving);
}

TEST_F(TeamFollowTest, MembersInBattleAwayOrOffTheSceneAreNotQueued) {
    placeOther(303, "Cris", 560, 400);
    placeOther(404, "Davi", 600, 400, {{"inBattle", true}});
    placeOther(505, "Eva", 640, 400);
    joined({member(202, "Chefe"), member(101, "Eu"), member(303, "Cris"), member(404, "Davi"), member(505, "Eva"),
            member(606, "Fora")},
           202, json::array({505}));
    EXPECT_EQ(game->teamFollowers(), (std::vector<std::int64_t>{303}));
    // Davi walks his own route.
    placeOther(404, "Davi", 700, 400, {{"inBattle", true}});
    stepUndrawn(0.1);
    EXPECT_NEAR(other(404).x, 624.0f, 0.01f);
    game->handleEvent({"onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}})});
    ASSERT_TRUE(game->battle->battleOpen);
    EXPECT_TRUE(game->teamFollowers().empty());
    game->closeBattle();
}

}  // namespace
}  // namespace qz::test
