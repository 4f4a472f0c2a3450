// Weapon and wing bundle frames, the wing placement lookups and the
// appearance code helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "tests/game/GameFixture.h"
#include "world/scene/AppearanceCodes.h"
#include "world/scene/Bundles.h"
#include "world/WorldState.h"
#include "world/World.h"

namespace qz::test {
namespace {

// Checks how weapon and wing pictures are found: from codes to bundle URLs, offsets and tints, and
// from there to sprites in the game's image cache. The first two groups call pure functions with
// tables of codes. The WingFrames fixture fills game->images by hand under the URLs that wingUrl
// builds, so the expected address, including this fixed query text, has to match the code's own
// character for character. Each draw picks the frame from gameTime, falls back to an older ready
// one, and remembers what it showed in world->lastBundleFrame under the caller's key.
const std::string kWingSuffix =
    ".png?wingRenderer=legacy&av=25&pasteShiftX=80&pasteShiftY=124&frameWidth=360&frameHeight=380&midX=178"
    "&footY=275";

// The frame number is written without leading zeros, unlike the four-digit names used for weapons.
std::string wingUrl(const std::string& code, int facing, int frame) {
    return "/weapon-bundles/" + code + "/idle/" + std::to_string(facing) + "/" + std::to_string(frame) + kWingSuffix;
}

// ---- pure lookups -----------------------------------------------------------

struct UrlCase {
    const char* bodyFrame;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.bodyFrame << '"'; }

class WeaponFrameUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WeaponFrameUrl, FollowsTheBodyFrame) {
    MotionSet body;
    // The URL expects midX=100: the fraction is cut off, not rounded to 101.
    body.midX = 100.9f;
    body.footY = 150.0f;
    EXPECT_EQ(weaponBundleFrameUrl(body, "2070470000511", "walk", 3, GetParam().bodyFrame), GetParam().expected);
}

// The weapon frame is the body frame's file name without folder, extension and query, in that
// order of shapes: a full path, a name with a query, a path without an extension. An empty body
// frame still gives a URL, with nothing where the number would be.
INSTANTIATE_TEST_SUITE_P(
    Paths, WeaponFrameUrl,
    ::testing::Values(UrlCase{"/body/2050070000101/walk/3/0007.png",
                              "/weapon-bundles/2070470000511/walk/3/0007.png?weaponRenderer=4&weaponFrame=0007"
                              "&frameWidth=200&frameHeight=200&midX=100&footY=150&av=13"},
                      UrlCase{"0012.png?v=2", "/weapon-bundles/2070470000511/walk/3/0012.png?weaponRenderer=4"
                                              "&weaponFrame=0012&frameWidth=200&frameHeight=200&midX=100&footY=150"
                                              "&av=13"},
                      UrlCase{"/a/b/0003", "/weapon-bundles/2070470000511/walk/3/0003.png?weaponRenderer=4"
                                           "&weaponFrame=0003&frameWidth=200&frameHeight=200&midX=100&footY=150"
                                           "&av=13"},
                      UrlCase{"", "/weapon-bundles/2070470000511/walk/3/.png?weaponRenderer=4&weaponFrame="
                                  "&frameWidth=200&frameHeight=200&midX=100&footY=150&av=13"}));

TEST(BundleLookups, DefaultBodiesWeaponScalesAndGlows) {
    struct BodyCase {
        int classId, sex;
        std::int64_t code;
    };
    // Sex 1 has its own family of codes. Sex 2 falls into the same family as 0, and the classes 0
    // and 7 have no body, which reads as 0.
    for (const BodyCase& c : {BodyCase{2, 1, 2050080000106}, BodyCase{7, 0, 0}, BodyCase{1, 0, 2050070000101},
                              BodyCase{6, 0, 2050070000104}, BodyCase{3, 2, 2050070000102}, BodyCase{0, 1, 0}})
        EXPECT_EQ(defaultBodyResCode(c.classId, c.sex), c.code) << c.classId << "/" << c.sex;

    struct ScaleCase {
        const char *code, *motion;
        float scale;
    };
    // The listed weapons shrink to 0.6 while idle or walking and return to full size for attacks
    // and skills. An unlisted or empty code gives 1.
    for (const ScaleCase& c : {ScaleCase{"2070470000611", "idle", 0.6f}, ScaleCase{"2070470000611", "attack", 1.0f},
                               ScaleCase{"2070470000521", "walk", 0.6f}, ScaleCase{"2070470000621", "skill", 1.0f},
                               ScaleCase{"2070470000999", "idle", 1.0f}, ScaleCase{"", "", 1.0f}})
    {
        EXPECT_FLOAT_EQ(weaponMotionScale(c.code, c.motion), c.scale) << c.code << " " << c.motion;
        // The glow of the weapon follows its scale.
        EXPECT_FLOAT_EQ(weaponGlowStrength(c.code, c.motion), c.scale) << c.code << " " << c.motion;
    }
}

// The function adds to what dx and dy already hold, so a caller must set them first. The first
// case starts from (1, 1) to show it: (1, 1) + (1, -8) = (2, -7).
TEST(BundleLookups, WingPasteOffsetsAddUp) {
    float dx = 1.0f, dy = 1.0f;
    wingPasteOffset(2050070000002, 1, false, dx, dy);  // (1, -8)
    EXPECT_FLOAT_EQ(dx, 2.0f);
    EXPECT_FLOAT_EQ(dy, -7.0f);
    dx = dy = 0.0f;
    // Direction 10 is reduced to facing 2. Walking adds a second offset: -3 + 14 = 11 and -2 - 1 =
    // -3.
    wingPasteOffset(2050070000001, 10, true, dx, dy);  // facing 2: (-3, -2) + walking (14, -1)
    EXPECT_FLOAT_EQ(dx, 11.0f);
    EXPECT_FLOAT_EQ(dy, -3.0f);
    dx = dy = 0.0f;
    // The walking flag is set, but this body has no walking entry, so the first offset stands
    // alone.
    wingPasteOffset(2060100200171, 7, true, dx, dy);  // only in the first table
    EXPECT_FLOAT_EQ(dx, -3.0f);
    EXPECT_FLOAT_EQ(dy, 0.0f);
    dx = dy = 5.0f;
    // An unknown body adds nothing, and the 5s stay.
    wingPasteOffset(123, 0, true, dx, dy);
    EXPECT_FLOAT_EQ(dx, 5.0f);
    EXPECT_FLOAT_EQ(dy, 5.0f);
}

// Facings 5, 6 and 7 use the sheets of 3, 2 and 1.
TEST(BundleLookups, DualFacingFoldsTheMirroredSide) {
    const int expected[] = {0, 1, 2, 3, 4, 3, 2, 1};
    // Runs to 15 to cover directions past one full turn: 13 wraps to 5 and then folds to 3.
    for (unsigned f = 0; f < 16; ++f) EXPECT_EQ(dualFacing(f), expected[f % 8]) << f;
}

// ---- appearance codes ---------------------------------------------------------

struct SplitCase {
    const char* code;
    bool splits;
    const char* first;
    const char* second;
    bool tinted;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.code << '"'; }

class WingSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WingSplit, CompositeCodesSplitIntoTwoSheets) {
    const SplitCase& c = GetParam();
    // Recognisable start values: a code that does not split must leave both outputs untouched.
    std::string first = "unchanged", second = "unchanged";
    EXPECT_EQ(wingBundleNames(c.code, first, second), c.splits);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    // The two lookups must agree: a code splits exactly when a row exists for it.
    const WingCombo* row = findWingCombo(c.code);
    EXPECT_EQ(row != nullptr, c.splits);
    if (row) {
        EXPECT_EQ(row->tinted, c.tinted);
    }
}

