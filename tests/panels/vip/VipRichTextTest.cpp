// The VIP panels' service rich text: placeholders, punctuation, colour tags
// turned into spans, every other tag dropped, plain text escaped; the plain
// cell text of the rights table; and the markup builders' exact output.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/vip/VipMarkup.h"
#include "panels/vip/VipRichText.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Feeds fixed inputs to the VIP text and markup functions and compares the results with exact
// strings, so a changed space, attribute order or decimal fails a test. The rich text cases run as
// a table of rows holding an input, the number for its placeholder and the expected markup.
// Separate tests cover the replacement helper beneath, very long input, the tagless cell text, the
// element builders and the reading of JSON members as text. No game, window or service is needed,
// and no test depends on another.
struct RichCase {
    const char* name;
    const char* text;
    const char* number;
    const char* expected;
};

TEST(VipRichText, ServiceTextBecomesSafeMarkup) {
    // The rows also fix the order of the steps. The last one becomes empty only if {num} is
    // replaced before tags are looked for, and "&amp;" turns into "&amp;amp;" because only the
    // nbsp entity is decoded before escaping.
    const RichCase cases[] = {
        {"empty number: one space", "a {num} b", "", "a   b"},
        {"number", "Bônus {num}%", "30", "Bônus 30%"},
        {"colour left open is closed", "x<font color='#ff0000'>y", "", "x <span style=\"color:#ff0000;\">y</span>"},
        {"nested colours closed once", "<font color=#00ff00>a<font color=\"#0000ff\">b</font>c", "",
         "<span style=\"color:#00ff00;\">a <span style=\"color:#0000ff;\">b</span>c</span>"},
        {"closing tag without a span is dropped", "a</font>b", "", "ab"},
        {"bold and line break without / are dropped", "<b>a<br>b</b>", "", "ab"},
        {"self-closing break ends the span", "<font color='#123456'>a<br/>b", "",
         "<span style=\"color:#123456;\">a</span>b"},
        {"colour name is dropped, its closing tag closes an earlier span",
         "<font color='#aabbcc'>a<font color=red>b</font>c</font>", "", "<span style=\"color:#aabbcc;\">a b</span>c"},
        {"other attribute first is dropped", "<font size=3 color='#aabbcc'>a</font>", "", "a"},
        {"capitals", "<FONT COLOR = \"#AbCdEf\">a</FONT>", "", "<span style=\"color:#AbCdEf;\">a</span>"},
        {"entities: nbsp is a space, others escaped again", "a&nbsp;b &amp; <> c > d", "",
         "a b &amp;amp; &lt;&gt; c &gt; d"},
        {"word then tag gets a space", "ouro<font color='#ffcc00'>10</font>", "",
         "ouro <span style=\"color:#ffcc00;\">10</span>"},
        {"accented letter then tag gets a space", "ação<font color='#ffcc00'>1</font>", "",
         "ação <span style=\"color:#ffcc00;\">1</span>"},
        {"digit or punctuation then tag: no space", "5<font color='#ffcc00'>x</font>:<font color='#ffcc00'>y</font>", "",
         "5<span style=\"color:#ffcc00;\">x</span>:<span style=\"color:#ffcc00;\">y</span>"},
        {"full-width punctuation", "a\xEF\xBC\x8C" "b\xE3\x80\x82" "c\xEF\xBC\x9A" "d\xEF\xBC\x88" "e\xEF\xBC\x89", "",
         "a, b. c: d (e) "},
        {"the comma read as Windows-1252", "a\xC3\xAF\xC2\xBC\xC5\x92" "b", "", "a, b"},
        {"a lone < is text", "1 < 2 and <", "", "1 &lt; 2 and &lt;"},
        {"a placeholder between brackets makes a tag", "<{num}>", "", ""},
    };
    for (const RichCase& c : cases) EXPECT_EQ(vipRichText(c.text, c.number), c.expected) << c.name;
}

// The search must resume after the inserted text. With "a" replaced by "aa", a search that looked
// at its own output would find a new match each time and never end.
TEST(VipRichText, ReplacementsNeverSearchTheirOwnOutput) {
    std::string s = "aaaa";
    replaceAllText(s, "a", "aa");
    EXPECT_EQ(s, "aaaaaaaa");
    // The match at 0 uses up three characters and leaves "yx", so the overlapping "xyx" that began
    // at 2 no longer counts.
    s = "xyxyx";
    replaceAllText(s, "xyx", "-");
    EXPECT_EQ(s, "-yx");
    s = "ab";
    replaceAllText(s, "abc", "z");
    EXPECT_EQ(s, "ab");
}

