// The reels' strips and their symbol cells, and the celebration a win sets up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "market/casino/CasinoLogic.h"
#include "util/Format.h"
#include "tests/market/casino/CasinoFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Checks what the reels are made of and what a win sets off. The reel tests open the gold room,
// load a symbol table through an info reply, call casinoSpinReels and then compare the reel
// records with the markup of elements s0 to s2. The celebration tests need no game: they hand
// casinoStartFx an effects record, a synth and a random generator, and read back the record it
// filled. Random values are checked by range, while counts, times and levels are exact.
class CasinoReelsTest : public CasinoGameTest {
protected:
    void SetUp() override {
        CasinoGameTest::SetUp();
        makeGame();
        game->openCasino(false);
    }
    // Sends no stakes, since these tests call the reel functions directly and never place a bet.
    void withSymbols(const json& symbols) {
        deliver("casinoSlotInfo", true, wrapped({{"gold", 100}, {"symbols", symbols}}));
    }
    int cellsIn(const std::string& id) {
        const std::string markup = inner(id);
        int n = 0;
        // The search text leaves out the closing quote, so cells with further classes, such as
        // "cell wild hit", are counted too.
        for (std::size_t at = markup.find("class=\"cell"); at != std::string::npos; at = markup.find("class=\"cell", at + 1))
            ++n;
        return n;
    }
};

TEST_F(CasinoReelsTest, CellMarkup) {
    withSymbols(symbolTable());
    struct Case {
        const char* key;
        bool hit, locked;
        const char* markup;
    };
    // A numeric icon code is the icon of that resource.
    const std::string fromCode =
        "<div class=\"cell\" style=\"top:0.00dp;\"><div class=\"bg\"></div><img src=\"/icon/item/ITEM_000123.png\"/></div>";
    // The position 65.4 is two cells of 32.7 dp. A hit outranks a lock when both are set. W and J
    // are wild and get no picture, although W's wild field is 0 and J has an icon address.
    // Addresses are escaped for the attribute, and a key missing from the table gives an empty
    // cell.
    const Case cases[] = {
        {"s1", false, false,
         "<div class=\"cell\" style=\"top:65.40dp;\"><div class=\"bg\"></div><img src=\"web/casino/s1.png\"/></div>"},
        {"s1", true, true,
         "<div class=\"cell hit\" style=\"top:65.40dp;\"><div class=\"bg\"></div><img src=\"web/casino/s1.png\"/></div>"},
        {"s1", false, true,
         "<div class=\"cell lock\" style=\"top:65.40dp;\"><div class=\"bg\"></div><img src=\"web/casino/s1.png\"/></div>"},
        {"W", true, false, "<div class=\"cell wild hit\" style=\"top:65.40dp;\"><div class=\"bg\"></div></div>"},
        {"J", false, true, "<div class=\"cell wild lock\" style=\"top:65.40dp;\"><div class=\"bg\"></div></div>"},
        {"s3", false, false,
         "<div class=\"cell\" style=\"top:65.40dp;\"><div class=\"bg\"></div><img "
         "src=\"web/casino/a&quot;b&lt;c.png\"/></div>"},
        {"zz", false, false, "<div class=\"cell\" style=\"top:65.40dp;\"><div class=\"bg\"></div></div>"},
    };
    for (const Case& c : cases) EXPECT_EQ(game->casinoCellRml(c.key, 65.4f, c.hit, c.locked), c.markup) << c.key;
    // The entry for s2 has an empty address, so its numeric code supplies the picture.
    EXPECT_EQ(game->casinoCellRml("s2", 0.0f, false, false), fromCode);
}

