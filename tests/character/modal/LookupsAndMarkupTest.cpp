// The shared JSON lookups and the absolute-layout markup builders.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "tests/character/modal/ModalFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Pins down how loosely typed service data is read and how layout values become markup. The lookup
// tests feed members of the wrong type, out of range or under a second spelling, and expect a
// plain fallback instead of an exception. The bag test goes through a real inventory event, so it
// covers the stored state as well as the search. The markup tests compare whole strings, so a
// changed attribute order or number format fails them too.
TEST(JsonLookups, TextOfAMember) {
    // The ull suffix makes the parser's unsigned type hold 2^64-1, a value that does not fit a
    // signed 64-bit integer.
    const json obj = {{"f", 12.9}, {"n", -3.7}, {"i", 42}, {"u", 18446744073709551615ull}, {"s", "texto"},
                      {"b", true}, {"a", json::array({1})}, {"o", json::object()}, {"z", nullptr}, {"big", 1e30}};
    struct Case {
        const char* key;
        std::string text;
    };
    // Fractions are cut toward zero, so -3.7 gives "-3" and not "-4". Numbers above the signed
    // 64-bit range stop at its maximum, which is why 1e30 and 2^64-1 give the same text. Booleans,
    // containers, null and absent keys give an empty text.
    for (const Case& c : {Case{"f", "12"}, Case{"n", "-3"}, Case{"i", "42"}, Case{"s", "texto"}, Case{"b", ""},
                          Case{"a", ""}, Case{"o", ""}, Case{"z", ""}, Case{"absent", ""},
                          Case{"big", "9223372036854775807"}, Case{"u", "9223372036854775807"}})
        EXPECT_EQ(jsonText(obj, c.key), c.text) << c.key;
    // A document that is not an object has no members to look up and also gives an empty text.
    EXPECT_EQ(jsonText(json::array({1}), "f"), "");
    EXPECT_EQ(jsonText(json("x"), "f"), "");
}

