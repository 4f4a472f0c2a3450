// The fairy magic tables: which skills are fairy magics, the sheets of each
// magic, kind and variant, the impact leads, the step time of a cast, the
// held cast pose and the cast anchor.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/BattlePlayback.h"
#include "battle/BattleState.h"
#include "battle/playback/FairyMagic.h"

namespace qz::test {
namespace {

// The cases sit on the range edges: 9104 to 9112 is magic 0, 9113 to 9121 magic 1, 9122 to 9130
// magic 2, 9131 to 9140 magic 3 and 9141 to 9150 magic 4. The ids 9101 to 9103 stand apart, one
// for each of the first three magics.
TEST(FairyTables, SkillIdsMapToTheirMagic) {
    const struct {
        std::int64_t skill;
        int magic;
    } cases[] = {{9101, 0}, {9104, 0}, {9105, 0}, {9112, 0}, {9102, 1}, {9113, 1}, {9120, 1}, {9121, 1},
                 {9103, 2}, {9122, 2}, {9130, 2}, {9131, 3}, {9135, 3}, {9140, 3}, {9141, 4}, {9150, 4},
                 {9151, -1}, {9100, -1}, {0, -1}, {-9105, -1}};
    for (const auto& c : cases) EXPECT_EQ(elfMagicIndex(c.skill), c.magic) << c.skill;
}

// Kind 0 is the burst, 1 the bolt, 2 the plain impact and 3 the debuffed one. The last two digits
// of a sheet are kind and variant, as in 7713. All zeros means there is no such sheet, which also
// answers a magic or variant out of range.
TEST(FairyTables, SheetsHaveTheirIdsFramesAndSizes) {
    const struct {
        int magic, kind, variant;
        ElfSheet sheet;
    } cases[] = {
        {0, 0, 0, {0, 0, 0, 0}},          {0, 1, 0, {7710, 16, 240, 112}}, {0, 1, 3, {7713, 16, 280, 128}},
        {0, 2, 1, {7721, 32, 320, 400}},  {0, 2, 2, {7722, 52, 320, 400}}, {0, 3, 0, {0, 0, 0, 0}},
        {1, 2, 3, {7823, 64, 320, 400}},  {2, 1, 0, {0, 0, 0, 0}},         {2, 2, 2, {7922, 60, 320, 400}},
        {3, 3, 0, {8030, 48, 320, 400}},  {3, 3, 2, {8032, 64, 320, 400}}, {4, 0, 1, {8101, 28, 320, 400}},
        {4, 0, 2, {8102, 36, 320, 400}},  {4, 1, 0, {8110, 20, 280, 128}}, {4, 3, 3, {8133, 72, 320, 400}},
        {5, 2, 0, {0, 0, 0, 0}},          {-1, 2, 0, {0, 0, 0, 0}},        {0, 2, 4, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const ElfSheet s = elfSheet(c.magic, c.kind, c.variant);
        EXPECT_EQ(s.sheet, c.sheet.sheet) << c.magic << "/" << c.kind << "/" << c.variant;
        EXPECT_EQ(s.frames, c.sheet.frames) << c.magic << "/" << c.kind << "/" << c.variant;
        EXPECT_EQ(s.width, c.sheet.width) << c.magic << "/" << c.kind << "/" << c.variant;
        EXPECT_EQ(s.height, c.sheet.height) << c.magic << "/" << c.kind << "/" << c.variant;
    }
}

// A lead is how many flight frames before arrival an impact starts. Magic 2 has no flight and so
// no lead, and an unknown magic gives 0 as well.
TEST(FairyTables, ImpactLeads) {
    const struct {
        int kind, magic;
        bool awakened;
        int lead;
    } cases[] = {{2, 0, false, 5}, {2, 0, true, 18}, {3, 0, true, 18}, {2, 1, true, 8}, {2, 2, true, 0},
                 {2, 3, false, 5}, {2, 3, true, 10}, {3, 3, false, 12}, {3, 3, true, 16}, {3, 4, true, 20},
                 {2, 7, true, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(elfImpactLead(c.kind, c.magic, c.awakened), c.lead) << c.kind << "/" << c.magic << "/" << c.awakened;
}

TEST(FairyTables, CastStepTime) {
    ElfShot plain;
    plain.magic = 0;
    EXPECT_NEAR(elfShotTotal(plain), 0.841, 1e-9);  // the defaults: 0.52 + 0.301 + 0.02
    ElfShot single;
    single.magic = 2;
    single.flight = 0.0;
    // A single magic counts impact frames instead of a flight: 12 * 0.036 + 0.301 = 0.733 s, or
    // with 16 frames when awakened 0.877 s.
    EXPECT_NEAR(elfShotTotal(single), 12 * 0.036 + 0.301, 1e-9);
    single.awakened = 1;
    EXPECT_NEAR(elfShotTotal(single), 16 * 0.036 + 0.301, 1e-9);
}

// The pose runs one frame per T up to frame 6, waits there until castHold has passed, then goes on
// from 7. At 0.53 s that is 7 + floor(0.03 / 0.028) = 8. A negative time gives frame 0, and the
// last frame is the ceiling, so a six frame pose stops at 5.
TEST(FairyTables, HeldCastPose) {
    BattleActorState st;
    st.castHold = 0.5;
    const double T = 0.028;
    const struct {
        double elapsed;
        int frames, frame;
    } cases[] = {{-0.01, 20, 0}, {0.0, 20, 0}, {0.03, 20, 1}, {0.15, 20, 5}, {0.17, 20, 6}, {0.4, 20, 6},
                 {0.4999985, 20, 6}, {0.5, 20, 7}, {0.53, 20, 8}, {5.0, 20, 19}, {0.17, 6, 5}};
    for (const auto& c : cases) EXPECT_EQ(elfCastFrame(st, c.elapsed, T, c.frames), c.frame) << c.elapsed;
}

// Facings repeat after eight: 8 acts like 0, 13 like 5 and -1 like 7. The first half, 0 to 3,
// shares one anchor and 4 to 7 the other.
TEST(FairyTables, CastAnchorByFacing) {
    const struct {
        int facing;
        float x, y;
    } cases[] = {{0, 137, 85}, {3, 137, 85}, {4, 69, 74}, {7, 69, 74}, {8, 137, 85}, {13, 69, 74}, {-1, 69, 74}};
    for (const auto& c : cases) {
        float x = 0, y = 0;
        facingVector(c.facing, x, y);
        EXPECT_EQ(x, c.x) << c.facing;
        EXPECT_EQ(y, c.y) << c.facing;
    }
}

}  // namespace
}  // namespace qz::test
