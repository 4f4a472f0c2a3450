// Chat line and link text markup: every kind of link, colour tags, places,
// mentions and emotes, the character budget, and hostile texts that must
// never turn into markup.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "hud/chat/LinkMarkup.h"

namespace qz {
namespace {

// Compares chat markup with exact strings and then feeds the same converters texts made to break
// them. chatLineRml writes clickable links and appends what each click needs to a list, with
// data-id as the index into it; linkTextRml writes the same tokens as plain underlined text. Both
// take a limit in visible characters and add "..." when text is cut. The constants here hold
// expected output, and this one stops inside the style attribute so that a colour can follow.
const std::string kLink =
    R"(<span style="position: static; display: inline; font-weight: bold; text-decoration: underline;)";
// Closes the attribute that kLink leaves open. An empty colour leaves the property out completely.
std::string passiveLink(const std::string& colour, const std::string& text) {
    return kLink + (colour.empty() ? "" : " color: " + colour + ";") + "\">" + text + "</span>";
}
// Emotes are 13dp in linkTextRml and 14dp in chatLineRml, hence two constants.
const std::string kSorriso13 =
    R"(<img src="img/emote/sorriso.png" style="position: static; display: inline-block; width: 13dp; height: 13dp; vertical-align: middle;"/>)";
const std::string kSorriso14 =
    R"(<img src="img/emote/sorriso.png" style="position: static; display: inline-block; width: 14dp; height: 14dp; vertical-align: middle;"/>)";

// The actions are the expected click list in order, so the entry at position n belongs to the link
// with data-id n. Places are drawn underlined but add no entry.
struct ChatCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string rml;
    std::vector<std::string> actions;
};