// Each reel gets a longer strip than the one to its left and turns longer, so they stop from left
// to right. The strip is filler followed by the three target cells.
TEST_F(CasinoReelsTest, StripsOfASpin) {
    withSymbols(symbolTable());
    const std::vector<std::string> target = {"s1", "s2", "s3", "s7", "W", "s1", "s2", "s3", "s7"};
    struct Case {
        bool turbo;
        int lengths[3];
        double durations[3];
    };
    for (const Case& c : {Case{false, {19, 25, 31}, {0.9, 1.23, 1.56}}, Case{true, {11, 14, 17}, {0.38, 0.5, 0.62}}}) {
        // The action flips the switch rather than setting it, so it is sent only when the state
        // differs.
        if (c.turbo != casino().turbo) game->casinoAction("turbo", "");
        const double wait = game->casinoSpinReels(target, {});
        // The wait covers the last reel to stop: 1.56 + 0.02 = 1.58 s, or 0.64 s in turbo.
        EXPECT_NEAR(wait, c.durations[2] + 0.02, 1e-9);
        EXPECT_EQ(casino().grid, target);
        for (int r = 0; r < 3; ++r) {
            const CasinoReel& reel = casino().reels[r];
            ASSERT_EQ(static_cast<int>(reel.strip.size()), c.lengths[r]) << r;
            EXPECT_TRUE(reel.spinning);
            EXPECT_NEAR(reel.duration, c.durations[r], 1e-9);
            EXPECT_DOUBLE_EQ(reel.startedAt, game->gameTime);
            EXPECT_DOUBLE_EQ(reel.landedAt, -1.0);
            // The strip travels until only its last three cells are in view: 19 cells give 16 x
            // 32.7 = 523.2 dp.
            EXPECT_FLOAT_EQ(reel.travel, static_cast<float>(c.lengths[r] - 3) * 32.7f);
            // The last three are the reel's column, top to bottom.
            const std::size_t n = reel.strip.size();
            // The grid is stored row by row, so a reel's column is at r, r + 3 and r + 6.
            EXPECT_EQ(reel.strip[n - 3], target[static_cast<std::size_t>(r)]);
            EXPECT_EQ(reel.strip[n - 2], target[static_cast<std::size_t>(r + 3)]);
            EXPECT_EQ(reel.strip[n - 1], target[static_cast<std::size_t>(r + 6)]);
            EXPECT_EQ(cellsIn("s" + std::to_string(r)), c.lengths[r]);
        }
    }
}

