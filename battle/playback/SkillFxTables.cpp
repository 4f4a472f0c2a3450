// The frame-sequence skill effect tables and the lookups over them. The
// skill-to-effect table is written as ranges of skill ids and expanded and
// sorted when compiled; the anchor table is built from one base row per
// effect, following the rules every effect's rows share.
#include "battle/playback/SkillFxTables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace qz {
namespace {

// Rows must stay in ascending order of effect id, because findSkillFxInfo does a binary search; a
// row out of place may not be found, and its effect would then play with the default frame count
// and duration. Row {32, 18, 850, 1, 0} reads as effect 32, 18 frames, 850 ms, starting at frame
// 1.
constexpr SkillFxInfo kInfoRows[] = {
    {11, 87, 1700, 1, 0}, {32, 18, 850, 1, 0}, {33, 41, 1000, 1, 0}, {309, 87, 1700, 1, 0}, {311, 86, 1700, 1, 0},
    {320, 17, 800, 1, 0}, {325, 86, 1500, 1, 0}, {329, 34, 1900, 1, 0}, {331, 86, 1700, 1, 0},
    {332, 80, 1700, 1, 0}, {333, 86, 1700, 1, 0}, {334, 87, 1700, 1, 0}, {403, 43, 1100, 1, 0},
    {404, 87, 1400, 1, 0}, {405, 86, 1700, 1, 0}, {407, 87, 500, 1, 0}, {408, 86, 1300, 1, 0},
    {411, 35, 1000, 1, 0}, {413, 86, 1500, 1, 0}, {414, 86, 1200, 1, 0}, {416, 27, 800, 1, 0}, {417, 20, 900, 1, 0},
    {418, 27, 1100, 1, 0}, {419, 27, 1100, 1, 0}, {420, 27, 1100, 1, 0}, {421, 27, 1100, 1, 0},
    {422, 27, 1100, 1, 0}, {423, 27, 1100, 1, 0}, {424, 23, 1000, 1, 50}, {425, 43, 1200, 1, 0},
    {426, 65, 2800, 1, 0}, {427, 76, 1200, 1, 0}, {429, 33, 950, 1, 0}, {430, 72, 1200, 1, 0},
    {431, 87, 1200, 1, 0}, {432, 87, 1100, 1, 0}, {433, 17, 800, 1, 0}, {434, 86, 520, 1, 0}, {435, 87, 520, 1, 0},
    {436, 87, 520, 1, 0}, {437, 87, 520, 1, 0}, {438, 86, 500, 1, 0}, {439, 11, 700, 1, 0}, {440, 35, 1100, 1, 0},
    {441, 41, 1300, 1, 0}, {443, 86, 1700, 1, 0}, {444, 83, 1400, 1, 0}, {445, 41, 1200, 1, 0},
    {446, 41, 1200, 1, 0}, {447, 16, 800, 1, 0}, {448, 87, 520, 1, 0}, {449, 86, 520, 1, 0}, {451, 65, 1200, 1, 0},
    {458, 79, 1700, 1, 0}, {459, 79, 1700, 1, 0}, {1320, 83, 1500, 1, 0}, {1331, 87, 1700, 1, 0},
    {2215, 15, 560, 1, 0}, {3251, 86, 1500, 1, 0}, {3312, 86, 1700, 1, 0}, {4181, 24, 1100, 1, 0},
    {4182, 24, 1100, 1, 0}, {4183, 24, 1100, 1, 0}, {4184, 24, 1100, 1, 0}, {4185, 24, 1100, 1, 0},
    {4186, 24, 1100, 1, 0}, {4352, 87, 520, 1, 0}, {8210, 16, 330, 1, 0}, {8211, 58, 1170, 1, 0},
    {8301, 27, 1100, 1, 0}, {8302, 87, 1100, 1, 0}, {8303, 43, 1100, 1, 0}, {8304, 76, 1200, 1, 0},
    {8305, 86, 1200, 1, 0}, {8306, 43, 1200, 1, 0}, {8307, 27, 800, 1, 0}, {8308, 48, 1800, 1, 0},
    {10001, 12, 650, 1, 0}, {10002, 12, 600, 1, 0}, {10004, 33, 990, 1, 0}, {10005, 7, 500, 1, 0},
    {10006, 23, 880, 1, 0}, {10007, 22, 880, 1, 0}, {10009, 12, 620, 1, 0}, {10012, 86, 1167, 1, 0},
    {10013, 53, 1500, 1, 0}, {10014, 55, 1500, 1, 0}, {10015, 76, 680, 1, 0}, {10016, 86, 740, 1, 0},
    {91013, 53, 1500, 1, 0},
};

// Both ends are inclusive, so a single skill is written with first equal to last, as in {6777,
// 6777, 11}.
struct SkillRange {
    int first, last, effect;
};

// Grouped by effect for reading; the order does not matter because expandRanges sorts the result.
// Ranges must not share a skill id, and the 837 below must change together with the number of
// skills listed here.
constexpr SkillRange kSkillRanges[] = {
    {1990, 1997, 11}, {1999, 2000, 11}, {6777, 6777, 11}, {6783, 6783, 11}, {30701, 30710, 11},
    {1933, 1942, 32}, {3651, 3651, 32}, {3674, 3675, 32},
    {1010, 1010, 33}, {1055, 1057, 33}, {1059, 1060, 33}, {1064, 1064, 33}, {1084, 1085, 33}, {2440, 2440, 33},
    {10101, 10110, 33},
    {2078, 2087, 309}, {20501, 20510, 309},
    {2023, 2031, 311}, {2652, 2652, 311}, {20101, 20110, 311},
    {1726, 1735, 320}, {3694, 3694, 320}, {3699, 3699, 320}, {3704, 3704, 320},
    {1903, 1912, 325}, {30201, 30210, 325},
    {2032, 2041, 331}, {20201, 20210, 331},
    {2043, 2043, 332}, {2046, 2054, 332}, {20301, 20310, 332},
    {2057, 2066, 333},
    {2067, 2076, 334}, {20401, 20410, 334},
    {3808, 3808, 404}, {3812, 3813, 404},
    {1840, 1849, 414}, {40601, 40610, 414},
    {2124, 2133, 417}, {50201, 50210, 417},
    {1789, 1789, 418}, {1793, 1793, 418}, {40101, 40101, 418}, {40105, 40105, 418},
    {1798, 1798, 419}, {40110, 40110, 419},
    {1790, 1790, 420}, {1794, 1794, 420}, {40102, 40102, 420}, {40106, 40106, 420},
    {1797, 1797, 421}, {40109, 40109, 421},
    {1791, 1791, 422}, {1795, 1795, 422}, {40103, 40103, 422}, {40107, 40107, 422},
    {1792, 1792, 423}, {1796, 1796, 423}, {40104, 40104, 423}, {40108, 40108, 423},
    {1892, 1899, 424}, {1901, 1902, 424}, {30101, 30110, 424},
    {1809, 1818, 425}, {40301, 40310, 425},
    {1923, 1932, 426}, {1955, 1964, 426}, {2185, 2194, 426}, {3410, 3410, 426}, {3424, 3424, 426},
    {3426, 3426, 426}, {3434, 3437, 426}, {30401, 30410, 426}, {30601, 30610, 426}, {50401, 50410, 426},
    {50601, 50610, 426},
    {1819, 1828, 427}, {40401, 40410, 427},
    {1098, 1099, 429}, {1103, 1103, 429}, {1709, 1715, 429}, {2195, 2204, 429}, {6211, 6211, 429},
    {50501, 50510, 429},
    {1862, 1871, 430}, {40801, 40810, 430},
    {1829, 1838, 431}, {40501, 40510, 431},
    {1872, 1881, 432}, {40901, 40910, 432},
    {1767, 1775, 433}, {1777, 1777, 433},
    {2235, 2244, 440}, {60201, 60210, 440},
    {2256, 2265, 441}, {60401, 60410, 441},
    {2289, 2298, 443},
    {2299, 2308, 444},
    {2245, 2254, 445}, {60301, 60310, 445},
    {3138, 3140, 446}, {3142, 3148, 446}, {60501, 60510, 446},
    {2267, 2276, 447},
    {4017, 4017, 451}, {4023, 4024, 451},
    {6117, 6126, 458},
    {6107, 6116, 459},
    {2002, 2011, 1320},
    {2100, 2109, 1331}, {20601, 20610, 1331},
    {2215, 2224, 2215}, {60101, 60110, 2215},
    {3412, 3412, 3251}, {3414, 3415, 3251},
    {2012, 2021, 3312},
    {5415, 5417, 8211},
    {71101, 71110, 8301},
    {71111, 71120, 8302},
    {71131, 71140, 8304},
    {71141, 71150, 8305},
    {71151, 71160, 8306},
    {71171, 71180, 8308},
    {1746, 1755, 10005},
    {3390, 3392, 10006}, {3407, 3407, 10006},
    {3421, 3421, 10007}, {3427, 3429, 10007},
    {1913, 1922, 10009}, {3547, 3547, 10009}, {3554, 3555, 10009}, {3557, 3557, 10009}, {3560, 3561, 10009},
    {30301, 30310, 10009}, {71083, 71088, 10009},
    {5879, 5879, 10012},
    {3817, 3819, 10013}, {71080, 71082, 10013},
    {3562, 3562, 10014}, {3573, 3577, 10014}, {5119, 5124, 10014},
    {1778, 1787, 91013},
};

// Turns each range into one (skill, effect) pair per id, all at compile time. N has to be passed
// in because an array size must be a constant: too small an N writes past the array, which the
// compiler rejects in a constant expression, while too large an N leaves {0, 0} pairs that sort to
// the front.
template <std::size_t N, std::size_t R>
constexpr std::array<SkillEffectPair, N> expandRanges(const SkillRange (&ranges)[R]) {
    std::array<SkillEffectPair, N> out{};
    std::size_t n = 0;
    for (const SkillRange& r : ranges)
        for (int id = r.first; id <= r.last; ++id) out[n++] = {id, r.effect};
    // Orders by skill id first. pairLookup depends on this, and it also puts two entries for the
    // same skill next to each other, where the duplicate check can see them.
    std::sort(out.begin(), out.end());
    return out;
}

// Counts the skills the ranges cover, so a table's declared size can be checked against its
// source. The + 1 is there because both ends count: {1990, 1997} covers 8 skills.
constexpr std::size_t rangeCount(const SkillRange* ranges, std::size_t count) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) n += static_cast<std::size_t>(ranges[i].last - ranges[i].first + 1);
    return n;
}

