// Spins against the fake service, signed in and in the map: the requests
// carry the room and the stake, and each kind of outcome plays its steps,
// from the reels to the big-win banner and the automatic spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "market/casino/CasinoLogic.h"
#include "tests/market/casino/CasinoFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// What a spin showed while it played, sampled after every frame.
struct CasinoSeen {
    bool featureBanner = false;
    std::string featureSymbol;
    bool multBanner = false;
    std::string multText;
    std::string bigWinTier;
    bool held = false;
    std::size_t confetti = 0;
    std::vector<std::vector<int>> lockSets;  // every new set of locked cells
    double bannerFrom = -1, holdFrom = -1, holdUntil = -1;
};

class CasinoSpinPlayTest : public CasinoServiceTest {
protected:
    // Spins once and plays until the machine is idle again.
    CasinoSeen spinAndPlay(const char* act = "spin", double dt = 1.0 / 20.0) {
        CasinoSeen seen;
        game->casinoAction(act, "");
        pumpUntil(
            [&] {
                CasinoState& cs = casino();
                if (cs.featureBanner) seen.featureBanner = true, seen.featureSymbol = cs.bannerText;
                if (cs.multBanner) seen.multBanner = true, seen.multText = cs.bannerText;
                if (!cs.bigWinTier.empty()) {
                    if (seen.bigWinTier.empty()) seen.bannerFrom = game->gameTime;
                    seen.bigWinTier = cs.bigWinTier;
                    seen.confetti = cs.fx.confetti.size();
                }
                if (cs.bigWinHold) {
                    if (!seen.held) seen.holdFrom = game->gameTime;
                    seen.held = true;
                } else if (seen.held && seen.holdUntil < 0) {
                    seen.holdUntil = game->gameTime;
                }
                if (!cs.lockedCells.empty() && (seen.lockSets.empty() || seen.lockSets.back() != cs.lockedCells))
                    seen.lockSets.push_back(cs.lockedCells);
                return !cs.awaitingSpin && idle();
            },
            3000, dt);
        return seen;
    }
};

TEST_F(CasinoSpinPlayTest, RequestsCarryTheRoomAndStake) {
    openRoom(false);
    EXPECT_EQ(casino().bet, 1000);
    EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 50000);
    spinAndPlay();
    openRoom(true);
    EXPECT_EQ(casino().bet, 10000);
    const json& symbols = casino().info["symbols"];
    EXPECT_NE(symbols.dump().find("Tigre de Prata"), std::string::npos);
    spinAndPlay();
    EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 190000);
    EXPECT_EQ(callsOf("casinoSlotInfo"),
              (std::vector<json>{json::array({nullptr}), json::array({nullptr, {{"currency", "silver"}}})}));
    EXPECT_EQ(callsOf("casinoSlotSpin"),
              (std::vector<json>{json::array({nullptr, {{"bet", 1000}}}),
                                 json::array({nullptr, {{"bet", 10000}, {"currency", "silver"}}})}));
}

