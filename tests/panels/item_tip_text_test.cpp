// Tooltip texts: line filtering and de-duplication, unlock line,
// badges, placed cells and the two defensive JSON readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/ItemTipText.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Both vectors are filled together by addTipLine: lines holds the text to draw, keys the form used
// to spot repeats. GoogleTest builds a new fixture for each test, so both start empty.
struct TipLinesFixture : ::testing::Test {
    std::vector<std::string> lines, keys;
    void add(const std::string& text, const std::string& prefix = "") { addTipLine(lines, keys, text, prefix); }
};

// The three inputs differ just in blanks and letter case, so they reduce to the one key "ataque
// +10". The first spelling stays in lines; the later ones must not replace it.
TEST_F(TipLinesFixture, BlanksCollapseAndCaseInsensitiveRepeatsAreDropped) {
    add("  Ataque\t+10 \n");
    add("ATAQUE +10");
    add("Ataque   +10");
    ASSERT_EQ(lines, std::vector<std::string>{"Ataque +10"});
    EXPECT_EQ(keys, std::vector<std::string>{"ataque +10"});
}

TEST_F(TipLinesFixture, PlaceholderValuesAndBlankTextAddNothing) {
    // A leading 0, a -1, null and undefined each drop the whole line, and "NULL x" shows that case
    // does not matter. The zero inside "+10" in the test above does not count as a placeholder.
    for (const char* text : {"0 de defesa", "Bônus: null", "undefined", "Nível -1", "   ", "", "\t\n", "NULL x"})
        add(text);
    EXPECT_TRUE(lines.empty());
    // A rejected line must leave no key behind either, so the two vectors stay in step.
    EXPECT_TRUE(keys.empty());
}

TEST_F(TipLinesFixture, EffectPrefixIsRemovedAndThePrefixTakesPartInTheKey) {
    add("Efeito:  Veneno", "• ");
    add("efeito: veneno", "• ");  // same line once the word is removed
    add("Veneno", "- ");          // another prefix is another line
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "• Veneno");
    EXPECT_EQ(lines[1], "- Veneno");
}

TEST_F(TipLinesFixture, MultiByteTextIsCopiedUnchanged) {
    // The letters ç and ã take two bytes each in UTF-8, so collapsing blanks byte by byte must not
    // split or alter them.
    add("Ação  de   fogo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Ação de fogo");
}