constexpr auto kSkillPairs = expandRanges<837>(kSkillRanges);
// Catches a size that is too large, which would otherwise compile and leave empty pairs in the
// table.
static_assert(rangeCount(kSkillRanges, std::size(kSkillRanges)) == 837);
// A skill listed under two effects would make the lookup silently return only the first of the
// pair, so compilation stops instead. Comparing neighbours is enough because the table is sorted.
static_assert(std::adjacent_find(kSkillPairs.begin(), kSkillPairs.end(),
                                 [](const SkillEffectPair& a, const SkillEffectPair& b) {
                                     return a.first == b.first;
                                 }) == kSkillPairs.end());

// Skill 1860 is left out on purpose of the ranges for effect 403: 1851 to 1859 and 1861 are listed
// separately, which gives 10 skills and keeps the total at 100.
constexpr SkillRange kScreenRanges[] = {
    {1799, 1808, 413}, {1851, 1859, 403}, {1861, 1861, 403}, {1882, 1891, 416}, {1967, 1976, 329},
    {2089, 2098, 405}, {40201, 40210, 413}, {40701, 40710, 403}, {41001, 41010, 416}, {71121, 71130, 8303},
    {71161, 71170, 8307},
};
constexpr auto kScreenPairs = expandRanges<100>(kScreenRanges);
static_assert(rangeCount(kScreenRanges, std::size(kScreenRanges)) == 100);

