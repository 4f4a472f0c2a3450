// Number texts, short text helpers and the data merge the panels share.
#include "panels/PanelText.h"
#include "panels/SysPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace qz {
namespace panel_text_helpers_test {

using nlohmann::json;

// Checks the panels' text and JSON helpers with tables of rows. The text helpers run while their
// table is being built, and a loop then compares each result with the expected text, so one
// failing row does not hide the others. The merge is tried first on a bare holder with a document
// and a flag, then on a class derived from SysPanel.
TEST(PanelNumberTexts, FixedDecimalsRoundingAndGrouping) {
    const struct {
        std::string actual;
        const char* expected;
    } rows[] = {
        {formatFixed2d(-0.5), "-0.50"},
        {formatFixed2d(2.345), "2.35"},
        {formatFixed2d(1e40), "1000000000000000030378602842700"},  // a 32-byte buffer keeps 31 characters
        {formatFixed0d(12.4), "12"},
        {formatFixed0d(-12.6), "-13"},
        {formatFixed0d(1e40), "1000000000000000030378602842700"},
        {formatDecimals(12.5, 2), "12.5"},
        {formatDecimals(3, 2), "3"},
        {formatDecimals(0.125, 4), "0.125"},
        {formatDecimals(0.004, 2), "0"},
        {formatDecimals(-0.001, 2), "-0"},
        {formatDecimals(100, 1), "100"},  // only the decimals' zeros go
        {formatDecimals(2.5, 0), "3"},
        {formatDecimals(-2.5, 0), "-3"},
        {formatDecimals(-0.4, 0), "0"},
        {formatDecimals(1234.6, 0), "1235"},
        {formatDecimals(2.5, -4), "3"},
        {formatDecimals(1e20, 0), "100000000000000000000"},
        {roundedNumberText(12345.6), "12346"},
        {roundedNumberText(2.5), "3"},
        {roundedNumberText(-2.5), "-3"},
        {roundedNumberText(7.49), "7"},
        {groupedNumber(-1), "-1"},
        {groupedNumber(0), "0"},
        {groupedNumber(100), "100"},
        {groupedNumber(1000), "1.000"},
        {groupedNumber(1000000), "1.000.000"},
        {groupedNumber(-1234567), "-1.234.567"},
        {groupedNumber(std::numeric_limits<std::int64_t>::min()), "-9.223.372.036.854.775.808"},
    };
    // Halves move away from zero when no decimals are asked for (2.5 gives 3, -2.5 gives -3), and
    // a negative count of decimals acts as none. A value that rounds away keeps its sign only with
    // decimals: -0.001 at two gives "-0", -0.4 at none gives "0". The smallest 64-bit number has
    // no positive counterpart in its type, so grouping it must not depend on negating it.
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected);
    // The double nearest to 1e60 lies just below it, hence 60 digits led by nines; a 32-byte
    // buffer would cut them.
    EXPECT_EQ(formatDecimals(1e60, 2), "999999999999999949387135297074018866963645011013410073083904");  // whole
}

TEST(PanelShortTexts, BeforePipeEscapeAndIconSources) {
    const struct {
        std::string actual;
        const char* expected;
    } rows[] = {
        {beforePipe("sk101|2|x"), "sk101"},
        {beforePipe("sk101"), "sk101"},
        {beforePipe("|sk101"), ""},
        {beforePipe(""), ""},
        {escRml("A & \"B\" <c>"), "A &amp; &quot;B&quot; &lt;c&gt;"},
        {iconImagePath("img/icons/x.png"), "img/icons/x.png"},
        {iconImagePath(""), ""},
        {iconImagePath("abc"), ""},
        {iconImagePath("imgx/1.png"), ""},
        {iconImagePath("0"), ""},
    };
    // A text without a pipe comes back whole, and one that starts with a pipe gives an empty text.
    // "imgx/1.png" shows that the folder name must match up to its slash.
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected);
}

TEST(JsonFirstStr, FirstNonEmptyTextOrNumberElseTheFallback) {
    // The number in "big" is odd and above 2^53, so a detour through double would change its last
    // digit.
    const json record = {{"empty", ""}, {"flag", true}, {"count", 42}, {"big", 12345678901234567LL},
                         {"name", "Ygg"}, {"list", json::array({"a"})}};
    const struct {
        std::string actual;
        const char* expected;
    } rows[] = {
        {jsonFirstStr(record, {"missing", "empty", "name"}, "-"), "Ygg"},
        {jsonFirstStr(record, {"flag", "list", "count", "name"}, "-"), "42"},
        {jsonFirstStr(record, {"big"}, "-"), "12345678901234567"},
        {jsonFirstStr(record, {"empty", "flag", "list"}, "Guardião"), "Guardião"},
        {jsonFirstStr(record, {}, "0"), "0"},
        {jsonFirstStr(json::array({record}), {"name"}, "50"), "50"},
    };
    // Keys are tried in the order given; missing ones, empty texts, booleans and arrays are passed
    // over. A record inside an array is not searched, so that row gets its fallback "50".
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected);
}

// The shape the merge works on: a data document and the rebuild mark.
struct DataHolder {
    json data;
    bool dirty = false;
};

// Only top-level keys merge: the new "a" replaces the old one whole, so "y" is gone while "b"
// stays. A null is stored and does not delete its key. An empty object still sets the mark,
// whereas an array, a null or a text holding JSON leaves both members alone.
TEST(MergePanelData, ShallowMergeOfObjectsOnlyAndOneRebuildMark) {
    const struct {
        json before;
        json value;
        json after;
        bool dirty;
    } rows[] = {
        {{{"a", {{"y", 2}}}, {"b", 3}}, {{"a", {{"x", 1}}}}, {{"a", {{"x", 1}}}, {"b", 3}}, true},
        {{{"b", 3}}, json::object(), {{"b", 3}}, true},
        {{{"b", 3}}, {{"c", nullptr}}, {{"b", 3}, {"c", nullptr}}, true},
        {{{"b", 3}}, json::array({1}), {{"b", 3}}, false},
        {{{"b", 3}}, json(), {{"b", 3}}, false},
        {{{"b", 3}}, json("{\"c\":1}"), {{"b", 3}}, false},
        {json(), {{"c", 1}}, {{"c", 1}}, true},
        {json::array({1}), {{"c", 1}}, {{"c", 1}}, true},
    };
    for (const auto& row : rows) {
        // A new holder for each row starts with the mark unset, so a mark left by an earlier row
        // cannot show up here.
        DataHolder panel{row.before};
        mergePanelData(panel, row.value);
        EXPECT_EQ(panel.data, row.after) << row.value.dump();
        EXPECT_EQ(panel.dirty, row.dirty) << row.value.dump();
    }
}

// A real panel: the merge reaches its data and its base's rebuild mark.
class MergingPanel : public SysPanel {
public:
    const char* documentFile() override { return "none.rml"; }
    float width() override { return 100; }
    float height() override { return 100; }
    json data = {{"level", 1}};
};

TEST(MergePanelData, WorksOnAPanel) {
    MergingPanel panel;
    mergePanelData(panel, json{{"level", 2}, {"name", "Ygg"}});
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(panel.data, (json{{"level", 2}, {"name", "Ygg"}}));
}

}  // namespace panel_text_helpers_test
}  // namespace qz
