// The Forge's own layout tools: the glyph-width measure, cutting and
// wrapping by measured width, the item list orders, and the markup builders
// every page shares (cells, buttons, rich text), checked on the markup they
// write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/forge/Forge.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The UTF-8 bytes of U+2026. It is three bytes long, so the tests that cut it off the end of a
// string use its size() and never assume one character.
const std::string kEllipsis = "\xE2\x80\xA6";

// Counts matches of part in text. The search resumes one byte after the last hit, so overlapping
// matches would count too; the tags and attributes looked for here cannot overlap themselves.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ForgeTextMeasure, WidthsComeFromTheTableAndUnknownCharactersMeasureTheDefault) {
    struct Case {
        // Printed when a row fails, since the texts themselves are hard to tell apart in a test
        // log.
        const char* name;
        std::string text;
        float em;  // width at size 1
    };
    // Each expected width is the sum of the glyph widths at size 1: " 09" is 0.293 for the space
    // plus 0.6367 for each digit, 1.5663 in all. An unlisted character adds 0.62 whatever its byte
    // length. A sequence cut short also adds 0.62 once, not once per byte, so "a" with two stray
    // bytes gives 0.5986 + 0.62 = 1.2186.
    const Case cases[] = {
        {"empty", "", 0.0f},
        {"space and digits", " 09", 0.293f + 2 * 0.6367f},
        {"accented like base", "ãÇ", 0.5986f + 0.6675f},
        {"unlisted latin letter", "Ä", 0.62f},
        {"ordinal and degree", "ª°", 0.5078f + 0.5195f},
        {"dashes and ellipsis", "\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA6", 0.6367f + 0.9092f + 1.0f},
        {"CJK ideograph", "\xE4\xB8\xAD", 0.62f},
        {"emoji", "\xF0\x9F\x98\x80", 0.62f},
        {"sequence cut short", "a\xE4\xB8", 0.5986f + 0.62f},
        {"tilde", "~", 0.8184f},
    };
    // Compared with a tolerance because the widths are sums of floats, which need not match the
    // literals bit for bit.
    for (const Case& c : cases) EXPECT_NEAR(Forge::textWidth(c.text, 1.0f), c.em, 1e-4) << c.name;
    // Width grows in proportion to the font size, so the table is only needed at size 1.
    EXPECT_NEAR(Forge::textWidth("Espada", 10.0f), 10.0f * Forge::textWidth("Espada", 1.0f), 1e-4);
}

TEST(ForgeTextMeasure, FitTextCutsWithAnEllipsisOnlyPastTheTolerance) {
    // The limits below are set relative to the measured width, so they keep testing the edge even
    // if a glyph width in the table changes.
    const float espada = Forge::textWidth("Espada", 9.92f);
    EXPECT_EQ(Forge::fitText("Espada", 100, 9.92f), "Espada");
    EXPECT_EQ(Forge::fitText("Espada", espada - 0.005f, 9.92f), "Espada") << "0.005 dp over still fits";
    // Cut: the ellipsis takes its own width, so what is left of the text is
    // the longest start that fits beside it.
    const std::string cut = Forge::fitText("Espada", espada - 1.0f, 9.92f);
    // Must stop the test when it fails: the sizes are unsigned, so a shorter result would wrap the
    // subtraction below to a huge offset and substr would throw.
    ASSERT_GE(cut.size(), kEllipsis.size());
    EXPECT_EQ(cut.substr(cut.size() - kEllipsis.size()), kEllipsis);
    const std::string kept = cut.substr(0, cut.size() - kEllipsis.size());
    // A shortage of 1 dp costs two letters. The ellipsis is 1.0 em, 9.92 dp here, so 10.92 dp must
    // be freed; the last "a" gives back only 0.5986 * 9.92 = 5.94 dp, and the "d" has to go as
    // well.
    EXPECT_EQ(kept, "Espa");
    // The cut text may pass the limit by the small tolerance, hence the 0.01 dp of slack.
    EXPECT_LE(Forge::textWidth(cut, 9.92f), espada - 1.0f + 0.01f);
    // The ellipsis alone is 9.92 dp wide and is returned even for a limit of 3 dp, so callers
    // cannot rely on the result being within the width they asked for.
    EXPECT_EQ(Forge::fitText("Espada", 3.0f, 9.92f), kEllipsis) << "not even one letter fits";
    // Multi-byte characters are never split.
    EXPECT_EQ(Forge::fitText("ããããã", Forge::textWidth("ãã", 10) + Forge::glyphWidth(0x2026) * 10, 10), "ãã" + kEllipsis);
}

