// Markup fragments, tooltip registration and item link tokens of the panels.
#include "panels/PanelMarkup.h"
#include "panels/SysPanel.h"
#include "util/Hash.h"

#include <gtest/gtest.h>

#include <string>

namespace qz {
namespace {

using nlohmann::json;

// The smallest concrete panel: only the helpers are exercised.
class BarePanel : public SysPanel {
public:
    const char* documentFile() override { return "none.rml"; }
    float width() override { return 100; }
    float height() override { return 100; }
};

TEST(BoxStyle, ScalesEveryValueAndWritesTwoDecimals) {
    EXPECT_EQ(boxStyle(1, 2, 3, 4, 1.5f), "left:1.50dp; top:3.00dp; width:4.50dp; height:6.00dp;");
    EXPECT_EQ(boxStyle(10, 20, 30.5f, 40, 1), "left:10.00dp; top:20.00dp; width:30.50dp; height:40.00dp;");
    EXPECT_EQ(plainBoxStyle(1, 2, 3, 4), "left:1.00dp; top:2.00dp; width:3.00dp; height:4.00dp;");
    EXPECT_EQ(boxStyle(-1, 0, 0, 0, 2), "left:-2.00dp; top:0.00dp; width:0.00dp; height:0.00dp;");
}

// The id goes inside a double-quoted attribute, so its "&" has to come out as "&amp;" or the
// markup would read it as the start of an entity.
TEST(HitButton, EscapesTheIdButNotTheAction) {
    EXPECT_EQ(hitButton(0, 0, 10, 10, "buy", "a&b", 1),
              "<button class=\"hit\" data-act=\"buy\" data-id=\"a&amp;b\" "
              "style=\"left:0.00dp; top:0.00dp; width:10.00dp; height:10.00dp;\"/>");
}

TEST(TextDiv, LineHeightFollowsWrapAndTextIsEscaped) {
    // Without wrapping, the line height equals the box height, 20.00, which centres the single
    // line vertically.
    const std::string oneLine = textDiv(0, 0, 100, 20, 14, "#fff", "a<b", "left", false, 1, false, "");
    EXPECT_EQ(oneLine,
              "<div class=\"tx\" style=\"left:0.00dp; top:0.00dp; width:100.00dp; height:20.00dp;"
              "line-height:20.00dp; font-size:14.00dp; color:#fff; text-align:left; font-weight:normal; "
              "white-space:nowrap; overflow:hidden;\">a&lt;b</div>");
    // With wrapping, the line height comes from the font instead: 14 * 1.25 = 17.50. Using the box
    // height here would push the second line out of the box. The extra style of the last argument
    // is appended after the fixed properties.
    const std::string wrapped = textDiv(0, 0, 100, 20, 14, "red", "x", "center", true, 1, true, "opacity:0.5;");
    EXPECT_NE(wrapped.find("line-height:17.50dp;"), std::string::npos);
    EXPECT_NE(wrapped.find("font-weight:bold; white-space:normal; overflow:hidden;opacity:0.5;\">x</div>"),
              std::string::npos);
    // Scale 2 doubles both the box height, 20 to 40, and the font, 10 to 20. A null extra style is
    // accepted like an empty one.
    const std::string scaled = textDiv(0, 0, 100, 20, 10, "red", "x", "right", false, 2, false, nullptr);
    EXPECT_NE(scaled.find("line-height:40.00dp; font-size:20.00dp;"), std::string::npos);
}

TEST(WithFontFloor, RaisesOnlyDpSizesBelowTheFloor) {
    struct Case {
        const char* name;
        const char* markup;
        const char* expected;
    };
    // Only a number directly followed by "dp" is compared with the floor. A raised size is written
    // with two decimals, while a size that passes keeps its own spelling, so "20dp" does not turn
    // into "20.00dp". The space in "font-size: 6dp" survives because only the number is replaced.
    const Case cases[] = {
        {"below", "<div style=\"font-size:5.27dp; color:#fff;\">B</div>", "<div style=\"font-size:8.70dp; color:#fff;\">B</div>"},
        {"at the floor", "font-size:8.70dp;", "font-size:8.70dp;"},
        {"above", "font-size:9.92dp;", "font-size:9.92dp;"},
        {"a space before the number", "font-size: 6dp;", "font-size: 8.70dp;"},
        {"every one", "font-size:1dp;x font-size:20dp;y font-size:7.44dp;",
         "font-size:8.70dp;x font-size:20dp;y font-size:8.70dp;"},
        {"another unit", "font-size:5px; font-size:50%;", "font-size:5px; font-size:50%;"},
        {"no number", "font-size:dp; font-size:", "font-size:dp; font-size:"},
        {"a text that only names it", "<div>font-size:3</div>", "<div>font-size:3</div>"},
        {"nothing to raise", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(withFontFloor(c.markup, 8.7f), c.expected) << c.name;
}

TEST(WithTip, InsertsAfterTheFirstTagNameAndRegisters) {
    BarePanel panel;
    const json item = {{"templateId", 5}, {"name", "Anel"}};
    // The attribute brings its own leading space, so it can be put straight behind the tag name.
    const std::string tip = panel.tipAttr(item);
    ASSERT_EQ(tip.rfind(" data-tip=\"", 0), 0u);
    // withTip registers the same item again; equal items give equal keys, which is why the
    // attribute fetched above can be used to build the expected text.
    EXPECT_EQ(panel.withTip("<div class=\"x\">a</div>", item), "<div" + tip + " class=\"x\">a</div>");
    // Fragments that cannot take an attribute stay as they are.
    const struct {
        // The first three rows fail on the item: an empty object, an array and null have nothing
        // to show. The last three fail on the markup: an attribute goes in only where a tag name
        // is followed by a space, which "<div>" lacks.
        const char* markup;
        json item;
    } unchanged[] = {
        {"<div class=\"x\">a</div>", json::object()},
        {"<div class=\"x\">a</div>", json::array({1})},
        {"<div class=\"x\">a</div>", nullptr},
        {"<div>a</div>", item},
        {"text with spaces", item},
        {"", item},
    };
    for (const auto& c : unchanged) EXPECT_EQ(panel.withTip(c.markup, c.item), c.markup) << c.markup;
}

TEST(TipAttr, SameItemSameKeyAndTheTableIsBounded) {
    BarePanel panel;
    // nlohmann::json keeps object members sorted by name, so this item and the one parsed below
    // with its members in the other order have the same compact text and therefore the same key.
    const json item = {{"b", 2}, {"a", "ção"}};
    const std::string first = panel.tipAttr(item);
    EXPECT_EQ(first, panel.tipAttr(json::parse(R"({"a":"ção","b":2})")));
    ASSERT_EQ(panel.tipTable.size(), 1u);
    // Key = FNV-1a of the compact text, decimal.
    EXPECT_EQ(first, " data-tip=\"" + std::to_string(fnv1a64("{\"a\":\"ção\",\"b\":2}")) + "\"");
    EXPECT_EQ(panel.tipTable.begin()->second, item);
    // An empty object and a plain number yield no attribute and no table entry, so the size
    // checked below is still 1.
    EXPECT_EQ(panel.tipAttr(json::object()), "");
    EXPECT_EQ(panel.tipAttr(json(3)), "");
    EXPECT_EQ(panel.tipTable.size(), 1u);

    panel.tipTable.clear();
    // Ids 0 to 4000 are 4001 distinct items, and all of them still fit. After the next one empties
    // the table, attributes handed out earlier carry keys that no longer lead to an entry.
    for (int i = 0; i < 4001; ++i) panel.tipAttr(json{{"id", i}});
    EXPECT_EQ(panel.tipTable.size(), 4001u);
    panel.tipAttr(json{{"id", 4001}});  // the 4002nd distinct item empties the table first
    EXPECT_EQ(panel.tipTable.size(), 1u);
}

TEST(TipAttr, InvalidUtf8NameDoesNotThrow) {
    BarePanel panel;
    // The bytes ff and fe never occur in UTF-8, and nlohmann's dump throws on such text by
    // default. The item must still get an attribute, not an empty string.
    EXPECT_NO_THROW(EXPECT_FALSE(panel.tipAttr(json{{"name", std::string("\xff\xfe")}}).empty()));
}

TEST(ItemLinkFromJson, PicksIdQualityLabelAndIcon) {
    // The token reads [item:id:quality:label#icon]. An id of 0 or below is passed over for the
    // next candidate, so templateId 0 gives way to itemId "1203". Ids may be numeric strings, but
    // a string quality is skipped: color "5" yields to quality 2. Brackets and "#" are removed
    // from labels because they delimit the token.
    const struct {
        const char* name;
        json item;
        const char* expected;
    } cases[] = {
        {"string id, default label", json{{"templateId", 0}, {"itemId", "1203"}, {"quality", 3}, {"name", ""}},
         "[item:1203:3:Item]"},
        {"first positive id wins", json{{"templateId", 7}, {"id", 9}, {"name", "Anel"}}, "[item:7:0:Anel]"},
        {"float id truncated", json{{"tid", 12.9}, {"title", "Capa"}}, "[item:12:0:Capa]"},
        {"no positive id", json{{"templateId", -1}, {"id", "abc"}}, ""},
        {"bool id ignored", json{{"id", true}}, ""},
        {"quality string does not count", json{{"id", 1}, {"color", "5"}, {"quality", 2}}, "[item:1:2:Item]"},
        {"negative quality written as 0", json{{"id", 1}, {"color", -4}}, "[item:1:0:Item]"},
        {"icon code", json{{"id", 1}, {"name", "X"}, {"icon", ""}, {"imgCode", "123456"}}, "[item:1:0:X#123456]"},
        {"short icon dropped", json{{"id", 1}, {"iconCode", "12"}}, "[item:1:0:Item]"},
        {"label cleaned", json{{"id", 1}, {"name", " [Espada#] "}}, "[item:1:0:Espada]"},
        {"not an object", json::array({1}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(itemLinkFromJson(c.item), c.expected) << c.name;
}

TEST(WithItemLink, EscapesTheTokenIntoTheFirstTag) {
    EXPECT_EQ(withItemLink("<img src=\"a.png\"/>", "[item:1:0:A&B]"),
              "<img data-link=\"[item:1:0:A&amp;B]\" src=\"a.png\"/>");
    // An empty token leaves the markup alone, and so does a first tag without a space after its
    // name, as with withTip.
    EXPECT_EQ(withItemLink("<img src=\"a.png\"/>", ""), "<img src=\"a.png\"/>");
    EXPECT_EQ(withItemLink("<br/>", "[item:1:0:A]"), "<br/>");
}

TEST(NlToHtmlBr, EscapesThenBreaks) {
    // Escaping has to come first; the other order would turn the inserted "<br/>" into visible
    // text.
    EXPECT_EQ(nlToHtmlBr("a<b\nc"), "a&lt;b<br/>c");
    // Only the line feed is replaced; a carriage return before it passes through.
    EXPECT_EQ(nlToHtmlBr("x\r\ny"), "x\r<br/>y");
    EXPECT_EQ(nlToHtmlBr(""), "");
}

TEST(ParseItemLinkToken, AcceptsOnlyWholeItemTokens) {
    // Recognisable start values show whether a refused token wrote to the outputs.
    long long id = -5;
    int quality = -5;
    std::string label = "keep", icon = "keep";
    // These rows cover, in order, an empty text, an empty label, another kind, a non-numeric id,
    // trailing and leading extra text, a bracket inside the label, an empty quality and a missing
    // closing bracket.
    const char* refused[] = {"", "[item:1:0:]", "[pet:1:0:Gato]", "[item:a:0:X]", "[item:1:0:X] ", "x[item:1:0:X]",
                             "[item:1:0:a]b]", "[item:1::X]", "[item:1:0:X"};
    for (const char* text : refused) {
        EXPECT_FALSE(parseItemLinkToken(text, id, quality, label, icon)) << text;
        EXPECT_EQ(label, "keep");
    }
    ASSERT_TRUE(parseItemLinkToken("[item:1203:3:Espada#123456]", id, quality, label, icon));
    EXPECT_EQ(id, 1203);
    EXPECT_EQ(quality, 3);
    EXPECT_EQ(label, "Espada");
    EXPECT_EQ(icon, "123456");
    // The 20-digit id exceeds the range of long long and is held at its maximum instead of
    // wrapping. The icon still holds "123456" from the token before, so this also shows that
    // success without an icon clears it.
    ASSERT_TRUE(parseItemLinkToken("[item:99999999999999999999:2:#123456]", id, quality, label, icon));
    EXPECT_EQ(id, 9223372036854775807LL);  // saturated
    EXPECT_EQ(label, "123456");            // a leading "#" is not an icon suffix; the label is cleaned
    EXPECT_EQ(icon, "");
    // A token built by the writer reads back.
    const std::string token = itemLinkToken(42, -1, "Poção de Vida", "9988776");
    ASSERT_TRUE(parseItemLinkToken(token, id, quality, label, icon));
    EXPECT_EQ(id, 42);
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(label, "Poção de Vida");
    EXPECT_EQ(icon, "9988776");
    // An id of 0 gives no token at all, whereas the quality of -1 above was merely raised to 0.
    EXPECT_EQ(itemLinkToken(0, 1, "x", ""), "");
}

}  // namespace
}  // namespace qz