// These are the same skills that kSkillRanges maps to effect 2215, so each of them has both a cast
// effect and a sheet effect.
constexpr SkillRange kCastRanges[] = {{2215, 2224, 439}, {60101, 60110, 439}};
constexpr auto kCastPairs = expandRanges<20>(kCastRanges);

// These skills also appear under effect 429 in kSkillRanges. Their critical effect, 10001, is also
// what skillCritFx falls back to for skills without a row.
constexpr SkillRange kCritRanges[] = {{1098, 1099, 10001}, {1103, 1103, 10001}, {1709, 1715, 10001}};
constexpr auto kCritPairs = expandRanges<10>(kCritRanges);

// The same 23 ids have foot set to 1 in kAnchorBases. When an effect is added to or removed from
// one list, check the other as well.
constexpr int kBuffIds[] = {11,   32,   309,  325,   331,   332,   333,   334,   404,   417,   426,  443,
                            458,  459,  1331, 3251,  8308,  10006, 10007, 10009, 10013, 10014, 91013};
// isBuffFxId does a binary search, which gives wrong answers on an unsorted list.
static_assert(std::is_sorted(std::begin(kBuffIds), std::end(kBuffIds)));

// Must stay ascending for the binary search in isRangedCastSkill. The ids match the range that
// kSkillRanges gives to effect 444.
constexpr int kRangedIds[] = {2299, 2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308};