TEST(ForgeTextMeasure, WrapTextBreaksByMeasuredWidthAndNeverCutsAWord) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // Measured rather than written out, so that two words fill the line exactly and the third one
    // has to move to the next.
    const float ab = Forge::textWidth("ab ab", 10);
    const Case cases[] = {
        {"empty text is one empty line", "", 50, {""}},
        {"a long word stands alone", "Desmontagem", 20, {"Desmontagem"}},
        {"long word between short ones", "a Desmontagem b", 20, {"a", "Desmontagem", "b"}},
        {"exact width keeps the line", "ab ab ab", ab, {"ab ab", "ab"}},
        {"double space keeps an empty word", "ab  ab", 1000, {"ab  ab"}},
    };
    // At width 20 and size 10 "Desmontagem" is wider than the line. It gets a line of its own,
    // uncut, and neither neighbour is pulled onto it.
    for (const Case& c : cases) EXPECT_EQ(Forge::wrapText(c.text, c.width, 10), c.lines) << c.name;
    // Unlike wrapText, which keeps a double space, this one reduces each run of spaces to one and
    // drops those at both ends; a text of spaces alone becomes empty.
    EXPECT_EQ(Forge::squeezeSpaces("  Espada   de  Ferro "), "Espada de Ferro");
    EXPECT_EQ(Forge::squeezeSpaces("    "), "");
}

TEST(ForgeOrders, ListOrdersFollowTheirKeysAndTieBreaks) {
    // No two rows share all three keys, so the sorted result is fully determined although
    // std::sort does not keep the order of equal elements.
    json mats = json::array({{{"templateId", 20}, {"color", 1}, {"slotId", 1}},
                             {{"templateId", 10}, {"color", 2}, {"slotId", 1}},
                             {{"templateId", 10}, {"color", 4}, {"slotId", 7}},
                             {{"templateId", 10}, {"color", 4}, {"slotId", 3}},
                             {{"templateId", 10}, {"color", 4}}});
    std::sort(mats.begin(), mats.end(), Forge::materialOrder);
    // Template rises, colour falls within it, then slot rises; a missing slotId counts as 0 and so
    // leads its group. The -1 is only a marker for the row with colour 2, whose slot is 1, as the
    // check below translates it.
    const std::vector<std::pair<int, int>> want = {{10, 0}, {10, 3}, {10, 7}, {10, -1}, {20, 1}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(mats[i]["templateId"], want[i].first) << i;
        EXPECT_EQ(mats[i].value("slotId", 0), want[i].second < 0 ? 1 : want[i].second) << i;
    }
    EXPECT_EQ(mats[3]["color"], 2) << "colours downward within a template";

    // Fractions of a colour are dropped before comparing. Slot 1 therefore goes before slot 9, and
    // the reversed call must give false for the order to be usable by std::sort.
    const json c27 = {{"color", 2.7}, {"slotId", 9}}, c22 = {{"color", 2.2}, {"slotId", 1}};
    EXPECT_TRUE(Forge::candidateOrder(c22, c27)) << "2.7 and 2.2 are both 2: the slot decides";
    EXPECT_FALSE(Forge::candidateOrder(c27, c22));
    EXPECT_TRUE(Forge::colorOrder(c22, c27));

    json recipes = json::array({{{"reqLevel", 40}, {"id", 1}}, {{"reqLevel", 20}, {"id", 2}},
                                {{"reqLevel", 40}, {"id", 3}}, {{"id", 4}}});
    // Recipe 4 has no reqLevel, counts as level 0 and comes first. Recipes 1 and 3 share level 40
    // and stay in the order they came in, which a stable sort guarantees for equal keys.
    std::stable_sort(recipes.begin(), recipes.end(), Forge::recipeOrder);
    std::vector<int> ids;
    for (const json& r : recipes) ids.push_back(r["id"].get<int>());
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 1, 3}));

    Forge::EquipEntry a, b;
    a.slotId = 3;
    b.slotId = 11;
    // Slots compare as numbers; compared as text, 11 would come before 3.
    EXPECT_TRUE(Forge::slotOrder(a, b));
    // Texts that are no number read as 0 and keep every order strict.
    const json nan = {{"templateId", "nan"}, {"color", "nan"}};
    // An element must never go before itself, otherwise std::sort has undefined behaviour.
    EXPECT_FALSE(Forge::materialOrder(nan, nan));
    EXPECT_FALSE(Forge::colorOrder(nan, json{{"color", 0}}));
}