TEST(JsonLookups, FirstPositiveOfSeveralSpellings) {
    struct Case {
        json doc;
        std::int64_t value;
    };
    // Keys are tried in the order given and a value that is not above zero passes the turn on: "0"
    // and 0.5, which is cut to 0, both lead to 57. "12abc" counts by its leading digits and wins
    // with 12, and true counts as 1. An array is skipped and "-4" is not positive, so that case
    // ends at 0.
    const Case cases[] = {
        {{{"activeTitleId", "0"}, {"ti", 57}}, 57},
        {{{"activeTitleId", 0.5}, {"ti", 57}}, 57},
        {{{"activeTitleId", "12abc"}, {"ti", 57}}, 12},
        {{{"ti", true}}, 1},
        {{{"activeTitleId", ""}, {"ti", false}}, 0},
        {{{"activeTitleId", json::array({5})}, {"ti", "-4"}}, 0},
        {{{"activeTitleId", 9e40}}, INT64_MAX},
        {json::array({1}), 0},
        {json::object(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonFirstPositive(c.doc, {"activeTitleId", "ti"}), c.value) << c.doc.dump();
}

TEST_F(ModalTest, BagItemByTemplateFindsAnOwnedCopy) {
    struct Case {
        json inventory;
        int templateId;
        std::int64_t instance;  // 0: none found
    };
    // In the first case templateId is 0, so template_id decides. In the second, the entry with
    // instanceId 0 is passed over for the one with 9. The last two hold a matching entry, but
    // under an object instead of an array or under questItems, and neither is searched.
    const Case cases[] = {
        {{{"items", json::array({{{"templateId", 0}, {"template_id", 3740}, {"instanceId", 5}}})}}, 3740, 5},
        {{{"items", json::array({{{"templateId", 12}, {"instanceId", 0}}, {{"templateId", 12}, {"instanceId", 9}}})}},
         12, 9},
        {{{"items", json::array({{{"templateId", 12}, {"instanceId", 3}}})}}, 13, 0},
        {{{"items", json::object({{"a", {{"templateId", 12}, {"instanceId", 3}}}})}}, 12, 0},
        {{{"questItems", json::array({{{"templateId", 12}, {"instanceId", 3}}})}}, 12, 0},
    };
    for (const Case& c : cases) {
        // Each event replaces the inventory before it: the third case stores template 12, yet the
        // fourth must not find it.
        game->handleEvent({"qz:inventory", json{{"inventory", c.inventory}}});
        const json* item = game->bagItemByTemplate(c.templateId);
        if (c.instance == 0) {
            EXPECT_EQ(item, nullptr) << c.inventory.dump();
        } else {
            ASSERT_NE(item, nullptr) << c.inventory.dump();
            EXPECT_EQ(item->value("instanceId", 0), c.instance);
        }
    }
}

TEST(LayoutMarkup, PositionAndTextBoxes) {
    EXPECT_EQ(boxStyleFixed1(10, 20, 30, 40), "left:10.0dp; top:20.0dp; width:30.0dp; height:40.0dp;");
    // With both flags true the box gains the class vw, bold text and a 12dp line height. With both
    // false, as in the next call, the line height equals the box height of 18dp. The text is
    // escaped on the way in.
    EXPECT_EQ(textBox("a<b & c", 1, 2, 3, 18, 9.5f, "#fff", "center", true, true),
              "<div class=\"vt vw\" style=\"left:1.0dp; top:2.0dp; width:3.0dp; height:18.0dp; line-height:12.0dp; "
              "font-size:9.5dp; color:#fff; text-align:center; font-weight:bold;\">a&lt;b &amp; c</div>");
    EXPECT_EQ(textBox("x", 0, 0, 10, 18, 11, "red", "left", false, false),
              "<div class=\"vt\" style=\"left:0.0dp; top:0.0dp; width:10.0dp; height:18.0dp; line-height:18.0dp; "
              "font-size:11.0dp; color:red; text-align:left; font-weight:normal;\">x</div>");
    // The id st-remain and the green colour are fixed by the builder; the caller gives only text,
    // place and sizes.
    EXPECT_EQ(remainTextBox("01:02", 5, 6, 70, 16, 10),
              "<div id=\"st-remain\" class=\"vt\" style=\"left:5.0dp; top:6.0dp; width:70.0dp; height:16.0dp; "
              "line-height:16.0dp; font-size:10.0dp; color:#00ff00; text-align:left; font-weight:normal;\">01:02</div>");
}

TEST(LayoutMarkup, SmallButtonsBreakLongLabelsNearTheMiddle) {
    struct Case {
        std::string label, shown, lineHeight;
    };
    // Length and break are taken from the raw bytes, before escaping. "a b <c> & d" has 11 bytes
    // and stays whole, though its escaped form has 21. "visão geral do efeito" has 22 bytes, as ã
    // takes two, and breaks at the blank at offset 12, the one nearest the middle at 11. "ab cd ef
    // <gh>" breaks at offset 5, not 8, since its middle is 6 and not that of the longer escaped
    // text.
    const Case cases[] = {
        {"Comece a praticar", "Comece a<br/>praticar", "9.0dp"},
        {"visão geral do efeito", "visão geral<br/>do efeito", "9.0dp"},
        {"abcde fghij", "abcde fghij", "22.0dp"},        // exactly 11 bytes
        {"abcdefghijklmnop", "abcdefghijklmnop", "22.0dp"},  // no blank
        {"a b <c> & d", "a b &lt;c&gt; &amp; d", "22.0dp"},
        {"ab cd ef <gh>", "ab cd<br/>ef &lt;gh&gt;", "9.0dp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smallActButton("go", c.label, 1, 2, 60, 24, 10),
                  "<button class=\"sbt hit\" data-act=\"go\" data-id=\"\" style=\"left:1.0dp; top:2.0dp; "
                  "width:60.0dp; height:24.0dp; font-size:10.0dp; line-height:" +
                      c.lineHeight + ";\">" + c.shown + "</button>")
            << c.label;
}

}  // namespace
}  // namespace qz::test
