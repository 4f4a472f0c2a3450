// The frame-sequence effect tables and their lookups: sizes and order, the
// frame clock at its edges, hit and flight times, the skill-to-effect maps,
// the step's skill id and the anchor rows' shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/playback/SkillFxTables.h"

namespace qz::test {
namespace {

using nlohmann::json;

// The sizes pin the tables, so adding or removing a row means changing the count here as well.
TEST(SkillFxTables, SizesAndOrder) {
    EXPECT_EQ(kSkillFxInfo.size(), 90u);
    EXPECT_EQ(kSkillFxBySkill.size(), 837u);
    EXPECT_EQ(kScreenFxBySkill.size(), 100u);
    EXPECT_EQ(kCastFxBySkill.size(), 20u);
    EXPECT_EQ(kCritFxBySkill.size(), 10u);
    EXPECT_EQ(kBuffFxIds.size(), 23u);
    EXPECT_EQ(kRangedCastSkills.size(), 10u);
    EXPECT_EQ(kProjectileFx.size(), 11u);
    EXPECT_EQ(kSkillFxAnchors.size(), 433u);
    EXPECT_TRUE(std::is_sorted(kSkillFxInfo.begin(), kSkillFxInfo.end(),
                               [](const SkillFxInfo& a, const SkillFxInfo& b) { return a.effectId < b.effectId; }));
    // The braced list needs one common type, which these four tables share despite their different
    // lengths.
    for (auto table : {kSkillFxBySkill, kScreenFxBySkill, kCastFxBySkill, kCritFxBySkill}) {
        // Comparing with >= rejects duplicate skill ids as well as misplaced ones; is_sorted above
        // would let equal effect ids through.
        EXPECT_TRUE(std::adjacent_find(table.begin(), table.end(), [](const auto& a, const auto& b) {
                        return a.first >= b.first;
                    }) == table.end());
        // The lookups answer 0 for "no effect", so a stored 0 could not be told from a missing
        // row.
        for (const auto& [skill, effect] : table) EXPECT_NE(effect, 0) << skill;
    }
    for (const SkillFxInfo& row : kSkillFxInfo) {
        EXPECT_EQ(row.firstFrame, 1) << row.effectId;
        // Effect 424 alone starts late; its 50 ms are the 0.05 s delay that a queued heal carries.
        EXPECT_EQ(row.delayMs, row.effectId == 424 ? 50 : 0) << row.effectId;
    }
}

// Effect 10001 plays 12 frames in 0.65 s, about 0.054 s each: at 0.06 s, 1 + trunc(0.06 / 0.054) =
// 2. The end is exclusive, so 0.649 s still shows frame 12 and 0.65 s is over.
TEST(SkillFxTables, FrameClock) {
    struct Case {
        // Effect 999 has no table row and falls back to frames 3 to 15 over 0.56 s.
        int effect;
        // Speed divides the duration, which is then cut to whole milliseconds: 650 / 1.5 gives
        // 433, so 0.433 s is already the end. It never drops below 0.12 s: 0.56 / 10 would be
        // 0.056, yet 999 still shows frame 15 at 0.119 s.
        double elapsed, speed;
        // Even frames give way to the odd one before them: at 0.17 s the clock stands at frame 4
        // and shows 3.
        bool everyOther;
        // 0 means not started yet and -1 means finished, so neither may be used as a frame number.
        int frame;
    } cases[] = {
        {10001, 0.0, 1.0, false, 1},     {10001, 0.06, 1.0, false, 2},  {10001, 0.649, 1.0, false, 12},
        {10001, 0.65, 1.0, false, -1},   {10001, -0.01, 1.0, false, 0}, {10001, 0.06, 1.0, true, 1},
        {10001, 0.11, 1.0, true, 3},     {10001, 0.17, 1.0, true, 3},   {10001, 0.649, 1.0, true, 11},
        {999, 0.0, 1.0, false, 3},       {999, 0.559, 1.0, false, 15},  {999, 0.56, 1.0, false, -1},
        {999, 0.119, 10.0, false, 15},   {999, 0.12, 10.0, false, -1},  {426, 1.4, 1.0, false, 33},
        {10001, 0.432, 1.5, false, 12},  {10001, 0.433, 1.5, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skillFxFrame(c.effect, c.elapsed, c.speed, c.everyOther), c.frame)
            << c.effect << " at " << c.elapsed << " speed " << c.speed << (c.everyOther ? " every other" : "");
}

TEST(SkillFxTables, HitAndFlightTimes) {
    EXPECT_DOUBLE_EQ(skillFxHitTime(10001, 1.0), 0.65);
    EXPECT_DOUBLE_EQ(skillFxHitTime(426, 2.0), 1.4);
    // Without a table row the hit falls at 13/15 of the duration, after the 0.12 s floor is
    // applied; for 10001 it falls at the very end.
    EXPECT_NEAR(skillFxHitTime(999, 1.0), 0.56 * 13.0 / 15.0, 1e-12);
    EXPECT_NEAR(skillFxHitTime(999, 10.0), 0.12 * 13.0 / 15.0, 1e-12);
    // 520 ms is also the answer for effects without a projectile row, such as 11 and 0.
    const std::map<int, int> flights = {{408, 950}, {8210, 330}, {407, 520}, {11, 520}, {0, 520}};
    for (const auto& [effect, ms] : flights) EXPECT_EQ(projectileFxTime(effect), ms) << effect;
    const ProjectileFxInfo* grow = findProjectileFxInfo(408);
    ASSERT_NE(grow, nullptr);
    EXPECT_FLOAT_EQ(grow->scaleFrom, 0.28f);
    EXPECT_FLOAT_EQ(grow->width, 228.0f);
    EXPECT_EQ(findProjectileFxInfo(11), nullptr);
    EXPECT_EQ(findSkillFxInfo(999), nullptr);
    ASSERT_NE(findSkillFxInfo(91013), nullptr);
    EXPECT_EQ(findSkillFxInfo(91013)->frames, 53);
}

// The sheet, screen and cast lookups are independent: skill 2215 has both a sheet and a cast
// effect, 1861 only a screen one. Ids must match exactly, so -1990 finds nothing although 1990
// gives effect 11.
TEST(SkillFxTables, SkillLookups) {
    struct Case {
        int skill, sheet, screen, cast;
        bool ranged;
    } cases[] = {
        {1990, 11, 0, 0, false},    {1998, 0, 0, 0, false},      {30710, 11, 0, 0, false},
        {1923, 426, 0, 0, false},   {50610, 426, 0, 0, false},   {71088, 10009, 0, 0, false},
        {5879, 10012, 0, 0, false}, {2215, 2215, 0, 439, false}, {60110, 2215, 0, 439, false},
        {2225, 0, 0, 0, false},     {1861, 0, 403, 0, false},    {1860, 0, 0, 0, false},
        {71170, 0, 8307, 0, false}, {2299, 444, 0, 0, true},     {2308, 444, 0, 0, true},
        {2309, 0, 0, 0, false},     {0, 0, 0, 0, false},         {-1990, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skillSheetFx(c.skill), c.sheet) << c.skill;
        EXPECT_EQ(hasSkillSheetFx(c.skill), c.sheet != 0) << c.skill;
        EXPECT_EQ(skillScreenFx(c.skill), c.screen) << c.skill;
        EXPECT_EQ(skillCastFx(c.skill), c.cast) << c.skill;
        EXPECT_EQ(isRangedCastSkill(c.skill), c.ranged) << c.skill;
    }
    // A critical hit gets an effect even for skill 0 or a negative id, where the other effect
    // lookups answer 0.
    for (int skill : {1098, 1715, 5, 0, -3, 99999}) EXPECT_EQ(skillCritFx(skill), 10001) << skill;
    // Membership here decides whether a "buff" is queued: effect 11 is on the list, which is why
    // skill 1990 shows one.
    for (int id : {11, 426, 91013}) EXPECT_TRUE(isBuffFxId(id)) << id;
    for (int id : {10001, 320, 418}) EXPECT_FALSE(isBuffFxId(id)) << id;
}

// The keys are tried in the order skillId, sid, baseSkillId, and a null or an array passes the
// turn to the next key. Numbers are truncated, 2.9 to 2; text is read up to where its whole number
// ends, "12.7x" to 12; true counts as 1. Values that are not an object give 0.
TEST(SkillFxTables, StepSkillId) {
    const struct {
        json values;
        int id;
    } cases[] = {
        {{{"sid", 5}, {"baseSkillId", 9}}, 5},
        {{{"skillId", ""}}, 0},
        {{{"skillId", ""}, {"baseSkillId", 7}}, 7},
        {{{"skillId", 1990}, {"sid", 5}}, 1990},
        {{{"skillId", 2.9}}, 2},
        {{{"skillId", "12.7x"}}, 12},
        {{{"skillId", true}}, 1},
        {{{"skillId", nullptr}, {"sid", 3}}, 3},
        {{{"skillId", json::array()}, {"sid", "4"}}, 4},
        {json::array({1, 2}), 0},
        {json(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(stepSkillId(c.values), c.id) << c.values.dump();
}

TEST(SkillFxTables, KindColours) {
    // Kinds 0 and 7 lie just outside 1 to 6 and share the default colour.
    const std::map<int, int> colours = {{1, 0xffcc00}, {2, 0xff9900}, {3, 0xff66cc}, {4, 0x00ff00},
                                        {5, 0x3399cc}, {6, 0x33ff66}, {0, 0xffd96c}, {7, 0xffd96c}};
    for (const auto& [kind, colour] : colours) EXPECT_EQ(fxKindColor(kind), colour) << kind;
}

TEST(SkillFxTables, AnchorRowsCoverEveryModeAndKind) {
    std::map<int, std::set<std::pair<int, int>>> seen;
    for (const SkillFxAnchor& row : kSkillFxAnchors) {
        // The set would hide a duplicate row, but the totals rule one out: 72 effects x 6 keys =
        // 432, less one for 8308, plus two for 320, is the 433 rows counted in SizesAndOrder.
        seen[row.effectId].insert({row.mode, row.typeTwo});
        EXPECT_EQ(row.mirrored, row.mode == 3 && row.typeTwo == 1 ? 1 : 0) << row.effectId << " mode " << row.mode;
        if (row.mode == 2) {
            EXPECT_FLOAT_EQ(row.scale, 0.1435f) << row.effectId;
        }
        if (row.mode == 3) {
            // The tolerance is needed because rows differ slightly in the last digit: 10001 has
            // 0.1865 against 0.1866 here.
            EXPECT_NEAR(row.scale, row.typeTwo ? 0.1866f : 0.158f, 0.0002f) << row.effectId;
        }
    }
    EXPECT_EQ(seen.size(), 72u);
    for (const auto& [effect, keys] : seen) {
        std::set<std::pair<int, int>> want = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
        if (effect == 8308) want.erase({3, 1});
        // Mode 1 is the critical variant, which exists for 320 alone; its scale is 1.2 times the
        // plain one, 0.287 to 0.3444.
        if (effect == 320) want.insert({{1, 0}, {1, 1}});
        EXPECT_EQ(keys, want) << effect;
    }
    // The rows the drawing relies on.
    struct Telling {
        // The foot flag belongs to the row, not to the effect: 426 stands on the feet in mode 0
        // but not in mode 2, where its y offset goes from -32.53 to -155.66.
        int effect, mode, typeTwo, foot;
        float x, y, scale;
        int additive, mirrored;
    } telling[] = {
        {10001, 0, 0, 0, 26.32f, -10.43f, 0.2296f, 1, 0}, {10001, 0, 1, 0, 26.32f, -0.09f, 0.2296f, 1, 0},
        {10001, 3, 1, 0, 26.32f, -0.09f, 0.1865f, 1, 1},  {320, 0, 0, 0, 24.42f, -4.95f, 0.287f, 1, 0},
        {320, 1, 0, 0, 24.42f, -4.95f, 0.3444f, 1, 0},    {426, 0, 0, 1, 7.99f, -32.53f, 0.287f, 0, 0},
        {426, 2, 0, 0, 7.99f, -155.66f, 0.1435f, 0, 0},   {11, 0, 0, 1, 8.3f, -6.15f, 0.1722f, 1, 0},
        {11, 2, 1, 0, 8.3f, -93.41f, 0.1435f, 1, 0},
    };
    for (const Telling& t : telling) {
        // Effect, mode and typeTwo together identify a row; for 10001 in mode 0, typeTwo alone
        // moves y from -10.43 to -0.09.
        const auto it = std::find_if(kSkillFxAnchors.begin(), kSkillFxAnchors.end(), [&](const SkillFxAnchor& r) {
            return r.effectId == t.effect && r.mode == t.mode && r.typeTwo == t.typeTwo;
        });
        ASSERT_NE(it, kSkillFxAnchors.end()) << t.effect;
        EXPECT_EQ(it->footAnchor, t.foot) << t.effect;
        EXPECT_NEAR(it->x, t.x, 1e-4f) << t.effect;
        EXPECT_NEAR(it->y, t.y, 1e-4f) << t.effect << " mode " << t.mode;
        EXPECT_NEAR(it->scale, t.scale, 1e-5f) << t.effect << " mode " << t.mode;
        EXPECT_EQ(it->additive, t.additive) << t.effect;
        EXPECT_EQ(it->mirrored, t.mirrored) << t.effect;
    }
    // The frame number is written without padding, and the loader's images are keyed by this same
    // path.
    EXPECT_EQ(skillFxFramePath(424, 5), "/skill-effect/424_f5.png");
}

}  // namespace
}  // namespace qz::test
