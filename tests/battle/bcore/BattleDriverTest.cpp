// The battle frame driver: what it sends and when, the turn watchdog and its
// automatic defence, the stale queue and the dropped resend, the resyncs it
// asks for, and the end of a played battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "panels/SystemsCatalogue.h"
#include "support/FakeService.h"
#include "tests/battle/bcore/BattleFixture.h"
#include "tests/game/ServiceCalls.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

const json kDefence = {{"tid", 0}, {"action", -20}, {"id", 0}, {"level", 0}};

class BattleDriver : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        BattleTest::SetUp();
    }
    std::string serverUrl() const override { return service.baseUrl(); }

    // Frames over `seconds` of game time, the driver in each.
    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.25) {
            advance(0.25);
            battleFrame();
        }
    }
    // The argument lists of the calls of `method` the service received.
    std::vector<json> sent(const std::string& method) {
        std::vector<json> out;
        for (const json& body : rpcsUpToMarker(*game, service))
            if (body.value("method", "") == method) out.push_back(body["args"]);
        return out;
    }
    FakeService service;
};

TEST_F(BattleDriver, QueuedCommandsLeaveWithTheTurnStamped) {
    startBattle(usualFighters());
    cmdReady(4);
    passIntro();
    ASSERT_TRUE(game->battleCanCommand());
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(1), attack(0), 5})));
    battleFrame();
    EXPECT_TRUE(b().cmdSent);
    EXPECT_EQ(b().cmdSentTurn, 4);
    EXPECT_EQ(b().cmdSentSeq, 0);
    EXPECT_EQ(b().cmdSendAt, 0.0);
    json first = attack(1), second = attack(0);
    first["turn"] = 4;
    second["turn"] = 4;
    const std::vector<json> calls = sent("battleUpdateCmd");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], json::array({nullptr, json::array({first, second, 5})}));

    // Turn 0 is never stamped.
    startBattle(usualFighters());
    event("onCmdReady", json::array({0, 1}));
    passIntro();
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
    battleFrame();
    const std::vector<json> later = sent("battleUpdateCmd");
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1], json::array({nullptr, json::array({attack(0)})}));
}

TEST_F(BattleDriver, AResendForAnOldRoundIsDroppedWithItsQueue) {
    startBattle(usualFighters());
    cmdReady(1);
    passIntro();
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
    battleFrame();
    ASSERT_EQ(sent("battleUpdateCmd").size(), 1u);
    // The service took the call but the round has not come: one resend is scheduled...
    event("qz:rpcResult", json{{"method", "battleUpdateCmd"}, {"ok", true}, {"result", json::object()}});
    ASSERT_TRUE(b().cmdRetry);
    // ...and the round comes first.
    playList(json::array());
    run(1.0);
    EXPECT_FALSE(b().cmdRetry);
    EXPECT_FALSE(b().cmdQueued);
    EXPECT_TRUE(b().cmdQueue.is_null());
    EXPECT_EQ(sent("battleUpdateCmd").size(), 1u);
}

// The service's answer comes after the round it was sent for: taken, but the
// sent queue stays behind it. A queue left from an earlier round is stale
// and goes, so that the new round takes the player's next command.
TEST_F(BattleDriver, AStaleQueueFromAnEarlierRoundGivesWayToTheNextCommand) {
    startBattle(usualFighters());
    cmdReady(1);
    passIntro();
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
    battleFrame();
    ASSERT_EQ(sent("battleUpdateCmd").size(), 1u);
    playList(json::array());
    event("qz:rpcResult", json{{"method", "battleUpdateCmd"}, {"ok", true}, {"result", json::object()}});
    EXPECT_FALSE(b().cmdRetry) << "the round came: nothing to resend";
    EXPECT_TRUE(b().cmdQueued) << "the sent queue stays behind the answer";
    // One frame of the driver alone, so that no later answer of the service
    // clears the queue in its stead.
    cmdReady(2);
    battleFrame();
    EXPECT_FALSE(b().cmdQueued);
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(1)})));
    run(2.0);  // past the gap a command keeps after a played round
    json second = attack(1);
    second["turn"] = 2;
    const std::vector<json> calls = sent("battleUpdateCmd");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], json::array({nullptr, json::array({second})}));
}