TEST(ForgeMarkup, QualityBordersAndCountBadgesOfTheBagCell) {
    struct Case {
        const char* name;
        json item;
        std::string count;
        const char* border;    // the quality colour, or "" for none
        const char* badgeBox;  // the count badge's box, or "" for none
    };
    // The quality may come under color, colorCode or quality. Values just outside the coloured
    // range, 0 and 7, get no border, the same as an item without the key.
    const Case cases[] = {
        {"quality 0 has no border", {{"color", 0}}, "", "", ""},
        {"quality 7 has no border", {{"color", 7}}, "", "", ""},
        {"no quality key", json::object(), "", "", ""},
        {"quality 6", {{"color", 6}}, "", "#f4f7ff", ""},
        {"colorCode is read", {{"colorCode", 3}}, "", "#c03bff", ""},
        {"one character", {{"quality", 1}}, "7", "#1aff1a", "left:18.67dp; top:34.77dp; width:13.05dp; height:9.11dp;"},
        {"three characters", {{"color", 2}}, "x12", "#1f6bff", "left:17.30dp; top:34.77dp; width:14.42dp; height:9.11dp;"},
    };
    for (const Case& c : cases) {
        // bagCell records every cell it draws in listCells, so each case gets a panel of its own.
        Forge forge;
        const std::string m = forge.bagCell(c.item, 0, 0, false, "aux", "1", c.count);
        const std::string border = std::string("border-color:") + c.border + ";";
        EXPECT_EQ(count(m, "class=\"qb\""), *c.border ? 1 : 0) << c.name;
        if (*c.border) EXPECT_NE(m.find(border), std::string::npos) << c.name << "\n" << m;
        EXPECT_EQ(count(m, "class=\"em\""), *c.badgeBox ? 1 : 0) << c.name;
        if (*c.badgeBox) {
            Forge other;
            // Drawn again at y 12 to check that the badge moves with the cell: its top is 22.77 dp
            // below the cell's, 12 + 22.77 = 34.77. The badge is anchored on its right edge and
            // grows leftwards: 18.67 + 13.05 and 17.30 + 14.42 both end at 31.72.
            const std::string at = other.bagCell(c.item, 0, 12, false, "aux", "1", c.count);
            EXPECT_NE(at.find(c.badgeBox), std::string::npos) << c.name << "\n" << at;
        }
    }
}