// The last three digits pass on to both halves: 2070390099123 gives 2070390003 and 2070390002,
// each followed by 123. A code without those digits does not split, nor does one from an unlisted
// family. The 97 row uses one sheet for both halves and sets itself apart by its tint.
INSTANTIATE_TEST_SUITE_P(
    Codes, WingSplit,
    ::testing::Values(SplitCase{"2070390099123", true, "2070390003123", "2070390002123", false},
                      SplitCase{"2070390098001", true, "2070390004001", "2070390001001", false},
                      SplitCase{"2070390097005", true, "2070390001005", "2070390001005", true},
                      SplitCase{"2070390099", false, "unchanged", "unchanged", false},
                      SplitCase{"2070390096123", false, "unchanged", "unchanged", false},
                      SplitCase{"", false, "unchanged", "unchanged", false}));

TEST(AppearanceCodes, DarkTintAndSeams) {
    const WingCombo* dark = findWingCombo("2070390097005");
    // Stops the test here, since the next lines read through the pointer.
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->tint[0], 34);
    EXPECT_EQ(dark->tint[1], 30);
    EXPECT_EQ(dark->tint[2], 40);
    EXPECT_EQ(dark->tint[3], 255);
    // The ending 777 occurs in no other case; the row is found from the digits before it.
    const WingCombo* wide = findWingCombo("2070390098777");
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->seams[0][4], 177.0f);
    EXPECT_FLOAT_EQ(wide->seams[1][1], 166.0f);
    EXPECT_FLOAT_EQ(wide->seams[0][2], 0.0f);
}