// The round of a played command comes with a poll: however long that poll
// takes, the resend waits for a poll answered after the result, and goes
// only when that poll brought no round.
TEST_F(BattleDriver, AResendWaitsForThePollAfterTheResult) {
    struct Row {
        const char* name;
        bool roundInThePoll;
        std::size_t sends;
    };
    const Row rows[] = {{"the poll brings the round", true, 1u}, {"the poll brings nothing", false, 2u}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        startBattle(usualFighters());
        cmdReady(1);
        passIntro();
        const std::size_t before = sent("battleUpdateCmd").size();
        ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
        battleFrame();
        event("qz:rpcResult", json{{"method", "battleUpdateCmd"}, {"ok", true}, {"result", json::object()}});
        ASSERT_TRUE(b().cmdRetry);
        run(2.0);  // a slow poll: the resend's own delay has long passed
        EXPECT_EQ(sent("battleUpdateCmd").size(), before + 1);
        if (r.roundInThePoll) {
            playList(json::array());
            cmdReady(2);
        }
        event("qz:state", json{{"offline", false}});
        run(1.0);
        EXPECT_EQ(sent("battleUpdateCmd").size(), before + r.sends);
        EXPECT_FALSE(b().resyncPending);
    }
}

TEST_F(BattleDriver, AnUnansweredTurnIsDefendedExactlyOnce) {
    startBattle(usualFighters());
    cmdReady(1, 1);
    passIntro();
    run(24.0);
    EXPECT_TRUE(sent("battleUpdateCmd").empty());
    run(2.0);
    json defence = kDefence;
    defence["turn"] = 1;
    std::vector<json> calls = sent("battleUpdateCmd");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], json::array({nullptr, json::array({defence})}));
    run(30.0);  // the prompt is still open: no second defence for the same turn
    EXPECT_EQ(sent("battleUpdateCmd").size(), 1u);

    // A new turn gets a fresh 25 s.
    cmdReady(2, 1);
    run(24.0);
    EXPECT_EQ(sent("battleUpdateCmd").size(), 1u);
    run(2.0);
    EXPECT_EQ(sent("battleUpdateCmd").size(), 2u);
}

// A step script whose next step waits for or presses a button of the battle
// screen holds the turn's automatic defence: at a fast clock the frames
// between the wait that saw the button and the press an interval later
// outlast the turn, and the defence took the button away first. A script
// whose next step is anything else leaves the turn its 25 s.
TEST_F(BattleDriver, AStepScriptOnTheBattleScreenHoldsTheAutomaticDefence) {
    struct Row {
        const char* script;
        bool defended;
    };
    const Row rows[] = {{"wait:battle:b-flee,press:battle:b-flee", false},
                        {"press:battle:b-flee", false},
                        {"dclick:battle:b-flee", false},
                        {"wait:battle,wait:!battle", true},
                        {"press:bag:close", true},
                        {"", true}};
    int turn = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        setenv("QZ_OPEN_SEQ", r.script, 1);
        reloadTestHooksForTest();
        resetSystemsScriptState();
        const std::size_t before = sent("battleUpdateCmd").size();
        startBattle(usualFighters());
        cmdReady(++turn, 1);
        passIntro();
        run(40.0);
        EXPECT_EQ(sent("battleUpdateCmd").size(), before + (r.defended ? 1u : 0u));
    }
    unsetenv("QZ_OPEN_SEQ");
    reloadTestHooksForTest();
    resetSystemsScriptState();
}

