// The player's movement through the program's own entry points: arrow keys,
// pointer presses and the joystick turned into walk orders, the "udcr"
// reports with one call in flight, the retry after a failure, and routes
// kept across battles.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "battle/BattleState.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/WindowSizeName.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "tests/game/GameFixture.h"
#include "tests/world/movement/MaskBits.h"
#include "world/World.h"
#include "hud/images/WalkRoutes.h"
#include "world/WorldState.h"
#include "world/scene/Movement.h"

namespace qz::test {
namespace movement {

using json = nlohmann::json;

using Block = MaskRect;

// The battle's own start push (no fighters) and its close.
void startBattle(Game& g) {
    g.handleEvent({"onBattleStart", nlohmann::json::array({{{"battleFieldId", "b1"}, {"cList", nlohmann::json::object()}}})});
}

class MovementRulesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        // Remote calls reach the service and get no answer while a test runs:
        // the tests hand the program each answer through its event door. The
        // service's own answer waits longer than the client's 15 s timeout, so
        // that however slowly a loaded machine draws, no real answer lands in
        // the middle of a case (a leaving game's calls are aborted at once).
        service.script(R"([{"path": "/api/rpc", "delayMs": 60000, "json": {"ok": true, "result": {}}}])");
    }
    // Enters map 7 (2000 x 1500, no collision file) at (x, y) the way the
    // service does it.
    void enter(float x = 1000.0f, float y = 700.0f, const std::string& platform = "linux") {
        game.reset();
        game = std::make_unique<Game>(renderer, ui, service.baseUrl(), cache.string() + "/", platform, "segredo-local");
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", x}, {"posY", y}, {"posDir", 0}}},
                                              {"scene", {{"mapId", 7}, {"name", "Campo"}, {"width", 2000}, {"height", 1500}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        stepUndrawn();
    }
    // The mask as the map's collision file would install it.
    void installMask(const std::vector<Block>& blocked) {
        game->world->walkMask.assign(maskBits(2000, 1500, blocked), 2000, 1500);
    }
    MovementState& m() { return game->world->movement; }
    const json& lastMoveObject() { return m().lastMove.at(1); }
    void answer(bool ok) { game->handleEvent({"qz:rpcResult", json{{"method", "udcr"}, {"ok", ok}, {"result", json::object()}}}); }
    void frames(int n, double dt = 1.0 / 30.0) {
        for (int i = 0; i < n; ++i) stepUndrawn(dt);
    }
    void runFor(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) stepUndrawn(0.05);
    }
    FakeService service;
    static int keyBits(const std::vector<SDL_Keycode>& keys) {
        int bits = 0;
        for (SDL_Keycode k : keys) bits |= k == SDLK_UP ? 1 : k == SDLK_DOWN ? 2 : k == SDLK_LEFT ? 4 : 8;
        return bits;
    }
};

TEST_F(MovementRulesTest, WalkRouteReportCarriesTheRouteFacingAndFlags) {
    enter(100.5f, 200.9f);
    walkTo(*game, 400.7f, 199.2f);
    ASSERT_TRUE(m().lastMove.is_array());
    ASSERT_EQ(m().lastMove.size(), 2u);
    EXPECT_TRUE(m().lastMove[0].is_null());
    EXPECT_EQ(lastMoveObject(), (json{{"id", 101}, {"x", 400}, {"y", 199}, {"dir", 2},
                                      {"route", json::array({json::array({100, 200}), json::array({400, 199})})},
                                      {"persist", false}, {"skipPersist", true}, {"clientOnly", true}}));
    EXPECT_TRUE(m().moveInFlight);
    EXPECT_TRUE(m().routeWalking);
    EXPECT_FLOAT_EQ(m().routeEndX, 400.0f);
    ASSERT_EQ(game->player.path.size(), 1u);  // the way points without the start
}

TEST_F(MovementRulesTest, ArrowKeyCombinationsGiveTheirDirection) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        float dx, dy;  // expected direction of the walk order (0, 0: none)
        int facing;
    };
    const float d = 160.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {{SDLK_RIGHT}, 160, 0, 2},          {{SDLK_LEFT}, -160, 0, 6},        {{SDLK_UP}, 0, -160, 4},
        {{SDLK_DOWN}, 0, 160, 0},           {{SDLK_LEFT, SDLK_UP}, -d, -d, 5}, {{SDLK_RIGHT, SDLK_DOWN}, d, d, 1},
        {{SDLK_UP, SDLK_DOWN}, 0, 0, -1},   {{SDLK_LEFT, SDLK_RIGHT}, 0, 0, -1},
        {{SDLK_LEFT, SDLK_RIGHT, SDLK_UP}, 0, -160, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keyBits(c.keys));
        enter();
        const float x0 = game->player.x, y0 = game->player.y;
        for (SDL_Keycode k : c.keys) game->onArrowKey(k, true);
        EXPECT_EQ(m().arrowKeys, keyBits(c.keys));
        stepUndrawn();
        EXPECT_TRUE(m().inputMoving);
        if (c.facing < 0) {
            EXPECT_EQ(m().movesSent, 0u);  // a zero direction sends no order
            EXPECT_FALSE(game->player.moving);
        } else {
            ASSERT_EQ(m().movesSent, 1u);
            EXPECT_EQ(lastMoveObject()["x"], static_cast<int>(std::round(x0 + c.dx)));
            EXPECT_EQ(lastMoveObject()["y"], static_cast<int>(std::round(y0 + c.dy)));
            EXPECT_EQ(lastMoveObject()["dir"], c.facing);
            EXPECT_TRUE(game->player.moving);
        }
        // Letting go stops the player where it stands, at its rounded position.
        for (SDL_Keycode k : c.keys) game->onArrowKey(k, false);
        answer(true);
        stepUndrawn();
        EXPECT_FALSE(m().inputMoving);
        EXPECT_EQ(m().arrowKeys, 0);
        ASSERT_TRUE(m().lastMove.is_array());
        EXPECT_EQ(lastMoveObject()["x"], static_cast<int>(std::round(game->player.x)));
        EXPECT_EQ(lastMoveObject()["y"], static_cast<int>(std::round(game->player.y)));
        stepUndrawn();
        EXPECT_FALSE(game->player.moving);
    }
}