// The order is free here, since findProjectileFxInfo scans from the top and the first match wins.
// The last number is the flight time in milliseconds.
constexpr ProjectileFxInfo kProjectileRows[] = {
    {8210, 120, 56, 0, 1, 1, 330},   {407, 84, 108, 95, 1, 1, 520}, {435, 44, 56, 0, 1, 1, 520},
    {434, 46, 58, 0, 1, 1, 520},     {4352, 46, 58, 0, 1, 1, 520},  {436, 120, 60, 0, 1, 1, 520},
    {437, 120, 60, 0, 1, 1, 520},    {438, 82, 86, 0, 1, 1, 520},   {448, 120, 60, 0, 1, 1, 520},
    {449, 120, 60, 0, 1, 1, 520},    {408, 228, 216, 0, 0.28f, 1, 950},
};

// One effect's plain row for other combatants: offsets in hundredths of a
// battle unit, scale in ten-thousandths. The rest of its rows follow from it:
// a player character's plain row sits 10.34 lower on the body unless it is
// foot-anchored; shield blocks stand high over the body at scale 0.1435;
// defence sits on the body at 0.158 (0.1866 on a player character, whose row
// is the mirrored one).
struct AnchorBase {
    // The values stay whole numbers until anchorRow divides them, so the sums in buildAnchors are
    // exact. x and additive carry over unchanged to every row made from this base.
    int effectId, x, foot, y, scale, additive;
};

constexpr int kFootX = 830, kFootY = -615, kFootScale = 1722;    // buff-like effects stand on the feet
// kBodyY also serves the foot-anchored effects, whose defence rows are placed on the body rather
// than on the feet.
constexpr int kBodyX = 2632, kBodyY = -1043, kBodyScale = 2296;  // hits and casts sit on the body