TEST_F(BattleDriver, ThePetPhaseDefenceSendsTheHeldCommandFirst) {
    startBattle(usualFighters());
    cmdReady(3);
    passIntro();
    game->finishPlayerCommand(attack(1));
    ASSERT_TRUE(b().petPhase);
    run(26.0);
    json held = attack(1), defence = kDefence;
    held["turn"] = 3;
    defence["turn"] = 3;
    const std::vector<json> calls = sent("battleUpdateCmd");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], json::array({nullptr, json::array({held, defence})}));
    EXPECT_FALSE(b().petPhase);
}

// A round that ends the battle, played and reported; `beforeRound` runs once
// the battle screen has drawn (and made its own first calls).
void playTheEnd(BattleTest& t, const std::function<void()>& beforeRound = {}) {
    t.startBattle(BattleTest::usualFighters());
    t.cmdReady(1);
    t.passIntro();
    if (beforeRound) beforeRound();
    t.playList(json::array({json::array({{{"bid", 5}, {"sid", 0}, {"tid", 10}, {"sSObj", {{"uHp", 0}}}},
                                         {{"bid", 5}, {"sid", 1}, {"tid", 10}, {"sSObj", {{"rHp", 0}}}},
                                         {{"end", 1}, {"result", 1}}})}));
}

TEST_F(BattleDriver, APlayedEndIsReportedOnceAndItsAnswerClosesTheScreen) {
    playTheEnd(*this);
    // The round plays, then the end is reported; the service's answer may
    // arrive within the same frame step, so watch every step.
    bool reported = false, knockedOut = false;
    for (int i = 0; i < 400 && b().battleOpen; ++i) {  // hang guard only
        run(0.01);
        reported = reported || b().playEndSent;
        knockedOut = knockedOut || (b().combatants.count(0) && b().combatants.at(0).dead);
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(knockedOut);
    EXPECT_FALSE(b().battleOpen);
    EXPECT_EQ(sent("battlePlayEnd"), std::vector<json>{json::array({nullptr})});
}

TEST_F(BattleDriver, WithoutAnAnswerTheScreenClosesSixSecondsAfterTheReport) {
    // The report goes unanswered.
    playTheEnd(*this, [this] { service.script(R"([{"path": "/api/rpc", "action": "close", "times": 1}])"); });
    // The round plays first; on a loaded machine its pictures may take a
    // while, so the clock of the close starts at the report, not before.
    for (int i = 0; i < 3000 && !b().playEndSent; ++i) {  // hang guard only
        advance(0.01);
        battleFrame();
        SDL_Delay(1);
    }
    ASSERT_TRUE(b().playEndSent);
    run(5.0);
    EXPECT_TRUE(b().battleOpen);
    run(1.5);
    EXPECT_FALSE(b().battleOpen);
}

TEST_F(BattleDriver, ASpectatorNeverReportsTheEnd) {
    startBattle(usualFighters(), {{"spectator", 1}});
    playList(json::array({json::array({{{"end", 1}, {"result", 2}}})}));
    run(4.0);
    EXPECT_FALSE(b().battleOpen);
    EXPECT_FALSE(b().watchPending);
    EXPECT_TRUE(sent("battlePlayEnd").empty());
}

TEST_F(BattleDriver, NoStandingOpponentAsksForARepairOncePerWindow) {
    startBattle({{"0", {{"hp", 0}}}, {"10", {{"hp", 50}}}});
    cmdReady(1);
    run(2.0);
    EXPECT_TRUE(b().resyncPending);
    EXPECT_TRUE(b().resyncRepair);
    const double firstAt = b().resyncAt;
    run(5.0);  // still pending: nothing more
    EXPECT_EQ(b().resyncAt, firstAt);
    // Unanswered for more than 8 s: a new request may go.
    run(4.0);
    EXPECT_TRUE(b().resyncPending);
    EXPECT_GT(b().resyncAt, firstAt + 8.0);
}

}  // namespace
}  // namespace qz::test