TEST_F(CasinoSpinPlayTest, EachOutcomePlaysItsSteps) {
    struct Case {
        const char* kind;
        const char* message;
        double gold;           // after the spin, stake 1000 from 50000
        std::size_t hitCells;
        int lineCount;
        int level;
        const char* bigWin;
        bool feature;
    };
    const Case cases[] = {
        {"lose", "Não foi dessa vez", 49000, 0, 0, -1, "", false},
        {"line", "Ganho ", 51000, 3, 0, 0, "", false},
        {"lines", "Ganho ", 55000, 9, 3, 1, "", false},
        {"big", "Ganho ", 61000, 6, 2, 2, "big", false},
        {"mega", "Ganho ", 79000, 3, 0, 3, "mega", false},
        {"feature", "Ganho ", 59000, 3, 0, 3, "big", true},
        {"malformed", "Não foi dessa vez", 49000, 0, 0, -1, "", false},
        {"refuse", "Aposta recusada pelo cassino.", 50000, 0, 0, -1, "", false},
        {"garbage", "Falha ao girar.", 50000, 0, 0, -1, "", false},
    };
    openRoom(false);
    for (const Case& c : cases) {
        service.control(R"({"op": "casino-reset"})");
        // The balance read again, through the other room and back: the gold
        // room then starts afresh and waits for its own reply, so a reply
        // still on its way cannot land in the middle of the next spin (two
        // cases in a row that end at the starting balance hid it).
        openRoom(true);
        openRoom(false);
        ASSERT_TRUE(pumpUntil([&] { return jsonNumberOr(casino().info, "gold", 0) == 50000; })) << c.kind;
        queueOutcomes({c.kind});
        const CasinoSeen seen = spinAndPlay();
        CasinoState& cs = casino();
        EXPECT_FALSE(cs.busy) << c.kind;
        EXPECT_EQ(cs.message, c.message) << c.kind;
        EXPECT_DOUBLE_EQ(jsonNumberOr(cs.info, "gold", 0), c.gold) << c.kind;
        EXPECT_EQ(cs.hitCells.size(), c.hitCells) << c.kind;
        // The combo count is written only for two or more lines; the badge's time says whether it shows.
        if (c.lineCount > 0) {
            EXPECT_EQ(cs.lineCount, c.lineCount) << c.kind;
        }
        EXPECT_EQ(cs.lineCycleAt > 0, c.lineCount > 0) << c.kind;
        EXPECT_EQ(cs.countUp, c.hitCells > 0) << c.kind;
        if (c.level >= 0) {
            EXPECT_EQ(cs.fx.level, c.level) << c.kind;
            EXPECT_DOUBLE_EQ(cs.countUpTarget, jsonNumberOr(cs.lastResult, "payout", -1)) << c.kind;
        }
        EXPECT_EQ(seen.bigWinTier, c.bigWin) << c.kind;
        EXPECT_TRUE(cs.bigWinTier.empty()) << c.kind;
        EXPECT_TRUE(cs.fx.confettiTier.empty()) << c.kind;
        EXPECT_EQ(seen.featureBanner, c.feature) << c.kind;
        EXPECT_EQ(seen.multBanner, c.feature) << c.kind;
        EXPECT_TRUE(cs.lockedCells.empty()) << c.kind;
        for (int r = 0; r < 3; ++r) EXPECT_FALSE(cs.reels[r].spinning) << c.kind;
    }
}

