// The Santidade texts and markup pieces: countdown and grouped numbers, the
// numeric member reader of the server's popups, and the chip row, ring track,
// countdown bar and button row builders.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/sant/SantText.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Counts matches that do not overlap. The part must not be empty, because the search would then
// never move forward.
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Seconds are rounded up before they are split, so 59.0001 becomes 60 and carries into 01:00.
// Minutes do not roll over into hours: 6000 s reads 100:00. Negative and NaN input gives 00:00.
TEST(SantText, MinSecRoundsUpAndNeverGoesNegative) {
    const std::pair<double, const char*> cases[] = {
        {873, "14:33"}, {0.2, "00:01"}, {75.2, "01:16"}, {900, "15:00"}, {0, "00:00"},
        {-5, "00:00"},  {6000, "100:00"}, {59.0001, "01:00"}, {std::numeric_limits<double>::quiet_NaN(), "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formatMinSec(seconds), text) << seconds;
}

// Rounding comes before grouping, so 999.5 gains a separator as 1.000. The sign follows the input
// and not the rounded value, which is why -0.4 reads "-0".
TEST(SantText, GroupedRoundsHalvesAwayAndKeepsTheSign) {
    const std::pair<double, const char*> cases[] = {
        {1462300, "1.462.300"}, {-0.4, "-0"}, {999.5, "1.000"}, {-2.5, "-3"},
        {0, "0"},               {12, "12"},   {400000, "400.000"}, {-1234567.4, "-1.234.567"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatGrouped(value), text) << value;
}

// Values are held at 9e18 in either direction, within the range of a signed 64-bit integer, and
// NaN becomes 0. The int conversion clamps to its own limits and otherwise cuts toward zero, so
// -7.9 gives -7.
TEST(SantText, HugeAndNonFiniteValuesStayWithinRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(formatGrouped(1e300), "9.000.000.000.000.000.000");
    EXPECT_EQ(formatGrouped(-inf), "-9.000.000.000.000.000.000");
    EXPECT_EQ(formatGrouped(nan), "0");
    EXPECT_FALSE(formatMinSec(1e300).empty());
    EXPECT_EQ(formatMinSec(inf), formatMinSec(1e300));
    EXPECT_EQ(santTruncInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(santTruncInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(santTruncInt(nan), 0);
    EXPECT_EQ(santTruncInt(-7.9), -7);
    // Dividing this countdown by this span overflows a double; the bar must still come out with
    // its label.
    const std::string bar = santTrackRml(10, -1, -1, 1e300, 1e-300);
    EXPECT_NE(bar.find("Faltam "), std::string::npos);
}

// Text is read as a leading decimal number, past blanks and up to the first foreign character, so
// "  12.5x" gives 12.5. Other types, a missing member and a record that is no object give the
// default; only text without a number or beyond a double's range throws.
TEST(SantText, NumFieldReadsNumbersAndDecimalTextOrThrows) {
    const json record = {{"i", 7},          {"u", 4000000000u}, {"f", 2.5},       {"s", "  12.5x"},
                         {"n", nullptr},    {"b", true},        {"o", json::object()}, {"a", json::array({1})},
                         {"bad", "abc"},    {"huge", "1e999"},  {"neg", "-3"}};
    EXPECT_EQ(jsonNumField(record, "i", -1), 7);
    EXPECT_EQ(jsonNumField(record, "u", -1), 4000000000.0);
    EXPECT_EQ(jsonNumField(record, "f", -1), 2.5);
    EXPECT_EQ(jsonNumField(record, "s", -1), 12.5);
    EXPECT_EQ(jsonNumField(record, "neg", -1), -3);
    for (const char* key : {"n", "b", "o", "a", "missing"}) EXPECT_EQ(jsonNumField(record, key, -1), -1) << key;
    EXPECT_EQ(jsonNumField(json::array({1, 2}), "i", 9), 9);
    EXPECT_EQ(jsonNumField(json("x"), "i", 9), 9);
    EXPECT_THROW(jsonNumField(record, "bad", 0), std::invalid_argument);
    EXPECT_THROW(jsonNumField(record, "huge", 0), std::out_of_range);
    // The window's reader never throws: a bad member is its default.
    EXPECT_EQ(santNumber(record, "bad", 4), 4);
    EXPECT_EQ(santNumber(record, "s", 4), 12.5);
}

TEST(SantText, ChipsKeepTheirWidthOrScaleDownTogether) {
    std::vector<std::string> chips;
    addChip(chips, "+35.000 de Santidade", "");
    // A chip is stored as its class, a bar and its markup, so an empty class leaves a leading bar.
    EXPECT_EQ(chips.front(), "|+35.000 de Santidade");
    // 20 characters: w = 6.7 * 20 + 22 = 156.
    EXPECT_EQ(santChipRowRml(chips),
              "<div class=\"chip \" style=\"left:0.0dp; width:136.0dp; padding:0 10.0dp; text-align:center; "
              "overflow:hidden; font-size:12.0dp;\">+35.000 de Santidade</div>");

    // An image chip counts 22 more, its tag not at all; accented letters once.
    // "Total: 1.462.300" (16) -> 129.2; "<img/>1 Cristal Divino" (16) -> 151.2;
    // need 129.2 + 151.2 + 6 = 286.4 > 278: scale 278 / 286.4.
    chips.clear();
    addChip(chips, "Total: 1.462.300", "blue");
    addChip(chips, "<img src=\"img/x.png\"/>1 Cristal Divino", "");
    const std::string row = santChipRowRml(chips);
    // The scale is about 0.971 and applies to widths, gap and type alike: the second chip starts
    // near 131.2dp and 12dp type becomes 11.6dp.
    const double s = 278.0 / 286.4;
    char expectSecondLeft[32];
    std::snprintf(expectSecondLeft, sizeof expectSecondLeft, "left:%.1fdp;", s * 129.2 + 6 * s);
    EXPECT_NE(row.find("class=\"chip blue\" style=\"left:0.0dp;"), std::string::npos) << row;
    EXPECT_NE(row.find(expectSecondLeft), std::string::npos) << row;
    char fontSize[32];
    std::snprintf(fontSize, sizeof fontSize, "font-size:%.1fdp;", 12 * s);
    EXPECT_EQ(countOf(row, fontSize), 2) << row;
    EXPECT_EQ(santChipRowRml({}), "");

    std::vector<std::string> accented;
    // Three characters but six bytes: counting bytes would give 42.2dp.
    addChip(accented, "ééé", "");
    EXPECT_NE(santChipRowRml(accented).find("width:22.1dp;"), std::string::npos);  // 6.7*3+22-20
}

// The track is 392dp wide, so ten rings get 39.2 each and the first centre lies at 19.6. The base
// line joins the first and last centres, nine slots or 352.8dp; the lit line covers two slots,
// 78.4dp. Ring 4 is centred at 3.5 * 39.2 = 137.2, and its image starts 11.5 before that and its
// number 15 before.
TEST(SantText, RingTrackLightsRingsUpToDoneAndMarksTheCurrent) {
    // Ring 4 of 10: slot 39.2.
    const std::string track = santTrackRml(10, 3, 4, -1, 1);
    EXPECT_EQ(countOf(track, "<img class=\"rpip\""), 10);
    EXPECT_EQ(countOf(track, "sant-ring-on.png"), 3);
    EXPECT_EQ(countOf(track, "sant-ring-cur.png"), 1);
    EXPECT_EQ(countOf(track, "sant-ring-off.png"), 6);
    EXPECT_NE(track.find("<div class=\"rline\" style=\"left:19.6dp; width:352.8dp; background-color:#3a3220;\">"),
              std::string::npos);
    EXPECT_NE(track.find("<div class=\"rline\" style=\"left:19.6dp; width:78.4dp; background-color:#d6a640;\">"),
              std::string::npos);  // rings 1 to 3
    EXPECT_NE(track.find("src=\"img/sant-ring-cur.png\" style=\"left:125.7dp;\""), std::string::npos);
    EXPECT_NE(track.find("<div class=\"rnum cur\" style=\"left:122.2dp;\">4</div>"), std::string::npos);
    EXPECT_NE(track.find("<div class=\"rnum \" style=\"left:357.4dp;\">10</div>"), std::string::npos);
    EXPECT_EQ(track.find("class=\"bar"), std::string::npos);

    // One ring: a base line of width 0, no progress line.
    const std::string one = santTrackRml(1, 0, 1, -1, 1);
    EXPECT_NE(one.find("left:196.0dp; width:0.0dp;"), std::string::npos);
    EXPECT_EQ(countOf(one, "rline"), 1);
    EXPECT_EQ(countOf(one, "<img"), 1);
}

// The fill is 390dp times the share already spent: 75.2 of 600 s left gives 390 * 524.8 / 600 =
// 341.1. No fill is drawn when nothing is spent, when more is left than the span, or when the span
// is zero.
TEST(SantText, CountdownBarFillsWithTheTimeSpent) {
    struct Case {
        double countdown, span;
        const char* fill;  // null: no fill
        const char* label;
    };
    const Case cases[] = {
        {900, 900, nullptr, "Faltam 15:00"},
        {0, 1, "width:390.0dp;", "Pronto!"},
        {450, 900, "width:195.0dp;", "Faltam 07:30"},
        {75.2, 600, "width:341.1dp;", "Faltam 01:16"},
        {2000, 600, nullptr, "Faltam 33:20"},
        {0, 0, nullptr, "Pronto!"},
    };
    for (const Case& c : cases) {
        // The two -1 arguments leave out the rings, so the countdown decides what is built.
        const std::string bar = santTrackRml(10, -1, -1, c.countdown, c.span);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(bar.rfind("<div class=\"bar\"></div>", 0), 0u) << bar;
        EXPECT_EQ(bar.find("barf") != std::string::npos, c.fill != nullptr) << bar;
        if (c.fill) {
            EXPECT_NE(bar.find(c.fill), std::string::npos) << bar;
        }
        EXPECT_NE(bar.find(std::string("<div class=\"bart\">") + c.label + "</div>"), std::string::npos) << bar;
    }
    EXPECT_EQ(santTrackRml(10, -1, -1, -3, 900), "");  // a repair that did not run locally
}

// The text alternates act and label, and the first pair gets the primary style. Both layouts share
// the centre 220: a single button spans 135 to 305, and two span 62 to 378 with a gap of 16.
TEST(SantText, ButtonsAreCentredPairsWithEscapedLabels) {
    EXPECT_EQ(santButtonsRml("close|ENTENDI"),
              "<button class=\"btn pri\" data-act=\"close\" style=\"left:135.0dp; width:170.0dp;\">ENTENDI</button>");
    EXPECT_EQ(santButtonsRml("go|IR ATÉ LÁ|close|A & B"),
              "<button class=\"btn pri\" data-act=\"go\" style=\"left:62.0dp; width:150.0dp;\">IR ATÉ LÁ</button>"
              "<button class=\"btn sec\" data-act=\"close\" style=\"left:228.0dp; width:150.0dp;\">A &amp; B</button>");
    EXPECT_EQ(santButtonsRml(""), "");
}

}  // namespace
}  // namespace qz