// None of the three entries has a usable key: one lacks it, one is empty and one is not an object.
// The filler then falls back to "s1", while the target symbols are still used as given.
TEST_F(CasinoReelsTest, ATableWithoutKeysFillsWithTheFirstSymbol) {
    withSymbols(json::array({{{"name", "sem chave"}}, {{"key", ""}}, 7}));
    game->casinoSpinReels({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, {});
    const std::vector<std::string>& strip = casino().reels[2].strip;
    for (std::size_t i = 0; i + 3 < strip.size(); ++i) EXPECT_EQ(strip[i], "s1") << i;
    EXPECT_EQ(strip.back(), "i");
}

TEST_F(CasinoReelsTest, AHeldReelStaysAndShowsItsSymbolsAtOnce) {
    withSymbols(symbolTable());
    const std::vector<std::string> target = {"s3", "s1", "s2", "s3", "s2", "s1", "s3", "W", "s2"};
    // Cells 0, 3 and 6 are the whole left column, so reel 0 stays still. Cell 4 is only the middle
    // of reel 1, which therefore still turns.
    const double wait = game->casinoSpinReels(target, {0, 3, 6, 4});
    EXPECT_FALSE(casino().reels[0].spinning);
    EXPECT_TRUE(casino().reels[1].spinning);
    EXPECT_NEAR(wait, 1.56 + 0.02, 1e-9);
    const std::string reel0 = inner("s0");
    EXPECT_EQ(cellsIn("s0"), 3);
    EXPECT_EQ(reel0.find("<div class=\"cell lock\" style=\"top:0.00dp;\">"), 0u) << reel0;
    EXPECT_NE(reel0.find("<div class=\"cell lock\" style=\"top:65.40dp;\">"), std::string::npos) << reel0;
    // Reel 1's held middle cell is marked in the strip's last three cells only.
    const std::string reel1 = inner("s1");
    // Reel 1 has 25 cells and its target starts at index 22, so the held middle cell is number 23,
    // at 23 x 32.7 = 752.1 dp.
    EXPECT_NE(reel1.find("class=\"cell lock\" style=\"top:" + formatFixed2(23 * 32.7f) + "dp;\""), std::string::npos)
        << reel1;
    EXPECT_EQ(reel1.find("cell lock\" style=\"top:0.00dp;"), std::string::npos);

    // All reels held: nothing turns and the wait is the smallest.
    EXPECT_NEAR(game->casinoSpinReels(target, {0, 1, 2, 3, 4, 5, 6, 7, 8}), 0.02, 1e-12);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(casino().reels[r].spinning);
}

// Redrawing a turning reel would swap its long strip for three cells in the middle of the turn, so
// only reels that stand still are drawn again.
TEST_F(CasinoReelsTest, RedrawSkipsTurningReels) {
    withSymbols(symbolTable());
    game->casinoSpinReels({"s1", "s1", "s1", "s2", "s2", "s2", "s3", "s3", "s3"}, {0, 3, 6});
    const std::string turning = inner("s1");
    game->casinoRedrawReels();
    EXPECT_EQ(inner("s1"), turning);
    EXPECT_EQ(cellsIn("s0"), 3);
}

// ---- the celebration of a win ----

struct CasinoFxRun {
    CasinoFx fx;
    CasinoSynth synth;
    // The fixed seed gives the generator the same sequence on every run.
    std::mt19937 rng{7};
};

// The glow level follows the multiplier and tier; the other level, for shake and sparks, also
// rises with two lines or a feature. In these cases coins are 8 + 4 x mult, capped at 40 (mult 12
// would give 56), stars are 10 + 8 x glow, and sparks are 42 x level. The glow lasts 2.2 + 0.9 x
// glow seconds.
TEST(CasinoCelebration, SizeFollowsTheWin) {
    struct Case {
        const char* name;
        double mult;
        const char* tier;
        int lines;
        bool feature;
        std::size_t coins, stars, sparks;
        int glow, level;
        double glowDuration;
        const char* label;
    };
    const Case cases[] = {
        {"small win", 0.5, "", 1, false, 10, 18, 0, 1, 0, 3.1, "won"},
        {"two lines", 2, "small", 2, false, 16, 18, 42, 1, 1, 3.1, "won"},
        {"mult 3 alone", 3, "", 1, false, 20, 26, 42, 2, 1, 4.0, "won"},
        {"big", 4, "big", 1, false, 24, 26, 84, 2, 2, 4.0, "big"},
        {"mega", 12, "mega", 1, false, 40, 34, 126, 3, 3, 4.9, "big"},
        {"feature, ordinary tier", 1, "small", 1, true, 12, 18, 126, 1, 3, 3.1, "won"},
    };
    for (const Case& c : cases) {
        CasinoFxRun run;
        casinoStartFx(run.fx, run.synth, run.rng, 50.0, c.mult, c.tier, c.lines, c.feature, false);
        const CasinoFx& fx = run.fx;
        EXPECT_EQ(fx.coins.size(), c.coins) << c.name;
        EXPECT_EQ(fx.stars.size(), c.stars) << c.name;
        EXPECT_EQ(fx.sparks.size(), c.sparks) << c.name;
        EXPECT_EQ(fx.glowLevel, c.glow) << c.name;
        EXPECT_EQ(fx.level, c.level) << c.name;
        EXPECT_NEAR(fx.glowDuration, c.glowDuration, 1e-9) << c.name;
        EXPECT_EQ(fx.label, c.label) << c.name;
        EXPECT_EQ(fx.bulbs.size(), 36u) << c.name;
        EXPECT_DOUBLE_EQ(fx.flashAt, 50.0);
        EXPECT_DOUBLE_EQ(fx.coinsAt, 50.0);
        EXPECT_DOUBLE_EQ(fx.hopAt, 50.0);
        EXPECT_DOUBLE_EQ(fx.glowAt, 50.0);
        EXPECT_DOUBLE_EQ(fx.bannerUntil, 52.6);
        // At level 0 there is neither shake nor sparks, and their start times stay at -10, the
        // value for not running.
        EXPECT_DOUBLE_EQ(fx.shakeAt, c.level > 0 ? 50.0 : -10.0) << c.name;
        EXPECT_DOUBLE_EQ(fx.sparksAt, c.level > 0 ? 50.0 : -10.0) << c.name;
        EXPECT_FALSE(fx.celebrate);
        EXPECT_DOUBLE_EQ(fx.celebrateAt, -10.0);
        for (const CasinoStar& s : fx.stars) {
            // Stars sit on the frame's edge, so at least one coordinate is exactly 0 or 1.
            EXPECT_TRUE(s.u == 0.0f || s.u == 1.0f || s.v == 0.0f || s.v == 1.0f) << c.name << " off the frame";
            EXPECT_GE(s.size, 14.0f);
            EXPECT_LE(s.size, 14.0f + static_cast<float>(c.glow * 8 + 10));
            EXPECT_GE(s.delay, 0.0f);
            // The latest star starts 0.8 s before the glow ends: within 2.3 s for a glow of 3.1 s.
            EXPECT_LE(s.delay, static_cast<float>(c.glowDuration - 0.8) + 1e-5f);
        }
        for (std::size_t i = 0; i < fx.sparks.size(); ++i) {
            // Sparks come in groups of 14 that share a colour, and the six colours repeat: spark
            // 84 is in group 6 and has colour 0 again.
            EXPECT_EQ(fx.sparks[i].colour, static_cast<int>(i / 14) % 6);
            EXPECT_NEAR(std::hypot(fx.sparks[i].dx, fx.sparks[i].dy), 60.0, 1e-3);
        }
    }
}

// Nine bulbs belong to each side, with the corners at 0, 9, 18 and 27. The delays repeat every six
// bulbs in steps of 0.08 s: bulb 31 has 31 % 6 = 1, so 0.08. It is four bulbs up the left side, at
// y = 1 - 4/9 = 5/9.
TEST(CasinoCelebration, BulbsRunClockwiseAroundTheFrame) {
    CasinoFxRun run;
    casinoStartFx(run.fx, run.synth, run.rng, 0.0, 1, "", 1, false, true);
    const std::vector<CasinoBulb>& b = run.fx.bulbs;
    ASSERT_EQ(b.size(), 36u);
    const struct {
        int i;
        float x, y, delay;
        bool even;
    } expect[] = {{0, 0, 0, 0, true}, {9, 1, 0, 0.24f, false}, {18, 1, 1, 0, true}, {27, 0, 1, 0.24f, false},
                  {4, 4.0f / 9.0f, 0, 0.32f, true}, {31, 0, 5.0f / 9.0f, 0.08f, false}};
    for (const auto& e : expect) {
        EXPECT_NEAR(b[static_cast<std::size_t>(e.i)].x, e.x, 1e-5) << e.i;
        EXPECT_NEAR(b[static_cast<std::size_t>(e.i)].y, e.y, 1e-5) << e.i;
        EXPECT_NEAR(b[static_cast<std::size_t>(e.i)].delay, e.delay, 1e-6) << e.i;
        EXPECT_EQ(b[static_cast<std::size_t>(e.i)].even, e.even) << e.i;
    }
    EXPECT_TRUE(run.fx.celebrate);
    EXPECT_DOUBLE_EQ(run.fx.celebrateAt, 0.0);
}

// Negative, huge, infinite and NaN multipliers must be bounded before they become a count, because
// converting a double that does not fit an integer is undefined. The limits are those of a mega
// win, and a negative count turned unsigned would break them too.
TEST(CasinoCelebration, HostileMultipliersStayBounded) {
    for (const double mult : {-50.0, 1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
        CasinoFxRun run;
        casinoStartFx(run.fx, run.synth, run.rng, 1.0, mult, "", 1, false, false);
        EXPECT_LE(run.fx.coins.size(), 40u) << mult;
        EXPECT_LE(run.fx.stars.size(), 34u) << mult;
    }
}

}  // namespace
}  // namespace qz::test