TEST(ForgeMarkup, ABagCellWithoutIconStillDrawsAndRegistersItself) {
    Forge forge;
    const std::string m = forge.bagCell({{"color", 2}, {"templateId", 5101}}, 10, 20, true, "aux", "77", "x5");
    EXPECT_NE(m.find("web/fg-aux-slot.png"), std::string::npos);
    EXPECT_EQ(count(m, "<img"), 1) << "only the frame: no icon without iconCode";
    EXPECT_EQ(count(m, " opacity:0.6;"), 3) << "frame, border and badge dimmed; the mark is not";
    EXPECT_NE(m.find(">B</div>"), std::string::npos);
    EXPECT_NE(m.find("data-act=\"aux\" data-id=\"77\""), std::string::npos);
    // Stops the test on failure, because the checks below index the first entry.
    ASSERT_EQ(forge.listCells.size(), 1u);
    EXPECT_EQ(forge.listCells[0].act, "aux");
    EXPECT_EQ(forge.listCells[0].id, "77");
    // The cell is registered even without an icon; the path is then left empty.
    EXPECT_EQ(forge.listCells[0].iconPath, "");
    EXPECT_EQ(forge.listCells[0].x, 10.0f);
    // With an icon: the icon carries the item's link and its tooltip.
    const std::string withIcon = forge.bagCell({{"instanceId", 9}, {"iconCode", "img/x.png"}, {"name", "A"}}, 0, 0, false,
                                               "aux", "9", "");
    EXPECT_EQ(count(withIcon, "<img"), 2);
    EXPECT_NE(withIcon.find("src=\"img/x.png\""), std::string::npos);
    EXPECT_NE(withIcon.find(" data-tip=\""), std::string::npos);
    EXPECT_NE(withIcon.find(" data-link=\""), std::string::npos);
    // The same panel drew both cells, so the second one is read from the end of the list.
    EXPECT_EQ(forge.listCells.back().iconPath, "img/x.png");
}

TEST(ForgeMarkup, SlotCellsShowThePlaceholderWheneverNoIconIsDrawn) {
    Forge forge;
    // A null item means an empty slot: the frame and the word are drawn, but no quality border. At
    // full opacity no opacity property is written at all.
    const std::string empty = forge.slotCell("star-slot", nullptr, 100, 50, 1.0f, "Equipamento");
    EXPECT_NE(empty.find("web/fg-star-slot.png"), std::string::npos);
    EXPECT_NE(empty.find("color:#fff076"), std::string::npos);
    // Bold at the smallest size, a word wider than the cell is cut to it.
    EXPECT_NE(empty.find(">Equi\u2026</div>"), std::string::npos) << empty;
    EXPECT_EQ(empty.find("class=\"qb\""), std::string::npos);
    EXPECT_EQ(empty.find("opacity"), std::string::npos);
    EXPECT_EQ(empty.find("class=\"hit\""), std::string::npos) << "a slot has no click area";
    // An item without an icon keeps its border and still shows the word, so a slot in use never
    // looks blank.
    const std::string noIcon = forge.slotCell("star-slot", {{"color", 4}}, 100, 50, 0.5f, "Pedra");
    EXPECT_NE(noIcon.find("border-color:#ff6a00;"), std::string::npos);
    EXPECT_NE(noIcon.find(">Pedra</div>"), std::string::npos);
    EXPECT_NE(noIcon.find(" opacity:0.50;"), std::string::npos);
    const std::string icon = forge.slotCell("star-slot", {{"iconCode", "img/a.png"}}, 100, 50, 1.0f, "Pedra");
    EXPECT_EQ(icon.find("Pedra"), std::string::npos);
    // The icon sits 3 dp inside the slot's corner: a slot at 100, 50 puts it at 103, 53.
    EXPECT_NE(icon.find("left:103.00dp; top:53.00dp; width:28.00dp; height:28.00dp;"), std::string::npos);
    EXPECT_TRUE(forge.listCells.empty()) << "slots register no drag source";
}

