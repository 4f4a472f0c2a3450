// The casino's rooms, stake, switches and spin requests, with the replies
// handed to the game as the network thread delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/HudState.h"
#include "hud/settings/Settings.h"
#include "market/casino/CasinoLogic.h"
#include "tests/market/casino/CasinoFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the casino window through its button actions and hand-made replies, then reads the
// CasinoState record and the markup. A typical check opens a room, feeds it a casinoSlotInfo reply
// for balance and stakes, starts a spin with casinoAction and answers it with casinoSlotSpin. The
// spin takes the stake at once; its reply either gives the stake back and frees the machine or
// queues the steps that play the result. Order matters: before the info reply the gold room's
// stake is 0, and a spin's reply counts only while one is awaited. Case tables that deliver
// replies build a new game per case.
class CasinoProtocolTest : public CasinoGameTest {
protected:
    void SetUp() override {
        CasinoGameTest::SetUp();
        makeGame();
    }

    // The gold room with a balance and the usual stakes (the stake snaps to 1000).
    void openGold(double gold = 5000) {
        // The room must be open before its info reply is delivered, as the reply fills the open
        // room's record. Four stakes are offered, so the third, 1000, becomes the bet.
        game->openCasino(false);
        deliver("casinoSlotInfo", true, infoReply(gold, json::array({100, 500, 1000, 5000})));
    }
};

// The two rooms start from different records: gold has no stake until its info reply comes, silver
// starts at 10000. The room also picks the window's class, the tiger picture and the
// casinoSilverAssets flag, which lives outside the record and has to change together with it.
TEST_F(CasinoProtocolTest, NewRecordsOfBothRooms) {
    game->openCasino(false);
    ASSERT_NE(state(), nullptr);
    ASSERT_NE(doc(), nullptr);
    EXPECT_TRUE(casino().open);
    EXPECT_FALSE(casino().silver);
    EXPECT_FALSE(casinoSilverAssets);
    EXPECT_EQ(casino().bet, 0);
    EXPECT_EQ(casino().message, "Boa sorte!");
    EXPECT_EQ(casino().grid, (std::vector<std::string>{"s1", "s2", "s3", "s4", "W", "s5", "s6", "s7", "s3"}));
    EXPECT_FALSE(doc()->GetElementById("win")->IsClassSet("prata"));
    EXPECT_EQ(doc()->GetElementById("tiger")->GetAttribute("src", std::string()), "web/speed.png");

    game->openCasino(true);  // idle: the record is replaced
    ASSERT_NE(state(), nullptr);
    EXPECT_TRUE(casino().silver);
    EXPECT_TRUE(casinoSilverAssets);
    EXPECT_EQ(casino().bet, 10000);
    EXPECT_TRUE(doc()->GetElementById("win")->IsClassSet("prata"));
    EXPECT_EQ(doc()->GetElementById("tiger")->GetAttribute("src", std::string()), "web/prata/tigre/0.png");

    // The same room again keeps the record and its switches.
    game->casinoAction("turbo", "");
    CasinoState* before = state();
    // Asking for the room already shown must not build a new record: the same pointer and the
    // turbo switch set just before prove that it was kept.
    game->openCasino(true);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(casino().turbo);
    EXPECT_FALSE(casino().showPays);
}

// A pending reply belongs to the record that took the stake. Replacing that record during a spin
// would lose the stake to refund, so the request for the other room is ignored until the machine
// is free.
TEST_F(CasinoProtocolTest, RoomChangeWaitsForTheRunningSpin) {
    openGold();
    game->casinoAction("spin", "");
    ASSERT_TRUE(casino().busy);
    CasinoState* gold = state();
    game->openCasino(true);
    EXPECT_EQ(state(), gold);
    EXPECT_FALSE(casino().silver);
    EXPECT_FALSE(casinoSilverAssets);
    EXPECT_TRUE(casino().open);

    // A failed call ends the spin, and from then on the same request for the silver room goes
    // through.
    deliver("casinoSlotSpin", false, json());
    EXPECT_FALSE(casino().busy);
    game->openCasino(true);
    EXPECT_NE(state(), nullptr);
    EXPECT_TRUE(casino().silver);
    EXPECT_EQ(casino().bet, 10000);
    // The -1 is the fallback for a missing number, so it shows that the new record has no balance
    // yet and took none over from the gold room.
    EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", -1), -1) << "the balance starts afresh";
}

