// The constellation model: the built-in level table, the decoding of the
// service's constellation state, the next level, the palace level, the
// effect multipliers, the qualification tiers and the shared small texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/StarModel.h"

namespace qz::test {
namespace star_model {

using json = nlohmann::json;

// The sampled rows cover all twelve constellations and pin the id formula: id 86 is 7 * 12 + 2,
// constellation 8 at level 2. Cost and player level follow from other columns, so an edit to a
// duration also changes the price.
TEST(StarLevelTable, RowsFollowTheRulesOfEachConstellation) {
    ASSERT_EQ(kStarLevels.size(), 144u);
    struct Row {
        int tid, starType, level, duration, palace;
        double effect;
        const char* stat;
        const char* icon;
        const char* name;
    };
    const std::vector<Row> rows = {
        {1, 1, 1, 30, 0, 1000, "hp", "4130090100007", "Áries"},
        {12, 1, 12, 796920, 66, 12000, "hp", "4130090100007", "Áries"},
        {15, 2, 3, 21600, 14, 750, "attack", "4130090100008", "Touro"},
        {27, 3, 3, 32400, 16, 1.2, "dodge", "4130090100009", "Gêmeos"},
        {40, 4, 4, 48240, 19, 3200, "defence", "4130090100010", "Câncer"},
        {50, 5, 2, 18000, 11, 0.4, "critical", "4130090100011", " Leão"},
        {72, 6, 12, 874800, 70, 2.4, "resiCritical", "4130090100012", "Virgem"},
        {79, 7, 7, 306000, 41, 2.8, "hit", "4130090100013", "Libra"},
        {86, 8, 2, 18000, 11, 0.4, "debuffSuccRate", "4130090100014", "Escorpião"},
        {97, 9, 1, 450, 2, 200, "mAttack", "4130090100015", "Sagitário"},
        {120, 10, 12, 800880, 67, 9600, "mDefence", "4130090100016", "Capricórnio"},
        {127, 11, 7, 262800, 40, 1.4, "debuffResiRate", "4130090100017", "Aquário"},
        {144, 12, 12, 835200, 69, 1200, "speed", "4130090100018", "Peixes"},
    };
    for (const Row& r : rows) {
        const StarLevel* row = starLevelRow(r.tid);
        ASSERT_NE(row, nullptr) << r.tid;
        EXPECT_EQ(row->tid, r.tid);
        EXPECT_EQ(row->starType, r.starType) << r.tid;
        EXPECT_EQ(row->level, r.level) << r.tid;
        EXPECT_EQ(row->durationSec, r.duration) << r.tid;
        // For id 1 this is 10 * 30 = 300 silver.
        EXPECT_EQ(row->silverCost, 10 * r.duration) << r.tid;
        // Level 1 needs player level 80 and level 12 needs 135.
        EXPECT_EQ(row->playerLevel, 75 + 5 * r.level) << r.tid;
        EXPECT_EQ(row->palaceLevel, r.palace) << r.tid;
        EXPECT_EQ(row->reserved, 0);
        // Multiplying at run time would miss this check: 3 * 0.4 in doubles gives
        // 1.2000000000000002, not the 1.2 expected for id 27.
        EXPECT_EQ(row->effect, r.effect) << r.tid;  // the nearest double of the decimal product, exactly
        // The texts are C strings, so STREQ compares their characters; EXPECT_EQ would compare
        // pointers.
        EXPECT_STREQ(row->statKey, r.stat);
        EXPECT_STREQ(row->iconCode, r.icon);
        EXPECT_STREQ(row->name, r.name);
    }
    EXPECT_STREQ(starLevelRow(53)->description,
                 "  Leão, cheio de energia, com uma vitalidade semelhante ao Sol. Prática Leão, Pode aumentar a taxa "
                 "de crítico do personagem.");
    // 0 and 145 are the direct neighbours of the valid range 1 to 144, so an off-by-one in the
    // lookup shows up here.
    for (int tid : {0, -3, 145, 999}) EXPECT_EQ(starLevelRow(tid), nullptr) << tid;
}

// Decoding does not fail on odd input: each field falls back on its own, to addition 1, finishDate
// -1 and id 0. The flag present says whether an object stood under the constellation's key, not
// whether its fields were usable.
TEST(StarEntryDecoding, MissingOddAndTextualValuesReadAsTheirDefaults) {
    struct Case {
        const char* label;
        json state;
        int starType;
        // finishDate is a double because millisecond times such as 1.5e12 do not fit a 32-bit int.
        double addition, finishDate;
        int tid;
        bool present;
    };
    // An empty object still counts as present, a bare number does not, and key "0" is refused
    // although it holds a valid id. Numeric texts are converted. 1e300 has to be caught before the
    // conversion to int, since casting a double outside the int range is undefined; it reads as 0.
    const std::vector<Case> cases = {
        {"full", {{"2", {{"tid", 15}, {"finishDate", 1.5e12}, {"addition", 2.5}}}}, 2, 2.5, 1.5e12, 15, true},
        {"empty object", {{"2", json::object()}}, 2, 1, -1, 0, true},
        {"number value", {{"2", 7}}, 2, 1, -1, 0, false},
        {"no key", {{"3", {{"tid", 30}}}}, 2, 1, -1, 0, false},
        {"starType 0", {{"0", {{"tid", 3}}}}, 0, 1, -1, 0, false},
        {"state not an object", json::array({1, 2}), 1, 1, -1, 0, false},
        {"numeric texts", {{"4", {{"tid", "40"}, {"addition", "1.5"}, {"finishDate", "12"}}}}, 4, 1.5, 12, 40, true},
        {"empty text and booleans", {{"4", {{"tid", ""}, {"addition", true}}}}, 4, 1, -1, 0, true},
        {"huge id", {{"4", {{"tid", 1e300}}}}, 4, 1, -1, 0, true},
    };
    for (const Case& c : cases) {
        const StarEntry e = starEntry(c.state, c.starType);
        EXPECT_EQ(e.addition, c.addition) << c.label;
        EXPECT_EQ(e.finishDate, c.finishDate) << c.label;
        EXPECT_EQ(e.tid, c.tid) << c.label;
        EXPECT_EQ(e.present, c.present) << c.label;
    }
}

// An id without a row counts as level 0, so 0, 999 and -4 all lead to the first level: for
// constellation 3 that is 2 * 12 + 1 = 25. The result 0 means there is no next level, either after
// level 12 (id 36) or because the constellation is outside 1 to 12, even when the id itself is
// valid.
TEST(StarNextLevel, FollowsTheCurrentRowOrStartsAtLevelOne) {
    struct Case {
        int starType, tid, next;
    };
    const std::vector<Case> cases = {
        {3, 0, 25}, {3, 36, 0}, {3, 999, 25}, {3, 25, 26}, {2, 0, 13}, {12, 143, 144},
        {0, 0, 0},  {13, 0, 0}, {-1, 5, 0},   {1, -4, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(nextStarTid(c.starType, c.tid), c.next) << c.starType << "/" << c.tid;
}

// The palace level is the sum of all constellation levels, and a state that is not an object
// counts as 0.
TEST(StarPalaceLevel, SumsTheLevelsOfKnownIds) {
    EXPECT_EQ(totalStarLevel(json::object()), 0);
    EXPECT_EQ(totalStarLevel(json("x")), 0);
    // Ids 3, 24 and 133 give levels 3, 12 and 1, together 16. The unknown ids, the text and key
    // "13" add nothing; were "13" counted, its valid id 5 would raise the sum to 21.
    const json state = {{"1", {{"tid", 3}}},   {"2", {{"tid", 24}}}, {"3", {{"tid", 999}}},
                        {"4", {{"tid", -2}}},  {"5", "texto"},       {"13", {{"tid", 5}}},
                        {"12", {{"tid", 133}}}};
    EXPECT_EQ(totalStarLevel(state), 3 + 12 + 1);
}

TEST(StarQualityTier, ThresholdsOneToFiveAndBackToZeroAbove) {
    const std::vector<std::pair<double, int>> cases = {{0.5, 0}, {1.0, 0}, {1.01, 1}, {2.0, 1}, {2.5, 2},
                                                       {3.0, 2}, {4.0, 3}, {4.5, 4},  {5.0, 4}, {5.5, 0}};
    for (const auto& [x, tier] : cases) EXPECT_EQ(qualityTier(x), tier) << x;
}

// All four duration units are written even when zero; 90061 s is 86400 + 3600 + 60 + 1, one of
// each.
TEST(StarTexts, DurationCompactNumberAndPulse) {
    const std::vector<std::pair<long long, std::string>> durations = {
        {3725, "0Dia1Hora2Minuto5Segundos"},
        {59, "0Dia0Hora0Minuto59Segundos"},
        {90061, "1Dia1Hora1Minuto1Segundos"},
        {0, "0Dia0Hora0Minuto0Segundos"},
    };
    for (const auto& [s, text] : durations) EXPECT_EQ(durationText(s), text) << s;

    // Numbers are rounded to two decimals and then lose trailing zeros of the fraction, so 2.999
    // becomes "3", while the zeros of 1000 stay.
    const std::vector<std::pair<double, std::string>> numbers = {
        {1000, "1000"}, {1.5, "1.5"}, {0.25, "0.25"}, {2.999, "3"}, {0, "0"}, {-1.5, "-1.5"}, {0.6, "0.6"}};
    for (const auto& [v, text] : numbers) EXPECT_EQ(compactNumber(v), text) << v;

    // The pulse starts at 0.3, peaks at 1.0 after half a second and returns. The quarter points
    // lie midway, (0.3 + 1.0) / 2 = 0.65, and at the whole second 3.0 it is back at its low.
    EXPECT_NEAR(pulseAlpha(0.25), 0.65f, 1e-6f);
    EXPECT_NEAR(pulseAlpha(0.5), 1.0f, 1e-6f);
    EXPECT_NEAR(pulseAlpha(0.75), 0.65f, 1e-6f);
    EXPECT_NEAR(pulseAlpha(3.0), 0.3f, 1e-6f);
}

// Each element is judged alone, so a bad one does not spoil its neighbours: constellation 2 is set
// although 13 stands in the same list. A list updates the multipliers it names and leaves the
// others as they were.
TEST(StarMultipliers, OnlyValidElementsOfTheEffectListAreKept) {
    applyStarMults(json::parse(R"({"list":[{"starType":2,"mult":1.5},{"starType":13,"mult":9}]})"));
    EXPECT_EQ(starMult(2), 1.5);
    applyStarMults(json::parse(
        R"({"list":[{"starType":3,"mult":-1},{"starType":0,"mult":4},"x",{"mult":7},{"starType":"4","mult":"2"}]})"));
    // The negative multiplier was dropped, so constellation 3 keeps the default 1. The numeric
    // texts for constellation 4 were accepted.
    EXPECT_EQ(starMult(3), 1.0);
    EXPECT_EQ(starMult(4), 2.0);
    EXPECT_EQ(starMult(2), 1.5);  // not named again: kept
    // An object under "list" and a bare array are both ignored as a whole, although the object
    // would read as a valid element by itself.
    applyStarMults(json::parse(R"({"list": {"starType": 2, "mult": 3}})"));
    applyStarMults(json::array());
    EXPECT_EQ(starMult(2), 1.5);
    // Constellations outside 1 to 12 read as 1, so a caller can multiply without checking first.
    EXPECT_EQ(starMult(0), 1.0);
    EXPECT_EQ(starMult(13), 1.0);
    // Back to the plain multipliers for the other tests of this program.
    applyStarMults(json::parse(R"({"list":[{"starType":2,"mult":1},{"starType":4,"mult":1}]})"));
    EXPECT_EQ(starMult(2), 1.0);
}

}  // namespace star_model
}  // namespace qz::test