// buildAnchors emits rows in this order, which is not ascending by id (8211 follows 91013), so the
// finished anchor table cannot be binary-searched by effect id. Effects 320 and 426 have offsets
// and scales of their own instead of the shared constants.
constexpr AnchorBase kAnchorBases[] = {
    {11, kFootX, 1, kFootY, kFootScale, 1}, {32, kFootX, 1, kFootY, kFootScale, 1},
    {33, kBodyX, 0, kBodyY, kBodyScale, 1}, {309, kFootX, 1, kFootY, kFootScale, 1},
    {311, kBodyX, 0, kBodyY, kBodyScale, 1}, {320, 2442, 0, -495, 2870, 1}, {325, kFootX, 1, kFootY, kFootScale, 1},
    {331, kFootX, 1, kFootY, kFootScale, 1}, {332, kFootX, 1, kFootY, kFootScale, 1},
    {333, kFootX, 1, kFootY, kFootScale, 1}, {334, kFootX, 1, kFootY, kFootScale, 1},
    {404, kFootX, 1, kFootY, kFootScale, 1}, {411, kBodyX, 0, kBodyY, kBodyScale, 1},
    {414, kBodyX, 0, kBodyY, kBodyScale, 1}, {417, kFootX, 1, kFootY, kFootScale, 1},
    {418, kBodyX, 0, kBodyY, kBodyScale, 1}, {419, kBodyX, 0, kBodyY, kBodyScale, 1},
    {420, kBodyX, 0, kBodyY, kBodyScale, 1}, {421, kBodyX, 0, kBodyY, kBodyScale, 1},
    {422, kBodyX, 0, kBodyY, kBodyScale, 1}, {423, kBodyX, 0, kBodyY, kBodyScale, 1},
    {424, kBodyX, 0, kBodyY, kBodyScale, 1}, {425, kBodyX, 0, kBodyY, kBodyScale, 1}, {426, 799, 1, -3253, 2870, 0},
    {427, kBodyX, 0, kBodyY, kBodyScale, 1}, {429, kBodyX, 0, kBodyY, kBodyScale, 1},
    {430, kBodyX, 0, kBodyY, kBodyScale, 1}, {431, kBodyX, 0, kBodyY, kBodyScale, 1},
    {432, kBodyX, 0, kBodyY, kBodyScale, 1}, {433, kBodyX, 0, kBodyY, kBodyScale, 1},
    {439, kBodyX, 0, kBodyY, kBodyScale, 1}, {440, kBodyX, 0, kBodyY, kBodyScale, 1},
    {441, kBodyX, 0, kBodyY, kBodyScale, 1}, {443, kFootX, 1, kFootY, kFootScale, 1},
    {444, kBodyX, 0, kBodyY, kBodyScale, 1}, {445, kBodyX, 0, kBodyY, kBodyScale, 1},
    {446, kBodyX, 0, kBodyY, kBodyScale, 1}, {447, kBodyX, 0, kBodyY, kBodyScale, 1},
    {451, kBodyX, 0, kBodyY, kBodyScale, 1}, {458, kFootX, 1, kFootY, kFootScale, 1},
    {459, kFootX, 1, kFootY, kFootScale, 1}, {1320, kBodyX, 0, kBodyY, kBodyScale, 1},
    {1331, kFootX, 1, kFootY, kFootScale, 1}, {2215, kBodyX, 0, kBodyY, kBodyScale, 1},
    {3251, kFootX, 1, kFootY, kFootScale, 1}, {3312, kBodyX, 0, kBodyY, kBodyScale, 1},
    {4181, kBodyX, 0, kBodyY, kBodyScale, 1}, {4182, kBodyX, 0, kBodyY, kBodyScale, 1},
    {4183, kBodyX, 0, kBodyY, kBodyScale, 1}, {4184, kBodyX, 0, kBodyY, kBodyScale, 1},
    {4185, kBodyX, 0, kBodyY, kBodyScale, 1}, {4186, kBodyX, 0, kBodyY, kBodyScale, 1},
    {10001, kBodyX, 0, kBodyY, kBodyScale, 1}, {10002, kBodyX, 0, kBodyY, kBodyScale, 1},
    {10004, kBodyX, 0, kBodyY, kBodyScale, 1}, {10005, kBodyX, 0, kBodyY, kBodyScale, 1},
    {10006, kFootX, 1, kFootY, kFootScale, 1}, {10007, kFootX, 1, kFootY, kFootScale, 1},
    {10009, kFootX, 1, kFootY, kFootScale, 1}, {10012, kBodyX, 0, kBodyY, kBodyScale, 1},
    {10013, kFootX, 1, kFootY, kFootScale, 1}, {10014, kFootX, 1, kFootY, kFootScale, 1},
    {10015, kBodyX, 0, kBodyY, kBodyScale, 1}, {10016, kBodyX, 0, kBodyY, kBodyScale, 1},
    {91013, kFootX, 1, kFootY, kFootScale, 1}, {8211, kBodyX, 0, kBodyY, kBodyScale, 1},
    {8301, kBodyX, 0, kBodyY, kBodyScale, 1}, {8302, kBodyX, 0, kBodyY, kBodyScale, 1},
    {8304, kBodyX, 0, kBodyY, kBodyScale, 1}, {8305, kBodyX, 0, kBodyY, kBodyScale, 1},
    {8306, kBodyX, 0, kBodyY, kBodyScale, 1}, {8308, kFootX, 1, kFootY, kFootScale, 1},
};
// The size of the anchor table rests on this count: 72 effects with 6 rows each make 432, plus 2
// critical rows for effect 320, minus the one defence row skipped for effect 8308, gives 433.
static_assert(std::size(kAnchorBases) == 72);