// An info reply sets the balance and moves the stake onto the offered list: silver prefers 10000
// if it is there, otherwise the third stake is taken, or the last when there are fewer than three.
// With an empty list the stake stays. In the mixed list only 250.9 is a number above 0, and it is
// cut to 250.
TEST_F(CasinoProtocolTest, InfoRepliesSnapTheStake) {
    struct Case {
        const char* name;
        bool silver;
        json reply;
        int bet;
        bool accepted;
    };
    const Case cases[] = {
        {"four stakes: the third", false, infoReply(10, json::array({100, 500, 1000, 5000})), 1000, true},
        {"two stakes: the last", false, infoReply(10, json::array({100, 500})), 500, true},
        {"no stakes: kept", false, infoReply(10, json::array()), 0, true},
        {"stakes not numbers above 0 are left out", false, infoReply(10, json::array({-5, "100", 0, 250.9, true})),
         250, true},
        {"silver keeps 10000 when offered", true, infoReply(10, json::array({5000, 10000, 50000})), 10000, true},
        {"silver without 10000: the third", true, infoReply(10, json::array({1, 2, 3, 4})), 3, true},
        {"reply of the other room is ignored", false,
         wrapped({{"currency", "silver"}, {"gold", 10}, {"bets", json::array({7})}}), 0, false},
        {"an array holding the object", false, json::array({{{"gold", 10}, {"bets", json::array({9})}}}), 9, true},
        {"not an object", false, wrapped("nada"), 0, false},
    };
    for (const Case& c : cases) {
        // Dropping the old game first gives each case a record that no earlier reply has touched.
        game = nullptr;
        makeGame();
        game->openCasino(c.silver);
        // The stake before the reply is 0 in gold and 10000 in silver; an ignored gold reply has
        // to leave it there.
        const int start = casino().bet;
        deliver("casinoSlotInfo", true, c.reply);
        EXPECT_EQ(casino().bet, c.accepted || c.silver ? c.bet : start) << c.name;
        // The other room's reply also carries a balance of 10, so finding 10 in the record means
        // the reply was taken, not just that one came.
        EXPECT_EQ(jsonNumberOr(casino().info, "gold", -1) == 10, c.accepted) << c.name;
    }
}

// The symbol table sent for the silver room names s7 "Tigre" with its gold picture. The game
// rewrites that entry as it stores the reply, so the reels and any later reader of the info see
// the silver tiger.
TEST_F(CasinoProtocolTest, SilverRoomShowsItsOwnTiger) {
    game->openCasino(true);
    deliver("casinoSlotInfo", true, infoReply(50000, json::array({10000})));
    const json& symbols = casino().info["symbols"];
    ASSERT_TRUE(symbols.is_array());
    for (const json& s : symbols) {
        if (s.value("key", "") != "s7") continue;
        EXPECT_EQ(s.value("name", ""), "Tigre de Prata");
        EXPECT_EQ(s.value("iconUrl", ""), "web/prata/tigre-icone.png");
        // The fallback "x" tells a missing icon code from an emptied one: the entry must hold an
        // empty code, so that the new picture's address is what counts.
        EXPECT_EQ(s.value("iconCode", "x"), "");
    }
    // The reels show the new art at once (the machine is idle).
    EXPECT_NE(inner("s1").find("web/prata/tigre-icone.png"), std::string::npos) << inner("s1");
}