TEST_F(CasinoSpinPlayTest, BonusFeatureLocksItsSymbolAndWilds) {
    openRoom(false);
    queueOutcomes({"feature"});
    const CasinoSeen seen = spinAndPlay();
    EXPECT_EQ(seen.featureSymbol, "s3");
    EXPECT_EQ(seen.multText, "10");
    // Frame by frame: the feature symbol and the wilds stay locked.
    ASSERT_EQ(seen.lockSets.size(), 3u);
    EXPECT_EQ(seen.lockSets[0], (std::vector<int>{0}));
    EXPECT_EQ(seen.lockSets[1], (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(seen.lockSets[2], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(seen.confetti, 26u);
    EXPECT_EQ(casino().grid, (std::vector<std::string>{"s3", "s3", "s3", "s3", "W", "s3", "s3", "s6", "s3"}));
    EXPECT_TRUE(casino().fx.celebrate == false) << "the automatic-spin step ends the celebration";
}

TEST_F(CasinoSpinPlayTest, BigWinWaitsForAClickOrItsHold) {
    openRoom(false);
    queueOutcomes({"mega", "big"});
    CasinoSeen seen = spinAndPlay("spin", 1.0 / 30.0);
    EXPECT_EQ(seen.bigWinTier, "mega");
    EXPECT_EQ(seen.confetti, 26u + 16u);
    ASSERT_GE(seen.holdFrom, 0);
    EXPECT_NEAR(seen.holdFrom - seen.bannerFrom, 3.2, 0.1) << "the mega banner counts for 3.2 s";
    EXPECT_NEAR(seen.holdUntil - seen.holdFrom, 3.5, 0.1) << "no automatic spins: a long hold";

    // A click on the waiting banner ends the wait at once.
    game->casinoAction("spin", "");
    ASSERT_TRUE(pumpUntil([&] { return casino().bigWinHold; }));
    game->casinoAction("bw", "");
    EXPECT_FALSE(casino().bigWinHold);
    EXPECT_TRUE(casino().bigWinTier.empty());
    stepUndrawn();
    EXPECT_TRUE(idle());
}

TEST_F(CasinoSpinPlayTest, AutomaticSpinsAndTheirStops) {
    openRoom(false);
    game->casinoAction("turbo", "");
    queueOutcomes(std::vector<std::string>(12, "lose"));
    // "auto" from 0 plays ten spins.
    game->casinoAction("auto", "");
    EXPECT_EQ(casino().autoSpins, 10);
    ASSERT_TRUE(pumpUntil([&] { return casino().autoSpins == 0 && idle() && !casino().awaitingSpin; }, 4000, 0.05));
    EXPECT_EQ(callsOf("casinoSlotSpin").size(), 10u);
    EXPECT_DOUBLE_EQ(jsonNumberOr(casino().info, "gold", 0), 40000);

    // "auto" with three left stops after the current spin.
    service.control(R"({"op": "casino-reset"})");
    openRoom(false);
    queueOutcomes(std::vector<std::string>(12, "lose"));
    game->casinoAction("auto", "");
    // The eighth spin is running (from its request to the end of its steps).
    // Its reply alone may come and go within one frame on a fast machine, so
    // the wait is for the running spin, not for the reply in flight.
    ASSERT_TRUE(pumpUntil([&] { return casino().autoSpins == 3 && casino().busy; }, 4000, 0.05));
    game->casinoAction("auto", "");
    EXPECT_EQ(casino().autoSpins, 0);
    ASSERT_TRUE(pumpUntil([&] { return idle() && !casino().awaitingSpin; }, 4000, 0.05));
    EXPECT_EQ(callsOf("casinoSlotSpin").size(), 8u) << "seven spins, then the one running";

    // A big win stops automatic play after a short hold.
    service.control(R"({"op": "casino-reset"})");
    openRoom(false);
    queueOutcomes({"lose", "big", "lose", "lose"});
    game->casinoAction("turbo", "");  // back to normal speed
    const CasinoSeen seen = spinAndPlay("auto", 1.0 / 30.0);
    EXPECT_EQ(seen.bigWinTier, "big");
    EXPECT_NEAR(seen.holdUntil - seen.holdFrom, 1.4, 0.1) << "automatic spins left: a short hold";
    ASSERT_TRUE(pumpUntil([&] { return casino().autoSpins == 0 && idle() && !casino().awaitingSpin; }, 4000));
    EXPECT_EQ(callsOf("casinoSlotSpin").size(), 2u);
}

TEST_F(CasinoSpinPlayTest, LinesLightTheirCellsAfterTheWin) {
    openRoom(false);
    queueOutcomes({"lines"});
    spinAndPlay();
    // Rows 0 and 1 pay, and the diagonal: reel 0 shows cells 0, 3, 6 and
    // reel 1 cells 1, 4 (the wild) and 7.
    const std::string reel0 = inner("s0");
    ASSERT_NE(reel0, "<missing>");
    EXPECT_EQ(reel0.find("<div class=\"cell hit\" style=\"top:0.00dp;\"><div class=\"bg\"/>"
                         "<img src=\"web/casino-pet5.png\"/></div>"),
              0u)
        << reel0;
    EXPECT_NE(reel0.find("<div class=\"cell hit\" style=\"top:32.70dp;\">"), std::string::npos) << reel0;
    EXPECT_NE(reel0.find("<div class=\"cell\" style=\"top:65.40dp;\">"), std::string::npos) << reel0;
    const std::string reel1 = inner("s1");
    EXPECT_NE(reel1.find("<div class=\"cell wild hit\" style=\"top:32.70dp;\"><div class=\"bg\"/></div>"),
              std::string::npos)
        << reel1;
    // A cell both held and paying shows the win.
    game->casinoReelRml(0, {"s5", "s5", "s6"}, {0, 6}, true);
    const std::string both = inner("s0");
    EXPECT_EQ(both.find("<div class=\"cell hit\" style=\"top:0.00dp;\">"), 0u) << both;
    EXPECT_NE(both.find("<div class=\"cell lock\" style=\"top:65.40dp;\">"), std::string::npos) << both;
}

}  // namespace
}  // namespace qz::test
