// The wing panels' label, button and check box builders: estimated text
// widths, the split at the middle space, and how a label or a button fits
// a box that is too narrow for its text.
#include <gtest/gtest.h>

#include <string>

#include "panels/wings/WingMarkup.h"

namespace qz::test {
namespace {

struct WidthCase {
    const char* text;
    float size;
    bool bold;
    float expected;
};

TEST(WingTextWidth, GlyphFactorsPerCharacter) {
    const WidthCase cases[] = {
        {"Ilm", 10, false, 15.2f},
        {"Ilm", 10, true, 16.416f},
        {"", 12, false, 0.0f},
        {"MW", 10, false, 21.0f},
        {"Ab", 10, false, 13.0f},         // other capital 0.7, other lower case 0.6
        {"(f)", 10, false, 12.6f},        // 0.42 each
        {"S\xC3\xADntese", 10, false, 41.2f},  // S 0.7, i-acute counted once 0.6, n t e s e
        {"\xEF\xBC\xA1", 10, false, 10.0f},    // a full-width form counts 1.0
        {"\xE2\x82\xAC", 10, false, 6.0f},     // any other sequence once, by its lead byte
    };
    for (const WidthCase& c : cases)
        EXPECT_NEAR(estimateTextWidth(c.text, c.size, c.bold), c.expected, 1e-3) << c.text;
}

TEST(WingTextWidth, SplitAtTheSpaceNearestTheMiddle) {
    struct Case {
        const char* text;
        bool splits;
        const char* first;
        const char* second;
    } cases[] = {
        {"a b c", true, "a", "b c"},          // spaces at 1 and 3, both one from 2: the earlier
        {"Evoluir Penas", true, "Evoluir", "Penas"},
        {"uma duas tres quatro", true, "uma duas", "tres quatro"},
        {"Palavra", false, "x", "y"},         // untouched outputs
    };
    for (const Case& c : cases) {
        std::string first = "x", second = "y";
        EXPECT_EQ(splitAtMiddleSpace(c.text, first, second), c.splits) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST(WingLabel, FitsShrinksSplitsOrCuts) {
    // Fits: its own size, line height = box height.
    const std::string fits = wingLabel(3, 1, 88, 19, "Abrir", "#fff", "left", 11, false, 8.5f);
    EXPECT_NE(fits.find("class=\"lab\""), std::string::npos) << fits;
    EXPECT_NE(fits.find("font-size:11.00dp"), std::string::npos) << fits;
    EXPECT_NE(fits.find("line-height:19.00dp"), std::string::npos) << fits;

    // Slightly too wide: shrunk to avail * size / width.
    const std::string shrunk = wingLabel(0, 0, 40, 18, "abcdegh", "#fff", "left", 10, false, 5);
    // width 7 * 0.6 * 10 = 42; avail 38 -> 10 * 38 / 42 = 9.05
    EXPECT_NE(shrunk.find("font-size:9.05dp"), std::string::npos) << shrunk;

    // Two words far too wide in a box high enough: two lines, half the height.
    const std::string two = wingLabel(0, 0, 50, 24, "Reset de Atributo", "#fff", "left", 12, false, 9.5f);
    EXPECT_NE(two.find("class=\"lab wrap\""), std::string::npos) << two;
    EXPECT_NE(two.find("line-height:12.00dp"), std::string::npos) << two;
    EXPECT_NE(two.find("Reset de<br/>Atributo"), std::string::npos) << two;

    // The same in a low box, and a single word: cut at the minimum size.
    for (const char* text : {"Reset de Atributo", "Supercalifragilistico"}) {
        const std::string cut = wingLabel(0, 0, 50, 18, text, "#fff", "left", 12, false, 9.5f);
        EXPECT_NE(cut.find("class=\"lab\""), std::string::npos) << cut;
        EXPECT_NE(cut.find("font-size:9.50dp"), std::string::npos) << cut;
        EXPECT_NE(cut.find("..."), std::string::npos) << cut;
    }

    // Texts are escaped; bold adds its weight.
    const std::string esc = wingLabel(0, 0, 200, 18, "a<b>&\"", "#fff", "center", 11, true, 9);
    EXPECT_NE(esc.find("a&lt;b&gt;&amp;&quot;"), std::string::npos) << esc;
    EXPECT_NE(esc.find("font-weight:bold;"), std::string::npos) << esc;
}

TEST(WingLabel, LineLabelOfWidthZeroTakesTheTextWidth) {
    const std::string l = lineLabel(80, 180, "Carregando...", 0, "#ffffff", "center", 12);
    // width = estimate + 4, never shrunk
    const float w = estimateTextWidth("Carregando...", 12, false) + 4;
    char box[64];
    std::snprintf(box, sizeof box, "width:%.2fdp; height:18.00dp;", w);
    EXPECT_NE(l.find(box), std::string::npos) << l;
    EXPECT_NE(l.find("font-size:12.00dp"), std::string::npos) << l;
}

TEST(WingButton, DisabledWidenedAndTwoLines) {
    const std::string off = wingButton(10, 20, 80, "upgrade", "fup", "one", false, "btn", 80);
    EXPECT_NE(off.find("class=\"btn off\""), std::string::npos) << off;
    EXPECT_NE(off.find("data-act=\"noop\""), std::string::npos) << off;
    EXPECT_NE(off.find(">upgrade</div>"), std::string::npos) << off;
    EXPECT_NE(off.find("height:23.00dp"), std::string::npos) << off;

    // Needs more than it has even at 11, the least a button's label is drawn
    // at: widened up to maxW and centred on the box.
    const std::string label = "todas as atualizações";
    const float n = estimateTextWidth(label, 11, true) + 10;
    const std::string wide = wingButton(100, 0, 60, label, "fup", "all", true, "btn", 400);
    char left[64];
    std::snprintf(left, sizeof left, "left:%.2fdp; top:0.00dp; width:%.2fdp;", 100 - (n - 60) * 0.5f, n);
    EXPECT_NE(wide.find(left), std::string::npos) << wide;
    EXPECT_NE(wide.find("class=\"btn hit\""), std::string::npos) << wide;

    // Capped by maxW with a space: two lines, 30 dp high.
    const std::string two = wingButton(0, 0, 60, label, "fup", "all", true, "ybtn", 70);
    EXPECT_NE(two.find("class=\"ybtn two hit\""), std::string::npos) << two;
    EXPECT_NE(two.find("height:30.00dp"), std::string::npos) << two;
    EXPECT_NE(two.find("<br/>"), std::string::npos) << two;
    // Two lines never below 11 dp, however narrow the button.
    const std::string narrow = wingButton(0, 0, 50, "Aprimoramento Automático", "star", "all", true, "btn", 50);
    EXPECT_NE(narrow.find("font-size:11.00dp"), std::string::npos) << narrow;
    // A label whose one space ends it stays on one line.
    const std::string trailing = wingButton(0, 0, 40, "síntese ", "join", "", true, "btn", 40);
    EXPECT_EQ(trailing.find("<br/>"), std::string::npos) << trailing;
    EXPECT_NE(trailing.find("font-size:11.00dp"), std::string::npos) << trailing;

    // The short button of the other class is 20 high.
    EXPECT_NE(wingButton(0, 0, 100, "ok", "a", "", true, "cybtn", 0).find("height:20.00dp"), std::string::npos);
}

TEST(WingCheckbox, LabelWidthAndTick) {
    const std::string on = wingCheckbox(5, 6, true, "crit", "", 50, "#fff");
    EXPECT_NE(on.find("width:18.00dp; height:16.00dp;"), std::string::npos) << on;  // empty label: width 0
    EXPECT_NE(on.find("class=\"cb on\""), std::string::npos) << on;
    const std::string off = wingCheckbox(5, 6, false, "viewbox", "Usar", 0, "#fff");
    EXPECT_NE(off.find("class=\"cb\""), std::string::npos) << off;
    EXPECT_NE(off.find(">Usar</div>"), std::string::npos) << off;
    EXPECT_NE(off.find("data-act=\"viewbox\""), std::string::npos) << off;
}

}  // namespace
}  // namespace qz::test