// A step moves along the list of stakes and stops at its ends: from 1000, two or nine steps down
// both give 100. A stake that is not in the list, such as 777, lands on the last one whichever way
// it steps. With no list the stake stays as it is.
TEST_F(CasinoProtocolTest, StakeSteps) {
    const std::vector<int> list = {100, 500, 1000, 5000};
    struct Case {
        int bet;
        long long step;
        int expect;
    };
    const Case cases[] = {{1000, 1, 5000}, {5000, 1, 5000},  {100, -1, 100},   {1000, -2, 100},
                          {1000, -9, 100}, {777, 1, 5000},   {777, -1, 5000},  {500, 0, 500}};
    for (const Case& c : cases)
        EXPECT_EQ(casinoSteppedStake(list, c.bet, c.step), c.expect) << c.bet << " " << c.step;
    EXPECT_EQ(casinoSteppedStake({}, 300, 1), 300);

    // Through the window's buttons: the id's leading integer is the step.
    openGold();
    ASSERT_EQ(casino().bet, 1000);
    // The clicks share one game, so each starts from the stake the one before left: 1000 goes to
    // 5000, stays there at the list's end, returns to 1000, stays for "abc" (no integer, step 0),
    // then drops to 100. That long number does not fit in 64 bits and still has to count as a
    // large step down.
    const std::pair<const char*, int> clicks[] = {{"1", 5000}, {"+1", 5000}, {"-1x", 1000}, {"abc", 1000},
                                                  {"-99999999999999999999", 100}, {"", 100}};
    for (const auto& [id, expect] : clicks) {
        game->casinoAction("bet", id);
        EXPECT_EQ(casino().bet, expect) << id;
    }
    // Not while a spin runs.
    game->casinoAction("spin", "");
    game->casinoAction("bet", "1");
    // The spin was started with a stake of 100. Had the click counted during the spin, the bet
    // would now be 500 and no longer match the stake that was taken.
    EXPECT_EQ(casino().bet, 100);
}

TEST_F(CasinoProtocolTest, SwitchesAndTheBigWinClick) {
    openGold();
    game->casinoAction("pays", "");
    game->casinoAction("mute", "");
    game->casinoAction("turbo", "");
    EXPECT_TRUE(casino().showPays);
    EXPECT_TRUE(casino().muted);
    EXPECT_TRUE(casino().turbo);
    EXPECT_FLOAT_EQ(casinoVolume(*game), 0.0f) << "muted";
    game->casinoAction("mute", "");
    // The settings keep the volume as a percentage, while the casino's volume is a fraction of 1.
    // Unmuting brings back the setting's value, so mute must not overwrite it.
    EXPECT_FLOAT_EQ(casinoVolume(*game), static_cast<float>(game->sfxVolume) / 100.0f);
    const double next = casino().nextStepAt;
    // The "bw" click may bring the next step forward only while the big win banner waits for it.
    // Here nothing waits, so neither it nor an unknown action may move nextStepAt or start a spin.
    game->casinoAction("bw", "");  // the banner is not waiting
    game->casinoAction("nada", "7");
    EXPECT_DOUBLE_EQ(casino().nextStepAt, next);
    EXPECT_FALSE(casino().busy);
    EXPECT_TRUE(casino().dirty);
}

// The stake leaves the shown balance on the click, before the service answers: 5000 - 1000 = 4000.
// Every failure path relies on this when it adds the stake back.
TEST_F(CasinoProtocolTest, SpinTakesTheStakeAndAsksTheService) {
    openGold(5000);
    game->casinoAction("spin", "");
    CasinoState& cs = casino();
    EXPECT_TRUE(cs.busy);
    EXPECT_TRUE(cs.awaitingSpin);
    EXPECT_EQ(cs.message, "Girando...");
    EXPECT_DOUBLE_EQ(jsonNumberOr(cs.info, "gold", 0), 4000);
    EXPECT_DOUBLE_EQ(cs.spinStartedAt, game->gameTime);
    EXPECT_DOUBLE_EQ(cs.fx.leverAt, game->gameTime);
    // An effect that is not running has its start time at -10, so a spin clears the glow of an
    // earlier win this way.
    EXPECT_DOUBLE_EQ(cs.fx.glowAt, -10.0);
    EXPECT_EQ(inner("lines"), "");
    // A second click while busy changes nothing.
    game->casinoAction("spin", "");
    // A second stake taken would show here as 3000.
    EXPECT_DOUBLE_EQ(jsonNumberOr(cs.info, "gold", 0), 4000);
}

// The stake snaps to 1000 in gold and 10000 in silver, both above the balance of 99. The refusal
// comes before anything is taken, and the automatic run must not be left counting, or it would try
// again.
TEST_F(CasinoProtocolTest, NotEnoughBalanceForTheStake) {
    for (const bool silver : {false, true}) {
        game = nullptr;
        makeGame();
        game->openCasino(silver);
        deliver("casinoSlotInfo", true, infoReply(99, json::array({100, 500, 1000, 5000, 10000})));
        game->casinoAction("auto", "");
        EXPECT_FALSE(casino().busy);
        EXPECT_EQ(casino().autoSpins, 0);
        // Said in the machine's message bar, not in a notice over the screen.
        EXPECT_EQ(casino().message, silver ? "Prata insuficiente" : "Ouro insuficiente");
        EXPECT_EQ(game->hud->toastText, "");
        EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 99);
    }
}