TEST(ForgeMarkup, DisabledButtonsCannotBeClickedAndRichTextWrapsPlainRuns) {
    const std::string on = Forge::actionButton(10, 10, 80, "Forjar", true, "craft");
    const std::string off = Forge::actionButton(10, 10, 80, "Forjar", false, "craft");
    EXPECT_NE(on.find("data-act=\"craft\""), std::string::npos);
    // The disabled form is drawn without a button element, so it carries nothing that could send
    // the action.
    EXPECT_EQ(off.find("<button"), std::string::npos);
    EXPECT_NE(off.find("color:#6b7284"), std::string::npos);

    struct Case {
        const char* name;
        std::string markup;
        std::string content;
    };
    // Only text outside tags is wrapped; a span that brings its own style passes through unchanged
    // with its content. Spaces at the ends of a run are kept. A tag that is never closed is copied
    // as it stands to the end of the text.
    const Case cases[] = {
        {"three runs", "A <span style=\"color:#f00\">B</span> C",
         "<span class=\"in\">A </span><span style=\"color:#f00\">B</span><span class=\"in\"> C</span>"},
        {"line break passes", "A<br/>B", "<span class=\"in\">A</span><br/><span class=\"in\">B</span>"},
        {"unclosed tag ends it", "A <b and more", "<span class=\"in\">A </span><b and more"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        const std::string m = Forge::richText(0, 0, 100, 12, 13, c.markup, "#fff", "left", false);
        const std::size_t open = m.find('>') + 1;
        // Drops the outer box: everything up to the first ">" and the six characters of the
        // closing div.
        EXPECT_EQ(m.substr(open, m.size() - open - 6), c.content) << c.name;
    }
    EXPECT_EQ(Forge::textShadow(1), " font-effect: shadow(0dp 0.62dp #000000);");
    // The inner box is shifted back by the clip's own offset, so children keep using panel
    // coordinates: a child at left 130 still appears at 130, and is only cut at the clip's edges.
    // Both boxes are left open for the caller to close.
    EXPECT_EQ(Forge::workAreaClip(),
              "<div class=\"clip\" style=\"left:120.10dp; top:60.40dp; width:362.60dp; height:339.20dp;\">"
              "<div style=\"left:-120.10dp; top:-60.40dp; width:648.00dp; height:410.00dp;\">");
}

TEST(ForgeMarkup, OperationLabelsSplitTallRowsAndCutShortOnes) {
    // Tall rows take two lines; a short row's title is cut to the row.
    const float x = Forge::kOpLabelX, w = Forge::kOpLabelW;
    // A height of 28.4 allows two lines, each written as its own box, broken between words where
    // the measured width runs out.
    const std::string tall = Forge::operationLabel(x, 64.7f, w, 28.4f, "Aprimorar Arma Celestial", false);
    EXPECT_EQ(count(tall, "<div"), 2);
    EXPECT_NE(tall.find(">Aprimorar Arma</div>"), std::string::npos) << tall;
    EXPECT_NE(tall.find(">Celestial</div>"), std::string::npos) << tall;
    const std::string shortRow = Forge::operationLabel(x, 64.7f, w, 20.5f, "Aprimorar Arma Celestial", true);
    EXPECT_EQ(count(shortRow, "<div"), 1);
    EXPECT_NE(shortRow.find(kEllipsis + "</div>"), std::string::npos) << shortRow;
    EXPECT_NE(shortRow.find("color:#fff3c0"), std::string::npos) << "the chosen operation is lighter";
    // The cut goes by characters, not words, so the space before the dropped word stays in front
    // of the ellipsis.
    const std::string open = Forge::operationLabel(x, 64.7f, w, 20.5f, "Abrir engastes no equipamento", false);
    EXPECT_NE(open.find(">Abrir engastes " + kEllipsis + "</div>"), std::string::npos) << open;
    const std::string upgrade = Forge::operationLabel(x, 64.7f, w, 28.4f, "Aprimorar equipamento", false);
    EXPECT_NE(upgrade.find(">Aprimorar</div>"), std::string::npos) << upgrade;
    EXPECT_NE(upgrade.find(">equipamento</div>"), std::string::npos) << upgrade;
}

}  // namespace
}  // namespace qz::test