constexpr int kPlayerLift = 1034;  // hundredths: a player character's body centre sits lower
// Indexed by t in buildAnchors: 0 for other combatants, 1 for a player character. kDefenceScale is
// indexed the same way.
constexpr int kShieldY[2] = {-15566, -9341};
constexpr int kShieldScale = 1435;
constexpr int kDefenceScale[2] = {1580, 1866};
// 1.2 times the effect's plain scale of 2870.
constexpr int kCritScale = 3444;  // the critical variant of effect 320

// Converts to the units the drawer reads: offsets are divided by 100 and scale by 10000. The plain
// row of effect 11 becomes x 8.30, y -6.15 and scale 0.1722.
constexpr SkillFxAnchor anchorRow(const AnchorBase& b, int mode, int typeTwo, int foot, int y, int scale,
                                  int mirrored) {
    return {b.effectId, mode, typeTwo, foot, static_cast<float>(b.x) / 100.0f, static_cast<float>(y) / 100.0f,
            static_cast<float>(scale) / 10000.0f, b.additive, mirrored};
}

// Writes each effect's rows together, in the order plain, critical (effect 320 only), shield,
// defence, with the row for other combatants before the one for a player character. A change in
// the number of rows must be matched in the 433 of the array type.
constexpr std::array<SkillFxAnchor, 433> buildAnchors() {
    std::array<SkillFxAnchor, 433> out{};
    std::size_t n = 0;
    for (const AnchorBase& b : kAnchorBases) {
        // A foot-anchored y is measured from the feet and would be wrong for a defence row, which
        // is always placed on the body, so the common body height replaces it. Effect 11 gets
        // -10.43 here, while effect 320 keeps its own -4.95.
        const int bodyY = b.foot ? kBodyY : b.y;
        // t is 1 for a player character. Only body-anchored effects are shifted: effect 33 goes
        // from -10.43 to -0.09, while effect 11 stays at -6.15 in both rows.
        for (int t = 0; t < 2; ++t)
            out[n++] = anchorRow(b, 0, t, b.foot, b.foot || t == 0 ? b.y : b.y + kPlayerLift, b.scale, 0);
        // Mode 1 exists for this effect alone, so a search for a critical row of another effect
        // finds nothing. The two rows sit at y -4.95 and 5.39.
        if (b.effectId == 320)
            for (int t = 0; t < 2; ++t) out[n++] = anchorRow(b, 1, t, 0, b.y + t * kPlayerLift, kCritScale, 0);
        // The height and scale ignore the base row, so shield blocks line up across effects; only
        // x and additive still come from it.
        for (int t = 0; t < 2; ++t) out[n++] = anchorRow(b, 2, t, 0, kShieldY[t], kShieldScale, 0);
        for (int t = 0; t < 2; ++t) {
            // Effect 8308 has no defence row for a player character, so a lookup for that
            // combination must cope with finding none.
            if (b.effectId == 8308 && t == 1) continue;
            // Effect 10001 is the one exception to the shared defence scale, at 0.1865 instead of
            // 0.1866 on a player character.
            const int scale = b.effectId == 10001 && t == 1 ? 1865 : kDefenceScale[t];
            // The final t is the mirrored flag, so only the player character's row is flipped.
            out[n++] = anchorRow(b, 3, t, 0, bodyY + t * kPlayerLift, scale, t);
        }
    }
    return out;
}