// A refused call, a reply with ok false and a reply that is no object all end the same way: the
// stake is returned, 4000 + 1000 = 5000, and the automatic run stops. The service's own text is
// shown if it sent one, otherwise the standard message.
TEST_F(CasinoProtocolTest, FailedSpinsGiveTheStakeBack) {
    struct Case {
        const char* name;
        bool ok;
        json result;
        const char* message;
    };
    const Case cases[] = {
        {"call refused", false, json(), "Falha ao girar."},
        {"reply says no", true, wrapped({{"ok", false}, {"message", "Aposta recusada."}}), "Aposta recusada."},
        {"reply says no, no text", true, json{{"ok", false}}, "Falha ao girar."},
        {"reply not an object", true, json("sem resultado"), "Falha ao girar."},
    };
    for (const Case& c : cases) {
        game = nullptr;
        makeGame();
        openGold(5000);
        game->casinoAction("auto", "");
        // The "auto" action sets the count to 10 and starts the first spin itself, so a reply is
        // already awaited here.
        ASSERT_EQ(casino().autoSpins, 10) << c.name;
        deliver("casinoSlotSpin", c.ok, c.result);
        EXPECT_FALSE(casino().busy) << c.name;
        EXPECT_FALSE(casino().awaitingSpin) << c.name;
        EXPECT_EQ(casino().autoSpins, 0) << c.name;
        EXPECT_TRUE(casino().steps.empty()) << c.name;
        EXPECT_EQ(casino().message, c.message) << c.name;
        EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 5000) << c.name;
        // A reply that still comes after the spin was given up (the watchdog
        // failed it) neither refunds the stake again nor plays the spin.
        deliver("casinoSlotSpin", false, json());
        deliver("casinoSlotSpin", true,
                wrapped({{"grid", json::array({"s1", "s1", "s1", "s2", "s2", "s2", "s3", "s3", "s3"})},
                         {"payout", 0},
                         {"gold", 9000}}));
        // A second refund would show as 6000 and the late good reply as 9000. Both are dropped
        // because awaitingSpin was cleared by the first reply.
        EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 5000) << c.name;
        EXPECT_TRUE(casino().steps.empty()) << c.name;
        EXPECT_FALSE(casino().busy) << c.name;
    }
}

// No service answers here: the lost call comes back as a transport failure.
TEST_F(CasinoProtocolTest, TransportFailureFreesTheMachine) {
    openGold(5000);
    game->casinoAction("spin", "");
    // The failure arrives from another thread, so each pass runs an update to take it in and then
    // waits 10 ms of real time.
    for (int i = 0; i < 3000 && casino().busy; ++i) {  // hang guard only
        stepUndrawn();
        SDL_Delay(10);
    }
    EXPECT_FALSE(casino().busy);
    EXPECT_EQ(casino().message, "Falha ao girar.");
    EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 5000);
}

// Closing hides the window and ends the automatic run, but the record stays busy: it still has to
// receive the reply that settles the balance. What that reply brings is not played, so no steps
// are queued and lastResult stays null.
TEST_F(CasinoProtocolTest, ClosingWhileTheReplyIsPending) {
    // A good reply after closing only sets the balance.
    openGold(5000);
    game->casinoAction("auto", "");
    game->casinoAction("close", "");
    EXPECT_FALSE(casino().open);
    EXPECT_EQ(casino().autoSpins, 0);
    EXPECT_TRUE(casino().busy) << "the reply is still due";
    game->openCasino(true);
    EXPECT_FALSE(casino().silver) << "no room change before the reply";
    deliver("casinoSlotSpin", true, wrapped({{"gold", 4321}, {"payout", 0}, {"grid", json::array()}}));
    EXPECT_FALSE(casino().busy);
    EXPECT_TRUE(casino().steps.empty());
    EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 4321);
    EXPECT_TRUE(casino().lastResult.is_null());

    // Closing every window closes the casino the same way.
    game = nullptr;
    makeGame();
    openGold(5000);
    game->casinoAction("spin", "");
    closeAllWindows(*game, false);
    EXPECT_FALSE(casino().open);
    EXPECT_TRUE(casino().busy);

    // A failure after closing gives the stake back.
    game = nullptr;
    makeGame();
    openGold(5000);
    game->casinoAction("spin", "");
    game->casinoAction("close", "");
    deliver("casinoSlotSpin", false, json());
    EXPECT_FALSE(casino().busy);
    EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 5000);
}

