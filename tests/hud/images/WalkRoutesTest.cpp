// Walk routes and stand positions as the game hands them to the move
// sender: truncated coordinates, the facing of the last segment, the flags,
// and an empty route (never null) for a stand position.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/images/WalkRoutes.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "world/scene/MovementState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
using Points = std::vector<std::pair<float, float>>;

class WalkRoutesTest : public GameTest {
protected:
    // Enters map 7 at (x, y) facing `dir`, the way the service does it.
    void enter(float x, float y, int dir) {
        // The old game goes before the new one is made, so each case starts without a move left
        // over from the case before.
        game.reset();
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", x}, {"posY", y}, {"posDir", dir}}},
                                              {"scene", {{"mapId", 7}, {"name", "Campo"}, {"width", 2000}, {"height", 1500}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }
    // The newest move the program handed to the sender.
    const json& newestMove() {
        // A queued move is newer than the last one, so it wins when present. The reference points
        // into the running game and must not be kept across another enter().
        const MovementState& m = game->world->movement;
        return m.moveQueued ? m.queuedMove : m.lastMove;
    }
    // Adds the fields every expected move shares, so the cases list only what varies. The id is
    // the character that enter() puts on the map.
    static json flags(json move) {
        move["persist"] = false;
        move["skipPersist"] = true;
        move["clientOnly"] = true;
        move["id"] = 101;
        return move;
    }
};

TEST_F(WalkRoutesTest, RoutesCarryTruncatedPointsAndTheFacingOfTheLastSegment) {
    struct Case {
        const char* what;
        int facing;
        Points points;
        json move;
    };
    // Only the last segment turns the character: the third route first goes right and down, but
    // ends with (0, +20) and so gives 0. A last segment of 5 units keeps the old facing.
    // Truncation differs from rounding down below zero: -0.5 becomes 0 and -10.7 becomes -10. x
    // and y repeat the last point.
    const Case cases[] = {
        {"one point keeps the facing", 6, {{300.9f, -10.7f}},
         {{"x", 300}, {"y", -10}, {"dir", 6}, {"route", {{300, -10}}}}},
        {"to the right", 0, {{100.5f, 200.9f}, {400.7f, 199.2f}},
         {{"x", 400}, {"y", 199}, {"dir", 2}, {"route", {{100, 200}, {400, 199}}}}},
        {"straight down, 20 units", 3, {{50.0f, 50.0f}, {80.0f, 60.0f}, {80.0f, 80.0f}},
         {{"x", 80}, {"y", 80}, {"dir", 0}, {"route", {{50, 50}, {80, 60}, {80, 80}}}}},
        {"straight down, 5 units: too short to turn", 3, {{80.0f, 60.0f}, {80.0f, 65.0f}},
         {{"x", 80}, {"y", 65}, {"dir", 3}, {"route", {{80, 60}, {80, 65}}}}},
        {"negative coordinates truncate toward zero", 1, {{-0.5f, -3.2f}, {-10.7f, -3.2f}},
         {{"x", -10}, {"y", -3}, {"dir", 6}, {"route", {{0, -3}, {-10, -3}}}}},
    };
    for (const Case& c : cases) {
        // The character stands at (500, 500), away from the routes, so a point added from its own
        // position would show up in the comparison.
        enter(500.0f, 500.0f, c.facing);
        // Lets time pass first, so that the idle time of 0 checked below comes from the send.
        frame(3.0);
        sendWalkRoute(*game, c.points);
        const json& sent = newestMove();
        // The message is a pair, null and then the move; these checks stop the test before the
        // indexing below.
        ASSERT_TRUE(sent.is_array()) << c.what;
        ASSERT_EQ(sent.size(), 2u) << c.what;
        EXPECT_TRUE(sent[0].is_null()) << c.what;
        EXPECT_EQ(sent[1], flags(c.move)) << c.what;
        EXPECT_DOUBLE_EQ(game->world->playerIdleTime, 0.0) << c.what;
    }
}

TEST_F(WalkRoutesTest, StandPositionsSendTheOwnPlaceWithAnEmptyRoute) {
    struct Case {
        float x, y;
        int facing;
        json move;
    };
    // The position is truncated toward zero as in the routes, so -7.9 becomes -7, and the facing
    // is the one the character entered with.
    const Case cases[] = {
        {500.9f, 400.2f, 5, {{"x", 500}, {"y", 400}, {"dir", 5}, {"route", json::array()}}},
        {-7.9f, 12.5f, 0, {{"x", -7}, {"y", 12}, {"dir", 0}, {"route", json::array()}}},
    };
    for (const Case& c : cases) {
        enter(c.x, c.y, c.facing);
        frame(3.0);
        sendStandPosition(*game);
        const json& sent = newestMove();
        ASSERT_TRUE(sent.is_array());
        EXPECT_EQ(sent[1], flags(c.move));
        EXPECT_TRUE(sent[1]["route"].is_array()) << "never null";
        EXPECT_DOUBLE_EQ(game->world->playerIdleTime, 0.0);
    }
    // An empty route sends nothing.
    enter(10.0f, 10.0f, 0);
    sendWalkRoute(*game, {});
    EXPECT_FALSE(game->world->movement.lastMove.is_array());
}

}  // namespace
}  // namespace qz::test