TEST(VipRichText, LongHostileTextIsConvertedWhole) {
    // Brackets that never close are text, every one of them.
    const std::string open = vipRichText(std::string(20000, '<'), "");
    EXPECT_EQ(open.size(), 20000u * 4);
    // The argument is a set of characters, not a word. Together with the length of 80000 it shows
    // that each bracket became four escaped characters and no raw one remains.
    EXPECT_EQ(open.find_first_not_of("&lt;"), std::string::npos);
    // Thousands of colour tags left open are all closed at the end.
    std::string tags;
    for (int i = 0; i < 3000; ++i) tags += "<font color='#010203'>x";
    const std::string out = vipRichText(tags, "");
    std::size_t opened = 0, closed = 0;
    // "<span" cannot match inside "</span>" because of the slash, so opening and closing tags are
    // counted apart.
    for (std::size_t at = out.find("<span"); at != std::string::npos; at = out.find("<span", at + 1)) ++opened;
    for (std::size_t at = out.find("</span>"); at != std::string::npos; at = out.find("</span>", at + 1)) ++closed;
    EXPECT_EQ(opened, 3000u);
    EXPECT_EQ(closed, opened);
    // From the first "<" to the first ">" is one tag, whatever lies between.
    EXPECT_EQ(vipRichText("a<<<b<font color='#010203'>c", ""), "ac");
}

// Unlike the rich text, this result is not escaped: a lone "<" comes back as it is. A tag needs at
// least one character inside, so "<>" alone stays, while in "1 < 2 <> 3" everything from the first
// "<" to the ">" goes and leaves two spaces. A "%" directly after {num} goes with it, but only
// one.
TEST(VipRichText, PlainCellTextLosesTagsAndPlaceholders) {
    const std::pair<const char*, const char*> cases[] = {
        {"Bônus de {num}% no ouro", "Bônus de  no ouro"},
        {"<font color='#fff'>a</font>b{num}c", "abc"},
        {"1 < 2 <> 3", "1  3"},
        {"1 < 2 e <", "1 < 2 e <"},
        {"<>", "<>"},
        {"{num}%%", "%"},
        {"sem nada", "sem nada"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(vipPlainText(in), out) << in;
}

// Lengths are written with two decimals, and a button's line height is its height less 2, so 20
// gives 18.
TEST(VipMarkup, BuildersWriteTheDocumentsContract) {
    EXPECT_EQ(vipButton("Comprar", 10, 20, 57, 20, "buy", "2", 11, true),
              "<button class=\"btn hit\" data-act=\"buy\" data-id=\"2\" style=\"left:10.00dp; top:20.00dp; "
              "width:57.00dp; height:20.00dp; line-height:18.00dp; font-size:11.00dp;\">Comprar</button>");
    // A disabled button carries no data-act or data-id, so a click on it has no action to name.
    EXPECT_EQ(vipButton("a<b", 0, 0, 10, 20, "buy", "1", 9, false),
              "<button disabled=\"\" class=\"btn off\" style=\"left:0.00dp; top:0.00dp; width:10.00dp; height:20.00dp; "
              "line-height:18.00dp; font-size:9.00dp;\">a&lt;b</button>");
    // The left edge is the given width less 30: 500 gives 470.
    EXPECT_EQ(vipCloseButton(500), "<button class=\"xbtn hit\" data-act=\"close\" style=\"left:470.00dp; top:0dp;\"></button>");
    EXPECT_EQ(vipWebImage("card1"), "web/fv-card1.png");
    // The shadow text takes finished markup and inserts it unchanged, whereas the text div below
    // escapes its input. Plain text from the service must not go to this one unescaped.
    EXPECT_EQ(vipShadowText("<b>x</b>", 1, 2, 3, 4, 10.5f, "left"),
              "<div class=\"tx sh\" style=\"left:1.00dp; top:2.00dp; width:3.00dp; height:4.00dp; line-height:4.00dp; "
              "font-size:10.50dp; text-align:left;\"><b>x</b></div>");
    EXPECT_EQ(vipTextDiv("<b>", 1, 2, 3, 4, 10, "#fff", "center", "sh"),
              "<div class=\"tx sh\" style=\"left:1.00dp; top:2.00dp; width:3.00dp; height:4.00dp; line-height:4.00dp; "
              "font-size:10.00dp; color:#fff; text-align:center;\">&lt;b&gt;</div>");
    EXPECT_EQ(vipImgBox("web/fv-gold.png", 1, 2, 16, 14),
              "<img src=\"web/fv-gold.png\" style=\"left:1.00dp; top:2.00dp; width:16.00dp; height:14.00dp;\"/>");
}

TEST(VipMarkup, JsonTextOfEveryMemberKind) {
    const json o = {{"whole", 2.0}, {"half", 0.5}, {"big", 1688}, {"neg", -3}, {"s", "x"}, {"b", true},
                    {"n", nullptr}, {"a", json::array()}, {"huge", 1e300}};
    EXPECT_EQ(vipJsonText(o, "whole"), "2");
    EXPECT_EQ(vipJsonText(o, "half"), "0.500000");
    EXPECT_EQ(vipJsonText(o, "big"), "1688");
    EXPECT_EQ(vipJsonText(o, "neg"), "-3");
    EXPECT_EQ(vipJsonText(o, "s"), "x");
    for (const char* k : {"b", "n", "a", "missing"}) EXPECT_EQ(vipJsonText(o, k), "") << k;
    // A whole number beyond the 64-bit range is held at the largest value, since converting such a
    // double directly is undefined in C++.
    EXPECT_EQ(vipJsonText(o, "huge"), "9223372036854775807");
    // A value that is not an object has no members to look up and gives empty text instead of
    // throwing.
    EXPECT_EQ(vipJsonText(json::array({1}), "whole"), "");
}

}  // namespace
}  // namespace qz::test