constexpr auto kAnchorRows = buildAnchors();

// Binary search of a (skill, effect) table; 0 when the skill is absent.
int pairLookup(std::span<const SkillEffectPair> table, int skillId) {
    const auto it = std::lower_bound(table.begin(), table.end(), skillId,
                                     [](const SkillEffectPair& p, int id) { return p.first < id; });
    // lower_bound stops at the first id not below the one asked for, so the id must still be
    // compared. Skill 1998 lands on the pair for 1999 and gives 0, while 1993 gives 11.
    return it != table.end() && it->first == skillId ? it->second : 0;
}

bool sortedHas(std::span<const int> table, int id) { return std::binary_search(table.begin(), table.end(), id); }

// The play time of all frames at a speed factor, in seconds, at least 0.12 s.
double playSeconds(int durationMs, double speed) {
    // A zero, negative or NaN speed counts as normal speed, which also avoids a division by zero.
    const double s = speed > 0.0 ? speed : 1.0;
    // The floor is applied in milliseconds after rounding: 1700 ms at speed 2 gives 0.85 s, and
    // 330 ms at speed 4 rounds to 83 and is raised to 0.12 s. The result is therefore never zero,
    // and callers may divide by it.
    return std::max(std::round(static_cast<double>(durationMs) / s), 120.0) / 1000.0;
}

}  // namespace

// The spans only point at the constant arrays above, which last for the whole run, so they can be
// copied and kept freely.
const std::span<const SkillFxInfo> kSkillFxInfo{kInfoRows};
const std::span<const SkillEffectPair> kSkillFxBySkill{kSkillPairs};
const std::span<const SkillEffectPair> kScreenFxBySkill{kScreenPairs};
const std::span<const SkillEffectPair> kCastFxBySkill{kCastPairs};
const std::span<const SkillEffectPair> kCritFxBySkill{kCritPairs};
const std::span<const int> kBuffFxIds{kBuffIds};
const std::span<const int> kRangedCastSkills{kRangedIds};
const std::span<const ProjectileFxInfo> kProjectileFx{kProjectileRows};
const std::span<const SkillFxAnchor> kSkillFxAnchors{kAnchorRows};

// Frame numbers are written without padding: effect 11, frame 3 gives "/skill-effect/11_f3.png".
std::string skillFxFramePath(int effectId, int frame) {
    return "/skill-effect/" + std::to_string(effectId) + "_f" + std::to_string(frame) + ".png";
}

// The pointer refers to a row of the constant table, so it stays valid and is not to be freed. An
// id without a row, such as 10003, gives null, and the timing functions below then use the default
// values.
const SkillFxInfo* findSkillFxInfo(int effectId) {
    const auto it = std::lower_bound(std::begin(kInfoRows), std::end(kInfoRows), effectId,
                                     [](const SkillFxInfo& row, int id) { return row.effectId < id; });
    return it != std::end(kInfoRows) && it->effectId == effectId ? &*it : nullptr;
}

const ProjectileFxInfo* findProjectileFxInfo(int effectId) {
    for (const ProjectileFxInfo& row : kProjectileRows)
        if (row.effectId == effectId) return &row;
    return nullptr;
}

