// The link token grammar: writers, label cleaning, the parser, the
// data-link attribute and the quality colours.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "hud/chat/LinkTokens.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Exercises the token functions directly, with no game or window, mostly through tables whose rows
// name the case. Writers turn ids, labels and JSON records into token text, and the parser turns
// that text back into kind, id, quality, label and icon. Both sides clean labels by the same
// rules, and the item parser's test joins them by reading back what itemLinkToken wrote. A refused
// id gives an empty string, and a refused token leaves the outputs alone.
TEST(LinkTokenWriters, CleanLabelsAndRefuseIdsBelowOne) {
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    // In the first row the brackets and the # are removed and the outer spaces trimmed, which
    // leaves "Espada 1", and quality -3 becomes 0. An icon needs at least six characters, all
    // digits. The last row shows that formatLinkToken checks nothing: its result has a negative id
    // and a ] inside the label, both of which the parser refuses, so its callers must clean their
    // values first.
    const Case cases[] = {
        {"label cleaned, quality clamped, icon kept",
         itemLinkToken(42, -3, "  [Espada] #1 ", "4030200180538"), "[item:42:0:Espada 1#4030200180538]"},
        {"icon of five digits dropped", itemLinkToken(1, 2, "A", "12345"), "[item:1:2:A]"},
        {"icon with a letter dropped", itemLinkToken(1, 2, "A", "12345a"), "[item:1:2:A]"},
        {"only brackets and spaces: fallback", itemLinkToken(1, 0, " #[] ", ""), "[item:1:0:Item]"},
        {"skill fallback", skillLinkToken(3, 5, "##", ""), "[skill:3:5:Magia]"},
        {"id 0", itemLinkToken(0, 1, "x", ""), ""},
        {"negative id", skillLinkToken(-4, 1, "x", ""), ""},
        {"mention", playerLinkToken(15, ""), "@player:15[Jogador]"},
        {"mention cleaned", playerLinkToken(15, " [Ana] "), "@player:15[Ana]"},
        {"mention id 0", playerLinkToken(0, "Ana"), ""},
        {"raw writer keeps everything", formatLinkToken("pet", -7, -1, " a]b ", "123456"), "[pet:-7:-1: a]b #123456]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(LinkTokenWriters, LabelsAreCutToEightyBytes) {
    // The limit counts bytes, so an accented letter in UTF-8 uses up two of the eighty.
    EXPECT_EQ(cleanLinkLabel(std::string(100, 'x'), "Item"), std::string(80, 'x'));
    EXPECT_EQ(cleanLinkLabel("\tA\t", "Item"), "\tA\t") << "only 0x20 is trimmed";
    EXPECT_EQ(cleanLinkLabel("", "Mascote"), "Mascote");
    EXPECT_TRUE(isIconCode("123456"));
    EXPECT_FALSE(isIconCode("12345"));
    EXPECT_FALSE(isIconCode("12345x"));
}

TEST(LinkTokenWriters, RecordsGiveTheirTokens) {
    struct Case {
        const char* name;
        json record;
        // Picks the function under test: petLinkTokenFromJson when true, itemLinkTokenFromJson
        // otherwise.
        bool pet;
        std::string expected;
    };
    // For ids the first key present decides, even when its value is refused: instanceId 0 gives no
    // token although id is 7. Item colours behave differently, as a color of 0 falls through to
    // quality 2. For pets quality 0 wins over color 2 and is written as 6, the value also used
    // when no quality key exists. Ids may arrive as strings, such as "12".
    const Case cases[] = {
        {"instanceId 0 decides over id", json{{"instanceId", 0}, {"id", 7}}, false, ""},
        {"id, colorCode, itemName", json{{"id", 7}, {"colorCode", 3}, {"itemName", "Anel"}}, false, "[item:7:3:Anel]"},
        {"instance_id, quality after a zero colour",
         json{{"instance_id", "12"}, {"color", 0}, {"quality", 2}, {"name", "Elmo"}, {"imgCode", "5000000001"}}, false,
         "[item:12:2:Elmo#5000000001]"},
        {"empty name string is absent", json{{"id", 1}, {"name", ""}, {"itemName", "Capa"}}, false, "[item:1:0:Capa]"},
        {"not an object", json::array({1, 2}), false, ""},
        {"pet: first present key decides", json{{"petId", 9}, {"quality", 0}, {"color", 2}}, true,
         "[pet:9:6:Mascote]"},
        {"pet: qualityType 5 becomes 4", json{{"petId", 9}, {"qualityType", 5}}, true, "[pet:9:4:Mascote]"},
        {"pet: no quality key", json{{"petId", 9}, {"petName", "Lobo"}}, true, "[pet:9:6:Lobo]"},
        {"pet: quality 2 kept", json{{"id", 3}, {"colorCode", 2}, {"name", "Gato"}, {"iconCode", "7000000001"}}, true,
         "[pet:3:2:Gato#7000000001]"},
        {"pet: petIndex as last resort", json{{"petIndex", 4}}, true, "[pet:4:6:Mascote]"},
        {"pet: no id", json{{"name", "x"}}, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pet ? petLinkTokenFromJson(c.record) : itemLinkTokenFromJson(c.record), c.expected) << c.name;
}

TEST(LinkTokenParser, ReadsWholeTokensOnly) {
    struct Case {
        const char* text;
        bool ok;
        const char* kind;
        long long id;
        int quality;
        const char* label;
        const char* icon;
    };
    // The label must hold at least one character before a # can start an icon, so in the second
    // row the digits become the label. Two digits are no icon either, and "A#12" is cleaned to
    // "A12". Two spaces count as a label but clean to nothing, which brings in the fallback.
    // Numbers too large for their type stop at its maximum: 2147483648 is one above INT_MAX.
    const Case cases[] = {
        {"[pet:5:2:Lobo#4030200180538]", true, "pet", 5, 2, "Lobo", "4030200180538"},
        {"[pet:5:2:#4030200180538]", true, "pet", 5, 2, "4030200180538", ""},
        {"[item:5:2:A#12]", true, "item", 5, 2, "A12", ""},
        {"[skill:1:0:Corte]", true, "skill", 1, 0, "Corte", ""},
        {"[ach:3:1:  ]", true, "ach", 3, 1, "Conquista", ""},
        {"[replay:55:9:Final]", true, "replay", 55, 9, "Final", ""},
        {"@pid:77[Heroi]", true, "player", 77, 0, "Heroi", ""},
        {"@player:77[#]", true, "player", 77, 0, "Jogador", ""},
        {"[item:99999999999999999999:2147483648:X]", true, "item", LLONG_MAX, INT_MAX, "X", ""},
        {"[ITEM:5:2:A]", false, "", 0, 0, "", ""},
        {" [item:5:2:A]", false, "", 0, 0, "", ""},
        {"[item:5:2:A] ", false, "", 0, 0, "", ""},
        {"[item:5:2:]", false, "", 0, 0, "", ""},
        {"[item:5::A]", false, "", 0, 0, "", ""},
        {"[item:-5:2:A]", false, "", 0, 0, "", ""},
        {"[gem:5:2:A]", false, "", 0, 0, "", ""},
        {"@player:77", false, "", 0, 0, "", ""},
        {"@player:77[]", false, "", 0, 0, "", ""},
        {"[item:1:0:a]b]", false, "", 0, 0, "", ""},
        {"", false, "", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Filled with values no row expects, so that a parser writing to its output before the
        // whole text has matched is noticed.
        LinkToken t{"keep", -1, -1, "keep", "keep"};
        ASSERT_EQ(parseLinkToken(c.text, t), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(t.kind, "keep") << "untouched on failure: " << c.text;
            EXPECT_EQ(t.id, -1);
            // The remaining columns of a refused row are only fillers and must not be compared.
            continue;
        }
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.id, c.id) << c.text;
        EXPECT_EQ(t.quality, c.quality) << c.text;
        EXPECT_EQ(t.label, c.label) << c.text;
        EXPECT_EQ(t.icon, c.icon) << c.text;
    }
}

TEST(LinkTokenParser, LengthLimitsOfLabelsAndNames) {
    LinkToken t;
    // The grammar takes up to 120 bytes of raw label and cleaning then cuts them to 80, so 81 to
    // 120 bytes parse but come back shorter. Player names have a single limit of 80 and are
    // refused above it.
    EXPECT_TRUE(parseLinkToken("[item:1:0:" + std::string(120, 'a') + "]", t));
    EXPECT_EQ(t.label.size(), 80u);
    EXPECT_FALSE(parseLinkToken("[item:1:0:" + std::string(121, 'a') + "]", t));
    EXPECT_TRUE(parseLinkToken("@player:1[" + std::string(80, 'a') + "]", t));
    EXPECT_FALSE(parseLinkToken("@player:1[" + std::string(81, 'a') + "]", t));
    // A digit run long enough to exhaust a recursive matcher is not a token.
    EXPECT_FALSE(parseLinkToken("[item:" + std::string(200000, '7') + ":1:A]", t));
}

TEST(LinkTokenParser, ItemParserTakesOnlyItems) {
    long long id = 0;
    int quality = 0;
    std::string label = "keep", icon = "keep";
    // A well-formed token of another kind is refused too, with the label left as it was.
    EXPECT_FALSE(parseItemLinkToken("[pet:1:0:Gato]", id, quality, label, icon));
    EXPECT_EQ(label, "keep");
    // The seven digits are enough for an icon code, so the icon survives the round trip.
    ASSERT_TRUE(parseItemLinkToken(itemLinkToken(42, 2, "Poção de Vida", "9988776"), id, quality, label, icon));
    EXPECT_EQ(id, 42);
    EXPECT_EQ(quality, 2);
    EXPECT_EQ(label, "Poção de Vida");
    EXPECT_EQ(icon, "9988776");
}

TEST(LinkTokenAttribute, EscapesEverythingMarkupCouldUse) {
    // No token means no attribute at all, not an empty one.
    EXPECT_EQ(dataLinkAttr(""), "");
    // The result starts with a space so it can follow a tag's name directly. A bare quote in the
    // label would end the attribute's value early.
    EXPECT_EQ(dataLinkAttr("[item:1:0:a\"b&c<d>e]"), " data-link=\"[item:1:0:a&quot;b&amp;c&lt;d&gt;e]\"");
}

TEST(LinkTokenColours, QualityTable) {
    // Qualities 0 to 6 have their own colours, and values on either side of that range share one
    // fallback. INT_MIN makes sure a far negative value takes the fallback as well.
    const std::pair<int, const char*> cases[] = {{0, "#ffffff"}, {1, "#1aff1a"}, {2, "#1f6bff"}, {3, "#c03bff"},
                                                 {4, "#ff6a00"}, {5, "#ff2020"}, {6, "#f4f7ff"}, {7, "#e8d87c"},
                                                 {-1, "#e8d87c"}, {INT_MIN, "#e8d87c"}};
    // Compares the characters; comparing the pointers would test addresses instead.
    for (const auto& [q, colour] : cases) EXPECT_STREQ(qualityColor(q), colour) << q;
}

}  // namespace
}  // namespace qz