TEST_F(MovementRulesTest, HeldKeyWalksAt240UnitsPerSecondWithAFreshOrderEvery80Ms) {
    enter(500.0f, 700.0f);
    game->onArrowKey(SDLK_RIGHT, true);
    stepUndrawn(0.02);
    answer(true);
    const std::uint64_t first = m().movesSent;
    // One second of frames of 20 ms: at most one order per 80 ms.
    for (int i = 0; i < 50; ++i) {
        stepUndrawn(0.02);
        answer(true);  // nothing waits: every order is sent
    }
    EXPECT_NEAR(game->player.x, 500.0f + 240.0f * 1.02f, 241.0f * 0.04f);
    EXPECT_FLOAT_EQ(game->player.y, 700.0f);
    EXPECT_EQ(m().movesReplaced, 0u);
    const std::uint64_t orders = m().movesSent - first;
    EXPECT_GE(orders, 10u);
    EXPECT_LE(orders, 13u);
    EXPECT_EQ(game->player.facing, 2);
}

TEST_F(MovementRulesTest, KeysTowardAWallTakeTheFirstFreeTurnedDirection) {
    struct Case {
        const char* name;
        std::vector<Block> blocked;
        float angle;  // degrees of the direction taken; NAN: none free
    };
    const Case cases[] = {
        {"open field", {}, 0.0f},
        // A wall right of the player down to y 709: straight and up-right
        // are blocked, down-right (30 degrees, y growing) is free.
        {"wall right and above", {{1020, 0, 1040, 710}}, 30.0f},
        {"wall right and below", {{1020, 690, 1040, 1500}}, -30.0f},
        // A wall right, bars below and above: only -85 degrees passes.
        {"only steep turns free", {{1020, 0, 1040, 1500}, {1000, 715, 1040, 725}, {1005, 675, 1040, 685}}, -85.0f},
        {"boxed in", {{970, 670, 1030, 680}, {970, 720, 1030, 730}, {970, 670, 980, 730}, {1020, 670, 1030, 730}}, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(1000.0f, 700.0f);
        game->player.facing = 4;
        installMask(c.blocked);
        game->onArrowKey(SDLK_RIGHT, true);
        stepUndrawn();
        if (std::isnan(c.angle)) {
            EXPECT_EQ(m().movesSent, 0u);
            EXPECT_FALSE(game->player.moving);
            EXPECT_EQ(game->player.facing, 2);  // turned toward the key all the same
        } else {
            ASSERT_EQ(m().movesSent, 1u);
            const float r = c.angle * static_cast<float>(M_PI) / 180.0f;
            EXPECT_EQ(lastMoveObject()["x"], static_cast<int>(std::round(1000.0f + 160.0f * std::cos(r))));
            EXPECT_EQ(lastMoveObject()["y"], static_cast<int>(std::round(700.0f + 160.0f * std::sin(r))));
        }
        game->onArrowKey(SDLK_RIGHT, false);
    }
}

TEST_F(MovementRulesTest, KeysAreRefusedOutsideTheMapInTheEditorAndInBattleButReleasesAlwaysCount) {
    enter();
    game->hud->hudEditorOpen = true;
    game->onArrowKey(SDLK_UP, true);
    EXPECT_EQ(m().arrowKeys, 0);
    game->hud->hudEditorOpen = false;
    startBattle(*game);
    game->onArrowKey(SDLK_UP, true);
    EXPECT_EQ(m().arrowKeys, 0);
    game->closeBattle();
    game->onArrowKey(SDLK_UP, true);
    game->onArrowKey(SDLK_a, true);  // not an arrow
    EXPECT_EQ(m().arrowKeys, 1);
    game->stopMoveInput();  // focus lost
    EXPECT_EQ(m().arrowKeys, 0);
    game->onArrowKey(SDLK_LEFT, true);
    game->handleEvent({"qz:failed", json::object()});  // back at the login: a release still clears its bit
    game->onArrowKey(SDLK_LEFT, false);
    EXPECT_EQ(m().arrowKeys, 0);
}

TEST_F(MovementRulesTest, OneCallInFlightAndOnlyTheNewestWaitingMove) {
    enter(100.0f, 100.0f);
    walkTo(*game, 300.0f, 100.0f);
    walkTo(*game, 400.0f, 100.0f);
    walkTo(*game, 500.0f, 150.0f);
    EXPECT_EQ(m().movesSent, 1u);
    EXPECT_EQ(m().movesReplaced, 2u);
    EXPECT_EQ(lastMoveObject()["x"], 300);
    EXPECT_TRUE(m().moveQueued);
    answer(true);  // the waiting move goes out at once
    EXPECT_EQ(m().movesSent, 2u);
    EXPECT_EQ(lastMoveObject()["x"], 500);
    EXPECT_FALSE(m().moveQueued);
    EXPECT_TRUE(m().moveInFlight);
    answer(true);
    EXPECT_FALSE(m().moveInFlight);
    EXPECT_EQ(m().movesSent, 2u);
}

TEST_F(MovementRulesTest, FailuresAreRetriedAfterOneAndAHalfSeconds) {
    struct Case {
        const char* name;
        bool newerWaits;
        const char* how;  // "refused", "transport" or "silent"
        int expectedX;
        double retryAfter;  // seconds from the failure (or from the send, for a silent call)
    };
    const Case cases[] = {
        {"refused, nothing newer", false, "refused", 300, 1.5},
        {"refused, newer waits", true, "refused", 400, 1.5},
        {"transport failure", false, "transport", 300, 1.5},
        {"transport failure, newer waits", true, "transport", 400, 1.5},
        {"no answer for 6 s", false, "silent", 300, 6.0 + 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(100.0f, 100.0f);
        walkTo(*game, 300.0f, 100.0f);
        if (c.newerWaits) walkTo(*game, 400.0f, 100.0f);
        const std::string how = c.how;
        if (how == "refused") answer(false);
        if (how == "transport") game->handleEvent({"qz:rpcNetFail", json{{"method", "udcr"}}});
        EXPECT_EQ(m().movesSent, 1u);
        runFor(c.retryAfter - 0.2);
        EXPECT_EQ(m().movesSent, 1u) << "repeated too early";
        runFor(0.4);
        ASSERT_EQ(m().movesSent, 2u);
        EXPECT_EQ(lastMoveObject()["x"], c.expectedX);
        EXPECT_FALSE(m().moveQueued);
    }
}

TEST_F(MovementRulesTest, RouteCutByABattleIsResumedAfterIt) {
    struct Case {
        const char* name;
        float targetX;  // 0: a plain stand before the battle
        bool resumed;
    };
    const Case cases[] = {{"400-unit route", 900.0f, true}, {"route end within 24 units", 520.0f, false},
                          {"standing", 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(500.0f, 700.0f);
        if (c.targetX > 0.0f) walkTo(*game, c.targetX, 700.0f);
        else sendStandPosition(*game);
        answer(true);
        frames(3);
        startBattle(*game);
        stepUndrawn();
        ASSERT_TRUE(m().battleStandSent);
        EXPECT_EQ(lastMoveObject()["route"], json::array());
        EXPECT_EQ(lastMoveObject()["persist"], true);
        EXPECT_EQ(lastMoveObject()["skipPersist"], false);
        EXPECT_EQ(lastMoveObject()["clientOnly"], true);
        EXPECT_EQ(m().routeWalking, c.targetX > 0.0f);  // the battle stand keeps it
        answer(true);
        frames(10);
        game->closeBattle();
        const std::uint64_t before = m().movesSent;
        runFor(0.25);
        EXPECT_EQ(m().movesSent, before);  // not before 0.3 s
        runFor(0.2);
        if (c.resumed) {
            ASSERT_EQ(m().movesSent, before + 1);
            EXPECT_EQ(lastMoveObject()["x"], static_cast<int>(c.targetX));
            EXPECT_TRUE(game->player.moving);
        } else {
            EXPECT_EQ(m().movesSent, before);
        }
    }
}

TEST_F(MovementRulesTest, MapChangesAndSessionEndsForgetMovesAndInput) {
    for (const char* event : {"qz:map", "onSceneEnter", "qz:failed"}) {
        SCOPED_TRACE(event);
        enter(100.0f, 100.0f);
        walkTo(*game, 300.0f, 100.0f);
        walkTo(*game, 400.0f, 100.0f);
        game->onArrowKey(SDLK_UP, true);
        const std::string name = event;
        if (name == "qz:map")
            game->handleEvent({"qz:map", json{{"scene", {{"mapId", 8}, {"width", 1000}, {"height", 800}}},
                                              {"state", {{"posX", 50}, {"posY", 60}}}}});
        else if (name == "onSceneEnter")
            game->handleEvent({"onSceneEnter", json::array({nullptr, 50, 60})});
        else
            game->handleEvent({"qz:failed", json::object()});
        EXPECT_FALSE(m().moveInFlight);
        EXPECT_FALSE(m().moveQueued);
        EXPECT_TRUE(m().lastMove.is_null());
        EXPECT_TRUE(m().queuedMove.is_null());
        EXPECT_FALSE(m().routeWalking);
        EXPECT_EQ(m().arrowKeys, 0);
    }
}

TEST_F(MovementRulesTest, GroundPressWalksAtOnceAndHoldingWalksOnInStepsOf220) {
    // Near the lower left corner the camera rests against the map's edges,
    // so the pointer can be held more than 220 units away.
    enter(60.0f, 1400.0f);
    frames(60);
    const auto [wx, wy] = screenToWorld(*game, 140.0f, 150.0f);
    game->onMouseDown(140.0f, 150.0f);
    ASSERT_EQ(m().movesSent, 1u);
    EXPECT_EQ(lastMoveObject()["x"], static_cast<int>(wx));
    EXPECT_EQ(lastMoveObject()["y"], static_cast<int>(wy));
    EXPECT_TRUE(m().pointerHeld);
    EXPECT_DOUBLE_EQ(game->world->frame.moveMarkerStart, game->gameTime);
    answer(true);
    // Arrived with the pointer still held: walk on toward where it is now,
    // at most 220 units.
    for (int i = 0; i < 400 && game->player.moving; ++i) stepUndrawn();
    ASSERT_FALSE(game->player.moving);
    // The pointer held within 10 units of the player walks nowhere and is
    // tested again 0.07 s later.
    stepUndrawn();
    EXPECT_EQ(m().movesSent, 1u);
    EXPECT_GT(m().nextHoldWalkAt, game->gameTime);
    EXPECT_LE(m().nextHoldWalkAt, game->gameTime + 0.07 + 1e-9);
    game->onMouseMove(318.0f, 5.0f);
    const float px = game->player.x, py = game->player.y;
    for (int i = 0; i < 10 && m().movesSent < 2; ++i) stepUndrawn();
    const auto [tx, ty] = screenToWorld(*game, 318.0f, 5.0f);
    const float len = std::hypot(tx - px, ty - py);
    ASSERT_GT(len, 220.0f);
    EXPECT_EQ(m().movesSent, 2u);
    const float ex = std::round(px + 220.0f * (tx - px) / len), ey = std::round(py + 220.0f * (ty - py) / len);
    EXPECT_NEAR(lastMoveObject()["x"].get<int>(), ex, 1.0f);
    EXPECT_NEAR(lastMoveObject()["y"].get<int>(), ey, 1.0f);
    // The release ends the hold and walks nowhere more.
    answer(true);
    game->onMouseUp(318.0f, 5.0f);
    EXPECT_FALSE(m().pointerHeld);
    EXPECT_EQ(m().movesSent, 2u);
}

// The same hold as the player's mouse makes it at the client's window
// sizes: queued events through the shell's routing, the button held while
// the pointer moves away from where the hero stopped.
class HoldToWalkShellTest : public MovementRulesTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(HoldToWalkShellTest, HoldingTheButtonWalksTowardThePointerAsItMoves) {
    enter(60.0f, 1400.0f);
    frames(60);
    QueuedMouse mouse(ui, *game, [&] { stepUndrawn(); });
    const float W = static_cast<float>(GetParam().x), H = static_cast<float>(GetParam().y);
    // Clear of the HUD's blocks and of the hero, who stands low at the left.
    const SDL_FPoint press{W * 0.45f, H * 0.45f}, later{W * 0.75f, H * 0.28f};
    const auto [wx, wy] = screenToWorld(*game, press.x, press.y);
    mouse.move(press);
    mouse.press(press);
    ASSERT_EQ(m().movesSent, 1u) << "the press walked nowhere";
    EXPECT_EQ(lastMoveObject()["x"], static_cast<int>(wx));
    EXPECT_EQ(lastMoveObject()["y"], static_cast<int>(wy));
    EXPECT_TRUE(m().pointerHeld);
    answer(true);
    for (int i = 0; i < 600 && game->player.moving; ++i) stepUndrawn();
    ASSERT_FALSE(game->player.moving);
    EXPECT_EQ(m().movesSent, 1u);

    // Still held, the pointer goes on: the hero walks toward it, 220 units
    // at most.
    const float px = game->player.x, py = game->player.y;
    mouse.move(later, SDL_BUTTON_LMASK);
    for (int i = 0; i < 10 && m().movesSent < 2; ++i) stepUndrawn();
    const auto [tx, ty] = screenToWorld(*game, later.x, later.y);
    const float len = std::hypot(tx - px, ty - py);
    ASSERT_GT(len, 220.0f);
    ASSERT_EQ(m().movesSent, 2u);
    EXPECT_NEAR(lastMoveObject()["x"].get<int>(), std::round(px + 220.0f * (tx - px) / len), 1.0f);
    EXPECT_NEAR(lastMoveObject()["y"].get<int>(), std::round(py + 220.0f * (ty - py) / len), 1.0f);

    // Let go: the hold ends and nothing more is walked.
    answer(true);
    mouse.release(later);
    EXPECT_FALSE(m().pointerHeld);
    for (int i = 0; i < 600 && game->player.moving; ++i) stepUndrawn();
    frames(10);
    EXPECT_EQ(m().movesSent, 2u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HoldToWalkShellTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(MovementRulesTest, JoystickDeadZoneKnobReachAndBattleCancel) {
    struct Case {
        const char* name;
        const char* platform;
        float dragDp;
        bool battle;
        bool active;
        float knob;
    };
    const Case cases[] = {
        // The dead zone is 14 dp; a drag that lands on it exactly goes
        // through window pixels and back, so the cases stand either side.
        {"13.9 dp stays a walk", "android", 13.9f, false, false, 0.0f},
        {"14.1 dp activates", "android", 14.1f, false, true, 14.1f},
        {"200 dp: knob at 48", "ios", 200.0f, false, true, 48.0f},
        {"desktop has none", "linux", 200.0f, false, false, 0.0f},
        {"battle cancels", "android", 200.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(1000.0f, 700.0f, c.platform);
        const float s = std::max(ui.dpRatio(), 0.5f);
        game->onMouseDown(100.0f, 100.0f);
        if (c.battle) startBattle(*game);
        // A drag at 90 degrees: straight down the screen.
        game->onMouseMove(100.0f, 100.0f + c.dragDp * s);
        EXPECT_EQ(m().joyActive, c.active);
        if (c.active) {
            EXPECT_NEAR(m().joyKnobY, c.knob, 1e-3f);
            EXPECT_NEAR(m().joyKnobX, 0.0f, 1e-3f);
            EXPECT_NEAR(m().joyDirY, 1.0f, 1e-5f);
            EXPECT_FALSE(m().pointerHeld);  // the walk toward the press ended
            EXPECT_DOUBLE_EQ(game->world->frame.moveMarkerStart, -1.0);
        }
        if (c.battle) {
            EXPECT_FALSE(m().joyPressed);
        }
        game->onMouseUp(100.0f, 100.0f + c.dragDp * s);
        EXPECT_FALSE(m().joyPressed);
        EXPECT_FALSE(m().joyActive);
        EXPECT_FLOAT_EQ(m().joyDirX, 0.0f);
        EXPECT_FLOAT_EQ(m().joyDirY, 0.0f);
    }
}

TEST_F(MovementRulesTest, ActiveJoystickWalksInItsDirectionAndShowsRingAndKnob) {
    enter(1000.0f, 700.0f, "android");
    const float s = std::max(ui.dpRatio(), 0.5f);
    game->onMouseDown(150.0f, 120.0f);
    answer(true);
    game->onMouseMove(150.0f - 30.0f * s, 120.0f);
    ASSERT_TRUE(m().joyActive);
    ASSERT_NE(m().joystickDoc, nullptr);
    EXPECT_TRUE(ui.isDocumentVisible(m().joystickDoc));
    stepUndrawn();
    EXPECT_EQ(lastMoveObject()["x"], static_cast<int>(std::round(game->player.x - 160.0f)));
    EXPECT_EQ(lastMoveObject()["dir"], 6);
    game->onMouseUp(150.0f - 30.0f * s, 120.0f);
    EXPECT_FALSE(ui.isDocumentVisible(m().joystickDoc));
}

// A path with no point at all walks nowhere: nothing is reported and the
// walk under way goes on.
TEST_F(MovementRulesTest, AnEmptyPathChangesNothingAndSendsNothing) {
    enter(500.0f, 700.0f);
    walkTo(*game, 900.0f, 700.0f);
    answer(true);
    const std::uint64_t sent = m().movesSent;
    const std::vector<Actor::Point> before = game->player.path;
    walkAlong(*game, {});
    EXPECT_EQ(m().movesSent, sent);
    EXPECT_FALSE(m().moveQueued);
    EXPECT_EQ(game->player.path, before);
    EXPECT_TRUE(game->player.moving);
}

// The wing check, once a minute of game time: the worn wings are the
// equipment's item at position 22.
struct WingCase {
    const char* name;
    const char* slots;  // the equipment document's "slots"
    int first, later;   // checks after the first frame, and after a minute more
};

void PrintTo(const WingCase& c, std::ostream* os) { *os << c.name; }

class WingCheckTest : public GameTest, public ::testing::WithParamInterface<WingCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
    }
    // The wing checks the service received; a marker call sent after them
    // arrives after them, since the network worker sends in order.
    int wingChecks() {
        const int marker = ++markers_;
        game->net->rpc("marcador", json::array({nullptr, marker}));
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            int n = 0;
            if (log.is_object() && log["log"].is_array())
                for (const json& entry : log["log"]) {
                    const json body = entry.value("body", json());
                    if (!body.is_object()) continue;
                    const std::string method = body.value("method", "");
                    if (method == "checkLimitWingEffect") ++n;
                    if (method == "marcador" && body.value("args", json()) == json::array({nullptr, marker})) return n;
                }
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the marker call never arrived";
        return -1;
    }
    void runFor(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.5) stepUndrawn(0.5);
    }
    FakeService service;

private:
    int markers_ = 0;
};

TEST_P(WingCheckTest, OneCallAMinuteWithWingsWornNoneWithout) {
    const WingCase& c = GetParam();
    game->handleEvent({"qz:entered", json{{"characterId", 101},
                                          {"state", {{"posX", 500}, {"posY", 500}, {"posDir", 0}}},
                                          {"scene", {{"mapId", 7}, {"name", "Campo"}, {"width", 2000}, {"height", 1500}}}}});
    ASSERT_EQ(game->screenState, kScreenMap);
    game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", json::parse(c.slots)}}}}});
    stepUndrawn(0.5);
    EXPECT_EQ(wingChecks(), c.first);
    runFor(58.0);
    EXPECT_EQ(wingChecks(), c.first) << "not before a minute";
    runFor(2.0);
    EXPECT_EQ(wingChecks(), c.later);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WingCheckTest,
    ::testing::Values(
        WingCase{"worn", R"([{"instanceId": 5, "position": 3}, {"instanceId": 9, "position": 22}])", 1, 2},
        WingCase{"worn, placed by acceptPos", R"([{"instanceId": 9, "position": 0, "acceptPos": 22}])", 1, 2},
        WingCase{"none", R"([{"instanceId": 5, "position": 3}, {"instanceId": 7, "position": 21}])", 0, 0}),
    [](const ::testing::TestParamInfo<WingCase>& info) { return std::to_string(info.index); });

}  // namespace movement
}  // namespace qz::test