TEST(AppearanceCodes, FacingIndexKeepsTheLowBits) {
    // The largest unsigned value is what -1 becomes when converted, so a step below 0 lands on
    // facing 7.
    for (const auto& [direction, facing] :
         std::initializer_list<std::pair<unsigned, int>>{{9u, 1}, {0u, 0}, {7u, 7}, {8u, 0}, {0xFFFFFFFFu, 7}})
        EXPECT_EQ(facingIndex(direction), facing) << direction;
}

TEST(AppearanceCodes, SoftRegionWeightRampsAcrossEachBorder) {
    // Red above 0.5 (r - 0.5 >= 0) and green below 0.5 (-g + 0.5 >= 0).
    const double planes[2][4] = {{1, 0, 0, -0.5}, {0, -1, 0, 0.5}};
    struct WeightCase {
        double r, g, expected;
    };
    // Each plane gives a weight that rises from 0 at 0.02 outside to 1 at 0.02 inside, and the
    // weights are multiplied. On one border that is 0.5, on both 0.5 * 0.5 = 0.25, and at 0.01
    // inside (0.01 + 0.02) / 0.04 = 0.75.
    for (const WeightCase& c : {WeightCase{0.9, 0.1, 1.0},   // well inside both
                                WeightCase{0.5, 0.1, 0.5},   // exactly on the first plane
                                WeightCase{0.5, 0.5, 0.25},  // on both
                                WeightCase{0.47, 0.1, 0.0},  // beyond 0.02 outside
                                WeightCase{0.51, 0.1, 0.75}, WeightCase{0.1, 0.9, 0.0}})
        EXPECT_NEAR(softRegionWeight(planes, 2, c.r, c.g, 0.0), c.expected, 1e-9) << c.r << "," << c.g;
    // No planes means no restriction, so the weight is 1. A null pointer counts the same, even
    // with a count of 3.
    EXPECT_EQ(softRegionWeight(planes, 0, 0.0, 0.0, 0.0), 1.0);
    EXPECT_EQ(softRegionWeight(nullptr, 3, 0.0, 0.0, 0.0), 1.0);
}

// ---- wing frames through the image cache --------------------------------------

class WingFrames : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // Marks frames ready, each with a sprite width of frame + 1.
    void ready(const std::string& code, int facing, int from, int to) {
        // Wing frames have even numbers, so 0 to 86 is 44 pictures.
        for (int f = from; f <= to; f += 2) {
            SpriteEntry& e = game->images[wingUrl(code, facing, f)];
            // State 2 is what the lookup accepts as ready; the entry itself is created by the
            // access above.
            e.state = 2;
            // The width identifies the frame: a sprite 31 wide is frame 30. No picture is loaded.
            e.sprite.width = f + 1;
        }
    }
};

TEST_F(WingFrames, CurrentFrameFollowsTheClock) {
    struct ClockCase {
        double clock;
        int frame;
    };
    ready("2070390050001", 4, 0, 86);
    // The expected frames fit 15 pictures a second over a loop of 44: at 3.0 s that is picture 45,
    // which wraps to 1 and so to frame 2; at 0.07 s it is picture 1, again frame 2.
    for (const ClockCase& c : {ClockCase{0.0, 0}, ClockCase{1.0, 30}, ClockCase{3.0, 2}, ClockCase{0.07, 2}}) {
        game->gameTime = c.clock;
        const Sprite* s = weaponBundleSprite(*game, "2070390050001", 4, 1);
        ASSERT_NE(s, nullptr) << c.clock;
        EXPECT_EQ(s->width, c.frame + 1) << c.clock;
    }
}