// Returns 0 before the effect starts, -1 once it is over, and otherwise the number of the frame to
// show. Effect 32 at speed 1 spreads 18 frames over 0.85 s, so at 0.45 s the quotient is 9.5 and
// frame 10 shows, or frame 9 with everyOther.
int skillFxFrame(int effectId, double elapsed, double speed, bool everyOther) {
    const SkillFxInfo* info = findSkillFxInfo(effectId);
    const int n = info ? info->frames : kSkillFxDefaultFrames;
    const int f = info ? info->firstFrame : kSkillFxDefaultFirst;
    const double L = playSeconds(info ? info->durationMs : kSkillFxDefaultMs, speed);
    // Written as a negation so that a NaN time is also treated as not started and never reaches
    // the cast to int.
    if (!(elapsed >= 0.0)) return 0;
    if (elapsed >= L || n < 1) return -1;
    // elapsed < L keeps the quotient below n, so the cast stays in range.
    int m = f + static_cast<int>(elapsed / (L / n));
    // With a first frame above 1, the count would run past the last image before the time is up;
    // the last frame is held instead.
    m = std::min(m, n);
    // Rounds down to the first frame plus an even step, so only frames 1, 3, 5 and so on are used
    // when the first is 1. The timing does not change; each image just stays twice as long.
    if (everyOther && m > f) m = f + 2 * ((m - f) / 2);
    return m;
}

// Gives the seconds from the start until the last frame has had its turn. Starting at frame 1 this
// is the whole play time, 0.85 s for effect 32; starting at frame 3 it would be 16/18 of that.
double skillFxHitTime(int effectId, double speed) {
    const SkillFxInfo* info = findSkillFxInfo(effectId);
    const int n = info ? info->frames : kSkillFxDefaultFrames;
    const int f = info ? info->firstFrame : kSkillFxDefaultFirst;
    const double L = playSeconds(info ? info->durationMs : kSkillFxDefaultMs, speed);
    if (n < 1) return L;
    // The inner max counts at least one frame even when the first frame lies beyond the last, and
    // the outer min keeps the hit from falling after the effect has ended.
    return std::min(L, static_cast<double>(std::max(n - f + 1, 1)) * L / n);
}

// In milliseconds and not scaled by speed, unlike skillFxHitTime, which returns seconds. Effects
// without a projectile row fly for 520 ms.
int projectileFxTime(int effectId) {
    const ProjectileFxInfo* row = findProjectileFxInfo(effectId);
    return row ? row->flightMs : 520;
}

// 0 means the skill has no such effect, here and in the screen and cast lookups; no table uses 0
// as an effect id.
int skillSheetFx(int skillId) { return pairLookup(kSkillFxBySkill, skillId); }
int skillScreenFx(int skillId) { return pairLookup(kScreenFxBySkill, skillId); }
// Looks at the sheet table only, so a skill with just a full-screen effect, such as 1799, gives
// false.
bool hasSkillSheetFx(int skillId) { return skillId > 0 && skillSheetFx(skillId) != 0; }
int skillCastFx(int skillId) { return pairLookup(kCastFxBySkill, skillId); }

// Unlike the other skill lookups this never returns 0, so callers cannot use it to test whether a
// skill has a critical effect of its own.
int skillCritFx(int skillId) {
    const int effect = pairLookup(kCritFxBySkill, skillId);
    return effect != 0 ? effect : 10001;
}

bool isRangedCastSkill(int skillId) { return sortedHas(kRangedCastSkills, skillId); }
bool isBuffFxId(int effectId) { return sortedHas(kBuffFxIds, effectId); }

// Each value read becomes the fallback for the next, so skillId wins over sid, sid over
// baseSkillId, and 0 is left when none is given. Reordering the reads would change which key wins.
int stepSkillId(const nlohmann::json& values) {
    const int base = jsonInt(values, "baseSkillId", 0, kJsonLoose);
    const int sid = jsonInt(values, "sid", base, kJsonLoose);
    return jsonInt(values, "skillId", sid, kJsonLoose);
}

// Colours are packed as 0xRRGGBB without alpha. Kinds outside 1 to 6, including 0, get the pale
// yellow default rather than an error.
int fxKindColor(int kind) {
    switch (kind) {
    case 1: return 0xffcc00;
    case 2: return 0xff9900;
    case 3: return 0xff66cc;
    case 4: return 0x00ff00;
    case 5: return 0x3399cc;
    case 6: return 0x33ff66;
    default: return 0xffd96c;
    }
}

}  // namespace qz
