// The answers to the battle's calls and the battle-state resync: accepted,
// resent once or refused commands, the repair request and its reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/HudState.h"
#include "support/FakeService.h"
#include "tests/battle/bcore/BattleFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {
namespace {

using json = nlohmann::json;


// Answers are injected through the event dispatch, so a test picks the outcome of a call itself;
// the fake service is there to record what the client really sends.
class BattleResults : public BattleTest {
protected:
    // The service is checked first because the base SetUp builds the game from serverUrl(), which
    // reads this service's address.
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        BattleTest::SetUp();
    }
    std::string serverUrl() const override { return service.baseUrl(); }

    // With the default value the call succeeds but its answer is an empty object, so nothing in it
    // says the command was acted on.
    void result(const std::string& method, bool ok, const json& value = json::object()) {
        event("qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}});
    }
    // The battle-state requests the service received, up to a marker call.
    std::vector<json> resyncRequests() {
        // The returned calls are not needed: the marker makes sure that earlier requests have
        // reached the service before its log is read.
        rpcsUpToMarker(*game, service);
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "game-log"})"));
        for (const json& e : log["log"])
            if (e.value("path", "") == "/api/bootstrap/battle-state") out.push_back(e["body"]);
        return out;
    }
    std::string toast() const { return game->hud->toastText; }

    FakeService service;
};

// The fight counts as solo because position 10 holds its one fighter of type 2; the pet at 15 has
// type 39. The first answer sets cmdRetry and keeps the command queued; the second finds the retry
// spent, so it drops the command and asks for a repair.
TEST_F(BattleResults, ASoloCommandNotActedOnIsResentOnceThenRefusedWithARepair) {
    startBattle(usualFighters());
    cmdReady(1);
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
    result("battleUpdateCmd", true, json{{"_result", {{"ok", true}}}});
    EXPECT_TRUE(b().cmdRetry);
    // cmdSendAt is a moment on the game clock, not a delay. The clock stands still here, so the
    // resend is due at gameTime + 0.6 and the tolerance covers only rounding.
    EXPECT_NEAR(b().cmdSendAt - game->gameTime, 0.6, 1e-9);
    EXPECT_TRUE(b().cmdQueued);
    result("battleUpdateCmd", true);
    EXPECT_FALSE(b().cmdQueued);
    EXPECT_TRUE(b().cmdReady);  // the player may choose again
    EXPECT_EQ(toast(), "O servidor recusou o comando. Escolha de novo.");
    EXPECT_TRUE(b().resyncPending);
    EXPECT_TRUE(b().resyncRepair);
    // A second resync while one is pending asks nothing.
    game->requestBattleState(true, "missing-combatants");
    const std::vector<json> requests = resyncRequests();
    // The reason below is that of the first request, which shows that the later
    // "missing-combatants" did not replace it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["repair"], true);
    EXPECT_EQ(requests[0]["reason"], "command-refused");
    EXPECT_EQ(requests[0]["clientBattleActive"], true);
    EXPECT_EQ(requests[0]["clientBattleFinished"], false);
    EXPECT_EQ(requests[0]["clientCommandReady"], true);
}