TEST_F(WingFrames, ANotYetLoadedFrameFallsBackToTheNewestReadyOne) {
    // Ready up to 28, one step short of the frame the clock asks for.
    ready("2070390050001", 0, 0, 28);
    game->gameTime = 1.0;  // frame 30
    const Sprite* s = weaponBundleSprite(*game, "2070390050001", 0, 42);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 29);
    // The frame really shown is remembered, not the one wanted, under the key 42 given to the
    // draw.
    EXPECT_EQ(game->world->lastBundleFrame[42], wingUrl("2070390050001", 0, 28));
    // Every frame was asked for from the first draw on.
    for (int f = 30; f <= 86; f += 2) EXPECT_EQ(game->images[wingUrl("2070390050001", 0, f)].state, 1) << f;
}

TEST_F(WingFrames, FallbackWrapsBelowFrameZero) {
    // Just the last frame of the loop is ready. From 2 the search goes down to 0 and has to
    // continue at 86 to find it.
    ready("2070390050001", 1, 86, 86);
    game->gameTime = 3.0;  // frame 2
    const Sprite* s = weaponBundleSprite(*game, "2070390050001", 1, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 87);
}

TEST_F(WingFrames, NothingReadyUsesTheFrameLastShownForTheKey) {
    // An address the wing would never ask for, so it can come back only through the remembered
    // URL. The reference is used again after a draw that adds entries, so the cache must keep
    // references valid when it grows.
    SpriteEntry& remembered = game->images["/elsewhere/wing.png"];
    remembered.state = 2;
    remembered.sprite.width = 99;
    game->world->lastBundleFrame[7] = "/elsewhere/wing.png";
    game->gameTime = 1.0;
    const Sprite* s = weaponBundleSprite(*game, "2070390050002", 0, 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 99);
    // A remembered URL alone is not enough: its entry must still be ready when it is used.
    remembered.state = 0;  // flushed meanwhile
    EXPECT_EQ(weaponBundleSprite(*game, "2070390050002", 0, 7), nullptr);
    EXPECT_EQ(weaponBundleSprite(*game, "2070390050002", 0, 8), nullptr) << "an unknown key has nothing to show";
}

TEST_F(WingFrames, CompositeWingUsesTheDualFacingForBothHalves) {
    ready("2070390003123", 2, 0, 86);
    ready("2070390002123", 2, 0, 86);
    game->gameTime = 0.0;
    float dx = 9.0f, dy = 9.0f;
    const Sprite* second = nullptr;
    // Facing 6 folds to 2 for both sheets, which is why only facing 2 was made ready. The offsets
    // start at 9 to show that they are set here and not added to.
    const Sprite* main = battleWingSprites(*game, "2070390099123", 6, 100, dx, dy, 1, 0, &second);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(main, &game->images[wingUrl("2070390003123", 2, 0)].sprite);
    EXPECT_EQ(second, &game->images[wingUrl("2070390002123", 2, 0)].sprite);
    // Each half remembers its frame under the caller's key with a different high bit flipped, 60
    // or 61, so the two don't overwrite one another and small keys don't collide with them.
    EXPECT_EQ(game->world->lastBundleFrame[100ULL ^ (1ULL << 60)], wingUrl("2070390003123", 2, 0));
    EXPECT_EQ(game->world->lastBundleFrame[100ULL ^ (1ULL << 61)], wingUrl("2070390002123", 2, 0));
    // The anchors of class 1's default body 2050070000101, facing 6.
    EXPECT_FLOAT_EQ(dx, -2.0f);
    EXPECT_FLOAT_EQ(dy, -11.0f);
}

TEST_F(WingFrames, PlainAndEmptyWings) {
    // A plain wing takes the low bits of the direction, 13 to 5, and is not folded to 3 as a
    // composite one would be.
    ready("2070390050009", 5, 0, 86);
    float dx = 0.0f, dy = 0.0f;
    // Starts as a real pointer so that the check below proves it is reset to null.
    const Sprite* second = &game->images["x"].sprite;
    const Sprite* main = battleWingSprites(*game, "2070390050009", 13, 3, dx, dy, 2, 1, &second);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(game->world->lastBundleFrame[3ULL ^ (1ULL << 60)], wingUrl("2070390050009", 5, 0));
    dx = dy = 4.0f;
    // An empty code gives no sprite but still zeroes the offsets, so a caller never sees the old
    // 4s. The pointer for the second sheet may be null.
    EXPECT_EQ(battleWingSprites(*game, "", 0, 3, dx, dy, 1, 0, nullptr), nullptr);
    EXPECT_FLOAT_EQ(dx, 0.0f);
    EXPECT_FLOAT_EQ(dy, 0.0f);
}

}  // namespace
}  // namespace qz::test