// A good reply clears awaitingSpin but leaves the machine busy until its queued steps have run. A
// plain result has three steps. A feature adds three before its frames, two for each usable frame
// and one or two after them, so three frames make 13. Without a usable frame the reel step and the
// frame steps fall away: 13 - 1 - 6 = 6.
TEST_F(CasinoProtocolTest, GoodRepliesQueueTheirSteps) {
    const json row = json::array({"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s1", "s2"});
    struct Case {
        const char* name;
        json reply;
        std::size_t steps;
    };
    const Case cases[] = {
        {"plain result: reels, result, auto", wrapped({{"grid", row}, {"payout", 0}}), 3},
        {"numbers in the grid", wrapped({{"grid", json::array({1, 2.9, -3.5, 4, 5, 6, 7, 8, 9})}}), 3},
        {"three frames: reels, intro, end, 3 x (respin, lock), mult, end, result, auto",
         json{{"_result", json::array({{{"grid", row},
                                        {"feature", {{"symbol", "s3"}, {"frames", json::array({row, row, row})}}}}})}},
         13},
        {"frames without a usable one: no reel step",
         wrapped({{"grid", row}, {"feature", {{"frames", json::array({json::array({"s1"}), 5})}}}}), 6},
        {"empty frames: a plain result", wrapped({{"grid", row}, {"feature", {{"frames", json::array()}}}}), 3},
    };
    for (const Case& c : cases) {
        game = nullptr;
        makeGame();
        openGold(5000);
        game->casinoAction("spin", "");
        deliver("casinoSlotSpin", true, c.reply);
        EXPECT_TRUE(casino().busy) << c.name;
        EXPECT_FALSE(casino().awaitingSpin) << c.name;
        EXPECT_EQ(casino().steps.size(), c.steps) << c.name;
        // The first step is due at once, on the next update.
        EXPECT_DOUBLE_EQ(casino().nextStepAt, game->gameTime) << c.name;
        EXPECT_TRUE(casino().lastResult.is_object()) << c.name;
        // The first step spins the reels toward the reply's grid (or the first frame).
        if (c.steps != 6) {
            ASSERT_FALSE(casino().steps.empty());
            // A step does its work when called and returns the seconds to wait before the next
            // one. Here that is 1.58, the slowest reel's 1.56 s plus 0.02.
            const double wait = casino().steps.front()();
            EXPECT_NEAR(wait, 1.58, 1e-9) << c.name;
        }
    }
    // Numbers become their integer text.
    EXPECT_EQ(casino().grid[0], "s1");
    game = nullptr;
    makeGame();
    openGold(5000);
    game->casinoAction("spin", "");
    deliver("casinoSlotSpin", true, wrapped({{"grid", json::array({1, 2.9, -3.5, 4, 5, 6, 7, 8, 9})}}));
    casino().steps.front()();
    // Fractions are cut toward zero, not rounded: 2.9 becomes "2" and -3.5 becomes "-3".
    EXPECT_EQ(casino().grid, (std::vector<std::string>{"1", "2", "-3", "4", "5", "6", "7", "8", "9"}));
}

// A grid has to be a list of nine readable cells. One that is too short, holds a null or is plain
// text is rejected as a whole, never used in part. The spin still plays its three steps, and the
// reels turn back to the symbols they showed.
TEST_F(CasinoProtocolTest, UnreadableGridsKeepTheCurrentOne) {
    for (const json& grid : {json::array({"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s1"}),
                             json::array({"s1", nullptr, "s3", "s4", "s5", "s6", "s7", "s1", "s2"}), json("s1")}) {
        game = nullptr;
        makeGame();
        openGold(5000);
        const std::vector<std::string> before = casino().grid;
        game->casinoAction("spin", "");
        deliver("casinoSlotSpin", true, wrapped({{"grid", grid}, {"payout", 0}}));
        ASSERT_EQ(casino().steps.size(), 3u) << grid.dump();
        casino().steps.front()();
        EXPECT_EQ(casino().grid, before) << grid.dump();
    }
}

}  // namespace
}  // namespace qz::test