TEST(ChatLineRml, LinksPlacesMentionsAndTags) {
    // Some rows differ from linkTextRml on purpose: a kind in capitals vanishes here, and a link
    // inside a colour tag stays text. In the emote row the code takes one place of the limit of 3,
    // so nothing is cut, but the visible length counts all its letters: 1 + 9 + 1 = 11 is over 3
    // and the dots are added. A replay's second number is replaced by 0 in its action.
    const ChatCase cases[] = {
        {"item link between spaces", "oi [item:7:3:Anel#4030200180538] ok", 9999,
         R"(oi&#160;<span class="lk hit" data-act="clink" data-id="0" style="color: #c03bff;">Anel</span>&#160;ok)",
         {"[item:7:3:Anel#4030200180538]"}},
        {"pet quality 0 and skill", "[pet:3:0:Lobo][skill:3:5:Corte]", 9999,
         R"(<span class="lk hit" data-act="clink" data-id="0" style="color: #f4f7ff;">Lobo</span>)"
         R"(<span class="lk hit" data-act="clink" data-id="1" style="color: #8fd8ff;">Corte</span>)",
         {"[pet:3:0:Lobo]", "[skill:3:5:Corte]"}},
        {"kind in capitals vanishes", "a[ITEM:7:3:Anel]b", 9999, "ab", {}},
        {"replay without label is text; with label a link", "[replay:55:9:] [replay:55:9:Final]", 9999,
         R"([replay:55:9:]&#160;<span class="lk hit" data-act="clink" data-id="0" data-link="[replay:55:0:Final]" style="color: #ffd23c;">[Final]</span>)",
         {"[replay:55:0:Final]"}},
        {"mention without a name", "@player:12", 9999,
         R"(<span class="lk hit" data-act="clink" data-id="0" data-link="@player:12[Jogador 12]" style="color: #ff9900;">Jogador 12</span>)",
         {"@12|Jogador 12"}},
        {"mention with a name", "@pid:12[Heroi]", 9999,
         R"(<span class="lk hit" data-act="clink" data-id="0" data-link="@player:12[Heroi]" style="color: #ff9900;">Heroi</span>)",
         {"@12|Heroi"}},
        {"mention with id 0 has no data-link", "@player:0[X]", 9999,
         R"(<span class="lk hit" data-act="clink" data-id="0" style="color: #ff9900;">X</span>)", {"@0|X"}},
        {"places", "[@POS|3|Ponte|x][@MA|40||x][@Pos|3|Ponte]", 9999,
         R"(<span class="lk ul" style="color: #ffd23c;">[(Ponte)]</span>)"
         R"(<span class="lk ul" style="color: #ffd23c;">[Mapa 40]</span>)"
         R"(<span class="lk ul" style="color: #ffd23c;">[(Ponte)]</span>)",
         {}},
        {"colour tag content stays text", "<font color=red>[item:1:2:A]</font>", 9999,
         R"(<span class="lk" style="color: red;">[item:1:2:A]</span>)", {}},
        {"single space run", " ", 9999, "&#160;", {}},
        {"emote within the budget gets an ellipsis by visible length", "a:sorriso:b", 3, "a" + kSorriso14 + "b...", {}},
        {"exact budget, no ellipsis", std::string(5, 'x'), 5, "xxxxx", {}},
        {"budget cut", std::string(12000, 'x'), 9999, std::string(9999, 'x') + "...", {}},
    };
    for (const ChatCase& c : cases) {
        // The list starts empty for each row; otherwise the ids would go on from the row before.
        std::vector<std::string> actions;
        EXPECT_EQ(chatLineRml(c.text, c.limit, actions), c.rml) << c.name;
        EXPECT_EQ(actions, c.actions) << c.name;
    }
}

// A caller may use one list for several lines: with one entry already there, the new link gets id
// 1 and the old entry stays.
TEST(ChatLineRml, IndexesContinueTheActionList) {
    std::vector<std::string> actions = {"earlier"};
    const std::string rml = chatLineRml("[item:1:1:A]", 9999, actions);
    EXPECT_NE(rml.find("data-id=\"1\""), std::string::npos) << rml;
    EXPECT_EQ(actions.size(), 2u);
}

// Here a kind in capitals is accepted and links inside colour tags are converted. Without colour
// the style has no color property. Other tags are removed when strip is set and escaped when it is
// not.
TEST(LinkTextRml, PassiveLinksAndColourTags) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        bool colour;
        bool strip;
        std::string rml;
    };
    // The limit counts label characters, not the token: with 4, "ab" leaves room for "Es" of
    // Espada. When nothing is left the link is dropped whole, so no empty span is written. An
    // emote costs one, so "a:sorriso:b" fits in 3 and loses its b at 2. For places, POS and pos
    // give round brackets, but Pos gives square ones.
    const Case cases[] = {
        {"kind in capitals is a link here", "[ITEM:7:3:Anel]", 99, true, false, passiveLink("#c03bff", "Anel")},
        {"without colours", "[ITEM:7:3:Anel]", 99, false, false, passiveLink("", "Anel")},
        {"quality above 6", "[item:7:9:Anel#4030200180538]", 99, true, false, passiveLink("#e8d87c", "Anel")},
        {"replay", "[replay:1:0:Fim]", 99, true, false, passiveLink("#ffd23c", "[Fim]")},
        {"places", "[@POS|3|Ponte|x] [@pos|3|Ponte] [@Pos|3|Ponte] [@MA|40||x]", 99, true, false,
         passiveLink("#ffd23c", "(Ponte)") + " " + passiveLink("#ffd23c", "(Ponte)") + " " +
             passiveLink("#ffd23c", "[Ponte]") + " " + passiveLink("#ffd23c", "[Mapa 40]")},
        {"mention", "@player:5", 99, true, false, passiveLink("#7fd8ff", "Jogador 5")},
        {"link inside a colour tag", "<font color=\"#0f0\">a [pet:1:0:Lobo]</font>", 99, true, false,
         R"(<span style="position: static; display: inline; color: #0f0;">a )" + passiveLink("#f4f7ff", "Lobo") +
             "</span>"},
        {"tags stripped", "<b>oi</b>", 99, true, true, "oi"},
        {"tags escaped", "<b>oi</b>", 99, true, false, "&lt;b&gt;oi&lt;/b&gt;"},
        {"spaces stay", " a ", 99, true, false, " a "},
        {"emote within budget", "a:sorriso:b", 3, false, false, "a" + kSorriso13 + "b"},
        {"emote, budget of two", "a:sorriso:b", 2, false, false, "a" + kSorriso13 + "..."},
        {"emote code after a stray colon", "x::sorriso:", 9, false, false, "x:" + kSorriso13},
        {"bubble of 80 letters", std::string(80, 'a'), 72, false, false, std::string(72, 'a') + "..."},
        {"bubble of 72 letters", std::string(72, 'a'), 72, false, false, std::string(72, 'a')},
        {"link cut by the budget", "ab[item:1:1:Espada]", 4, true, false, "ab" + passiveLink("#1aff1a", "Es") + "..."},
        {"link with nothing left is left out", "abcd[item:1:1:Espada]", 4, true, false, "abcd..."},
        {"unclosed colour tag is text", "<font color=red>abc", 99, true, false, "&lt;font color=red&gt;abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(linkTextRml(c.text, c.limit, c.colour, c.strip), c.rml) << c.name;
    // The full variant takes no options: it strips tags and colours links by itself.
    EXPECT_EQ(linkTextRmlFull("<i>[item:1:4:Arco]</i>"), passiveLink("#ff6a00", "Arco"));
}

// Counts characters, not bytes: "ação" is 4. An unnamed mention counts as "Jogador 5", which is 9.
// An emote counts its whole code, a replay only its label without the brackets, and tags other
// than colour tags count letter by letter.
TEST(VisibleChatLength, TokensCountAsTheirLabels) {
    const std::pair<std::string, int> cases[] = {
        {"[item:1:2:Espada#4030200180538] x", 8},
        {"<font color=red>abc</font>", 3},
        {"@player:5", 9},
        {"@player:5[Ana]", 3},
        {"ação", 4},
        {"[replay:1:2:Fim]", 3},
        {":sorriso:", 9},
        {"<b>x</b>", 8},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(visibleChatLength(text), n) << text;
}

TEST(TakeUtf8Chars, NeverSplitsASequence) {
    const std::string text = "aç€😀b";  // 1, 2, 3 and 4 bytes
    // Byte offsets after 0 to 5 characters, adding 1, 2, 3, 4 and 1 bytes in turn. A limit of 3
    // therefore ends at byte 6, right after the euro sign.
    const std::size_t ends[] = {0, 1, 3, 6, 10, 11};
    for (std::size_t limit = 0; limit <= 5; ++limit) {
        std::size_t count = 0;
        EXPECT_EQ(takeUtf8Chars(text, limit, count), text.substr(0, ends[limit])) << limit;
        EXPECT_EQ(count, limit);
    }
    std::size_t count = 0;
    // E2 announces three bytes but only two are there. They are taken together as one character,
    // which makes the count 2, and the read must stop at the end of the text.
    EXPECT_EQ(takeUtf8Chars("a\xE2\x82", 5, count), "a\xE2\x82") << "a sequence cut by the end stays cut";
    EXPECT_EQ(count, 2u);
}

// Every tag left in the output must be one the converters write; every "&"
// must start an entity. Raw "<", ">" or quotes from the input would show
// here as leftovers.
::testing::AssertionResult onlyOwnMarkup(const std::string& rml) {
    // Attribute values may hold no quote or angle bracket, so a quote from the input that ended an
    // attribute early would keep the tag from matching and leave it in the rest. The pattern is
    // static to be built once, as the helper runs for many texts.
    static const std::regex own(
        R"(<span( class="lk( hit| ul)?")?( data-act="clink" data-id="\d+")?( data-link="[^"<>]*")? style="[^"<>]*">|</span>|<img src="img/emote/[a-z]+\.png" style="[^"<>]*"/>)");
    const std::string rest = std::regex_replace(rml, own, "");
    static const std::regex entity(R"(&(lt|gt|amp|quot|#160);)");
    const std::string plain = std::regex_replace(rest, entity, "");
    if (plain.find_first_of("<>&\"") != std::string::npos)
        return ::testing::AssertionFailure() << "stray markup in: " << rml;
    return ::testing::AssertionSuccess();
}

// Each lead byte must be followed by as many continuation bytes as it announces. If € (E2 82 AC)
// were cut after two bytes and "..." added, the dot would fail the 0x80 test; with nothing after
// it, the length test would fail.
bool validUtf8Prefixes(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

TEST(LinkMarkupSafety, HostileTextsStayText) {
    const std::string hostile[] = {
        "<script>alert(1)</script>",
        "[item:1:2:<b onclick=\"x\">]",
        "[item:1:2:a&b\"c'd]",
        "@player:5[\"><img src=x>]",
        "[replay:9:1:\" data-act=\"x]",
        "<font color=red\"><b>x</b></font>",
        "<font color='#ff0' >ok</font><font color=red>[item:1:1:</font>]",
        "[@POS|1|<i>|x]",
        "&amp; &lt; &#160; & <",
        "<font color=#12345678>a</font><font color=#123456789>b</font>",
        "[item:1:1:x]]]]<<<>>>\"\"",
    };
    for (const std::string& text : hostile) {
        std::vector<std::string> actions;
        EXPECT_TRUE(onlyOwnMarkup(chatLineRml(text, 9999, actions))) << text;
        // Covers all four settings, since stripping and escaping are different ways of dealing
        // with the same tags.
        for (bool colour : {false, true})
            for (bool strip : {false, true}) EXPECT_TRUE(onlyOwnMarkup(linkTextRml(text, 9999, colour, strip))) << text;
    }
}

TEST(LinkMarkupSafety, BudgetCutsKeepCharactersAndTagsWhole) {
    // Mixes characters of 1 to 4 bytes with a link, a colour tag and a named mention, so that
    // raising the limit one by one moves the cut through each of them.
    const std::string text = "Olá [item:1:3:Poção ção] <font color=red>ção € 😀</font> @pid:2[Zé] fim 😀";
    for (std::size_t limit = 0; limit <= 40; ++limit) {
        std::vector<std::string> actions;
        const std::string line = chatLineRml(text, limit, actions);
        const std::string passive = linkTextRml(text, limit, true, false);
        EXPECT_TRUE(validUtf8Prefixes(line)) << limit;
        EXPECT_TRUE(validUtf8Prefixes(passive)) << limit;
        EXPECT_TRUE(onlyOwnMarkup(line)) << limit;
        EXPECT_TRUE(onlyOwnMarkup(passive)) << limit;
    }
}

// Common std::regex implementations recurse for each repeated character, so matching runs of
// 300000 could use up the stack. Getting to the end is the main point of the test.
TEST(LinkMarkupSafety, LongRunsDoNotExhaustTheMatcher) {
    const std::string digits(300000, '7');
    const std::string blanks(300000, ' ');
    const std::string text = "[item:" + digits + ":1:A] <font color=red>" + blanks + "@player:" + digits + "<font" + blanks;
    std::vector<std::string> actions;
    EXPECT_FALSE(chatLineRml(text, 1000000, actions).empty());
    EXPECT_FALSE(linkTextRml(text, 1000000, true, true).empty());
    EXPECT_GT(visibleChatLength(text), 0);
    // The item id has 300000 digits, far more than an integer holds, so the token must not become
    // a clickable link.
    for (const std::string& action : actions) EXPECT_NE(action.rfind("[item:", 0), 0u) << "no item token that long";
}

}  // namespace
}  // namespace qz