TEST(ItemEffectLines, KeepsOnlyNonEmptyStrings) {
    struct Case {
        json item;
        std::vector<std::string> expected;
    };
    // Inside the array, the number, object, empty text and null are skipped without ending the
    // scan, so "B" is still found. A bare string, a missing member and a root that is not an
    // object give an empty list.
    const std::vector<Case> cases = {
        {json{{"effectLines", {"A", 3, json::object(), "", "B", nullptr}}}, {"A", "B"}},
        {json{{"effectLines", "A"}}, {}},
        {json::object(), {}},
        {json::array({"A"}), {}},
        {json(nullptr), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(itemEffectLines(c.item), c.expected) << c.item.dump();
}

TEST(TooltipGrowthLines, UnlockTextsByTable) {
    const std::string style = "color: #ffcf66; opacity: 0.72; font-size: 9dp; margin-left: 10dp;";
    auto line = [&](const std::string& text) { return "<div class=\"ln\" style=\"" + style + "\">" + text + "</div>"; };
    struct Case {
        json item;
        std::string expected;
    };
    // Each requirement adds its own part, joined by " + " when both apply; a level of 1 or less
    // adds none. The numeral repeats "I": nextLevel 3 gives III, 0 gives I, and 15 stops at nine
    // strokes. The text "5" counts as the number 5.
    const std::vector<Case> cases = {
        {{{"reqGrowth", 3}, {"reqLevel", 40}, {"level", 2}, {"nextLevel", 3}},
         line("Nv III libera com crescimento da arma 3 + nível do personagem 40.")},
        {{{"reqLevel", 40}, {"level", 0}}, line("Libera com nível do personagem 40.")},
        {{{"reqLevel", 1}}, ""},
        {json::object(), ""},
        {{{"reqGrowth", -2}, {"reqLevel", 0}}, ""},
        {{{"reqGrowth", "5"}, {"level", 1}, {"nextLevel", 0}}, line("Nv I libera com crescimento da arma 5.")},
        {{{"reqGrowth", 5}, {"level", 1}, {"nextLevel", 15}}, line("Nv IIIIIIIII libera com crescimento da arma 5.")},
        {json::array({1, 2}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tooltipGrowthLines(c.item), c.expected) << c.item.dump();
}

TEST(TooltipMarkup, BadgesSpansLinesAndCellsEscapeTheirText) {
    EXPECT_EQ(tooltipActiveLines(true, "Força <+5>"),
              "<div class=\"ln\"><span class=\"bdg on\">[Ativo] </span>Força &lt;+5&gt;</div>");
    EXPECT_EQ(tooltipActiveLines(false, "A&B"), "<div class=\"ln\"><span class=\"bdg\">[Inativo] </span>A&amp;B</div>");
    EXPECT_EQ(tipSpan("color: red;", "\"x\""), "<span style=\"color: red;\">&quot;x&quot;</span>");
    // Unlike tipSpan, tipLineDiv inserts its content as markup, so callers must escape plain text
    // first.
    EXPECT_EQ(tipLineDiv("a", "<b>raw</b>"), "<div class=\"ln\" style=\"a\"><b>raw</b></div>");
    std::string markup = "X";
    // The cell is appended after the existing "X". Sizes get one decimal: 33.36 becomes 33.4,
    // while 1.25, an exact binary half, becomes 1.2.
    appendTipCell(markup, 1.25f, 20.0f, 33.36f, "c", "right", "<7>");
    EXPECT_EQ(markup, "X<div class=\"c\" style=\"left:1.2dp; top:20.0dp; width:33.4dp; text-align:right;\">&lt;7&gt;</div>");
}

TEST(TooltipMarkup, OverlongCellAttributesAreCutNotOverrun) {
    std::string markup;
    appendTipCell(markup, 0, 0, 0, std::string(3000, 'k'), "left", "t");
    EXPECT_EQ(markup.size(), 1023u + 1u + 6u);  // the 1024-byte tag buffer, the text, "</div>"
}

TEST(JsonReaders, NumberOrByTable) {
    const json obj = {{"empty", ""}, {"num", 12.5}, {"text", "12abc"}, {"yes", true}, {"no", false},
                      {"arr", json::array()}, {"nul", nullptr}};
    struct Case {
        std::string key;
        double expected;
    };
    // The fallback 7 differs from every real value here, so a 7 proves the default was used.
    // "12abc" yields its leading number, 12, whereas empty text, an array and null yield the
    // fallback.
    const std::vector<Case> cases = {{"empty", 7}, {"num", 12.5}, {"text", 12}, {"yes", 1}, {"no", 0},
                                     {"arr", 7},   {"nul", 7},    {"missing", 7}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(jsonDouble(obj, c.key, 7, kJsonLoose), c.expected) << c.key;
    // The key "0" must not be taken as an index into the array.
    EXPECT_DOUBLE_EQ(jsonDouble(json::array({1}), "0", 7, kJsonLoose), 7);
    EXPECT_DOUBLE_EQ(jsonDouble(json(3), "x", 7, kJsonLoose), 7);
}

TEST(JsonReaders, FieldTextByTable) {
    const json obj = {{"f", 2.5},           {"big", 1e20},  {"b", true},        {"s", "texto"},
                      {"neg", -42},         {"u", 18446744073709551615ull},     {"o", json::object()}};
    struct Case {
        std::string key;
        std::string expected;
    };
    // Only text and numbers produce output; a flag or an object gives an empty string. The
    // unsigned maximum, 2^64 - 1, is shown as its signed 64-bit reading, -1.
    const std::vector<Case> cases = {{"f", "2.5"},  {"big", "1e+20"}, {"b", ""}, {"s", "texto"},
                                     {"neg", "-42"}, {"u", "-1"},     {"o", ""}, {"missing", ""}};
    for (const Case& c : cases) EXPECT_EQ(jsonFieldText(obj, c.key), c.expected) << c.key;
    EXPECT_EQ(jsonFieldText(json("x"), "x"), "");
}

}  // namespace
}  // namespace qz::test