// Both rows get the same empty answer that triggers a resend in a solo fight, and here it must
// change nothing.
TEST_F(BattleResults, AcceptedCommandsStayQueuedUntilTheRound) {
    struct Row {
        const char* name;
        json fighters;
        bool roundCame;
    };
    json withTeammate = usualFighters();
    // A second fighter of type 2 with another id is all that makes the fight no longer solo.
    withTeammate["11"] = {{"type", 2}, {"id", 202}, {"hp", 50}};
    const Row rows[] = {{"another player fights", withTeammate, false},
                        {"the round already came", usualFighters(), true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        startBattle(r.fighters);
        cmdReady(1);
        ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
        // The round has to land between the queued command and its answer. Its empty group list
        // holds no end step, so the battle goes on.
        if (r.roundCame) playList(json::array());
        result("battleUpdateCmd", true);
        EXPECT_FALSE(b().cmdRetry);
        EXPECT_TRUE(b().cmdQueued);
        EXPECT_FALSE(b().resyncPending);
    }
}

TEST_F(BattleResults, UndeliveredCommandsAskForANewChoice) {
    startBattle(usualFighters());
    cmdReady(1);
    ASSERT_TRUE(game->queueBattleCommands(json::array({attack(0)})));
    // A failed call, unlike a refused command, is neither resent nor followed by a resync, even
    // the first time.
    result("battleUpdateCmd", false);
    EXPECT_FALSE(b().cmdQueued);
    EXPECT_EQ(toast(), "Falha ao enviar o comando. Escolha de novo.");
    EXPECT_FALSE(b().resyncPending);
    // No new onCmdReady is needed: the failure leaves the turn open for another choice.
    EXPECT_TRUE(game->queueBattleCommands(json::array({attack(1)})));
    // A call that never reached the service counts the same.
    event("qz:rpcNetFail", json{{"method", "battleUpdateCmd"}});
    EXPECT_FALSE(b().cmdQueued);
}

// The battle survives when the reply holds a prompt or state 5, and closes when it holds neither.
// A state other than 5 wins over a prompt: onCmdReady followed by state 1 closes it.
TEST_F(BattleResults, RepairRepliesCloseOnlyABattleTheServiceNoLongerReports) {
    struct Row {
        const char* name;
        json events;
        bool stillOpen;
    };
    const Row rows[] = {
        {"state 3", json::array({{{"name", "onSetCharState"}, {"args", json::array({{{"state", 3}}})}}}), false},
        {"state 5 as a number", json::array({{{"name", "onSetCharState"}, {"args", json::array({5})}}}), true},
        {"a prompt", json::array({{{"name", "onCmdReady"}, {"args", json::array({2})}}}), true},
        {"a prompt and the end", json::array({{{"name", "onCmdReady"}}, {{"name", "onSetCharState"},
                                                                         {"args", json::array({{{"state", 1}}})}}}),
         false},
        {"nothing", json::array(), false},
        {"not a list", json("lixo"), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        startBattle(usualFighters());
        game->requestBattleState(true, "missing-combatants");
        ASSERT_TRUE(b().resyncRepair);
        event("qz:battleState", json{{"envelope", {{"events", r.events}}}});
        // Even a reply whose events are not a list ends the wait; a request left pending would
        // block later ones.
        EXPECT_FALSE(b().resyncPending);
        EXPECT_EQ(b().battleOpen, r.stillOpen);
    }
    // A reply to a request that was no repair changes nothing.
    startBattle(usualFighters());
    // The first argument is the same as in the rows above, so it is the reason that decides
    // whether a request is a repair.
    game->requestBattleState(true, "manual-refresh");
    EXPECT_FALSE(b().resyncRepair);
    // For a repair, a reply without events would close the battle, as the "nothing" row shows.
    event("qz:battleState", json::object());
    EXPECT_TRUE(b().battleOpen);
}

TEST_F(BattleResults, PlayEndClosesOnlyAnOpenBattleThatSentIt) {
    startBattle(usualFighters());
    result("battlePlayEnd", true);
    EXPECT_TRUE(b().battleOpen);  // not sent by this battle
    game->closeBattle();
    // An answer that arrives after the close, here a failed one, must not bring the battle back.
    result("battlePlayEnd", false);
    EXPECT_FALSE(b().battleOpen);
}

TEST_F(BattleResults, ReviveAnswers) {
    // The popup's body is empty, so it opens on default values.
    event("onRevivePopup", json::array({json::object()}));
    result("reliveUseGold", false);
    EXPECT_FALSE(b().reviveBusy);
    EXPECT_EQ(toast(), "Falha ao reviver.");
}

}  // namespace
}  // namespace qz::test
