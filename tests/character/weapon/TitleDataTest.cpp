// The title data read from the service's loosely shaped documents: entry
// ids, names and colours under their several spellings, the titles in use,
// and the folding used by the search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/TitlesState.h"

namespace qz::test {
namespace weapon_title_data {

using json = nlohmann::json;

// Hand-built JSON values go through the title readers, and the results are compared field by
// field. normalizeColor and readTitleEntry run as value-parameterised tables, where a row holds
// the input beside the expected output. readTitleState is then checked on whole documents,
// followed by the search helpers and the row markup. Each test builds its own values and needs no
// open game, so the tests may run in any order.
struct ColorCase {
    const char* text;
    const char* want;
};

class NormalizeColorTest : public ::testing::TestWithParam<ColorCase> {};

// The second argument is the fallback, so a row that wants #dddddd is one whose text must be
// rejected. The text is streamed as well because rows have no name of their own.
TEST_P(NormalizeColorTest, GivesTheColourOrTheDefault) {
    EXPECT_EQ(normalizeColor(GetParam().text, "#dddddd"), GetParam().want) << GetParam().text;
}

// A decimal number is read as a packed colour: 65280 is 0xFF00, so after trimming and padding to
// six digits it gives #00ff00. Hex digits keep their case, hence 0XfF becomes #0000fF. Seven hex
// digits, decimal 0, blanks and a number too large for 64 bits all give the default.
INSTANTIATE_TEST_SUITE_P(Table, NormalizeColorTest,
                         ::testing::Values(ColorCase{"#abc", "#abc"}, ColorCase{"#aabbcc", "#aabbcc"},
                                           ColorCase{"#abcd", "#dddddd"}, ColorCase{"vermelho", "#dddddd"},
                                           ColorCase{"0x1", "#000001"}, ColorCase{"0XfF", "#0000fF"},
                                           ColorCase{"0x1234567", "#dddddd"}, ColorCase{"  65280  ", "#00ff00"},
                                           ColorCase{"16711680", "#ff0000"}, ColorCase{"0", "#dddddd"},
                                           ColorCase{"", "#dddddd"}, ColorCase{"   ", "#dddddd"},
                                           ColorCase{"99999999999999999999999", "#dddddd"}));

// For a refused row the id, name and colour are fillers, because the test returns before comparing
// them.
struct EntryCase {
    const char* what;
    json value;
    std::int64_t fallbackId;
    bool accepted;
    std::int64_t id;
    std::string name;
    std::string color;
};

class ReadTitleEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ReadTitleEntryTest, ReadsIdNameAndColour) {
    const EntryCase& c = GetParam();
    TitleEntry e;
    // ASSERT stops the case when acceptance differs, so the fields of an entry that was not filled
    // are never compared.
    ASSERT_EQ(readTitleEntry(c.value, c.fallbackId, "#ffe063", e), c.accepted) << c.what;
    if (!c.accepted) return;
    EXPECT_EQ(e.id, c.id) << c.what;
    // The name is compared as displayed, so an entry without a usable name is expected as "Título"
    // plus its id rather than as an empty string.
    EXPECT_EQ(titleDisplayName(e), c.name) << c.what;
    EXPECT_EQ(e.color, c.color) << c.what;
}

// The fallback id serves when the object has no id key at all. With a map key of 57, an entry
// without an id becomes 57, but one that says id 0 or t 0 is refused instead of borrowing the key.
// A name made of digits alone is passed over for the next spelling, and the colour may be the
// first piece of a style text.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadTitleEntryTest,
    ::testing::Values(
        EntryCase{"tid 0 is refused", json{{"tid", 0}, {"name", "Rei"}}, 0, false, 0, "", ""},
        EntryCase{"map key gives the id", json{{"name", "Rei"}}, 57, true, 57, "Rei", "#ffe063"},
        EntryCase{"id 0 beats the map key", json{{"id", 0}, {"name", "Rei"}}, 57, false, 0, "", ""},
        EntryCase{"t 0 beats the map key", json{{"t", 0}}, 57, false, 0, "", ""},
        EntryCase{"not an object", json::array({1}), 5, false, 0, "", ""},
        EntryCase{"digit-only name skipped", json{{"id", 9}, {"name", "123"}, {"title", "Mago"}}, 0, true, 9, "Mago",
                  "#ffe063"},
        EntryCase{"no usable name", json{{"id", 9}, {"name", "123"}, {"n", 4}}, 0, true, 9, "Título 9", "#ffe063"},
        EntryCase{"style text colour", json{{"id", 3}, {"a", "#00ff00|x|y"}}, 0, true, 3, "Título 3", "#00ff00"},
        EntryCase{"colour key as number", json{{"id", 3}, {"color", 65280}}, 0, true, 3, "Título 3", "#00ff00"},
        EntryCase{"bad style falls to default", json{{"id", 3}, {"style", "azul"}}, 0, true, 3, "Título 3",
                  "#ffe063"}));

TEST(TitleEntryTest, KeepsStylePiecesLevelBonusAndIcon) {
    TitleEntry e;
    ASSERT_TRUE(readTitleEntry(json{{"id", 4}, {"a", "#00ff00|x|y|z"}, {"level", 2}, {"l", 5}, {"bonus", "HP +5"},
                                    {"visualId", "77"}},
                               0, "#ffe063", e));
    EXPECT_EQ(e.style2, "x");
    EXPECT_EQ(e.style3, "y");
    // Both level spellings are present with different values, which fixes their precedence: l (5)
    // wins over level (2).
    EXPECT_EQ(e.level, 5);
    EXPECT_EQ(e.bonus, "HP +5");
    EXPECT_EQ(e.iconId, 77);
    // The same entry is filled again on purpose. Without a visualId the icon must become the
    // entry's own id, 4, and a value of 77 left from the first read would show here.
    ASSERT_TRUE(readTitleEntry(json{{"id", 4}}, 0, "#ffe063", e));
    EXPECT_EQ(e.iconId, 4);
}

// Titles are gathered from the nested list, then the nested map, then titleData. The JSON object
// keeps its keys sorted as strings, so "10" comes before "2" and the ids read 1, 10, 2, 5. The tid
// 0 entry is dropped, and the text under actTitleData adds no subtitle.
TEST(TitleStateTest, CollectsListsAndMapsInKeyOrder) {
    const json doc = {{"normal", {{"titleList", json::array({{{"id", 1}, {"name", "Um"}}, {{"tid", 0}}})},
                                  {"map", {{"10", {{"name", "Dez"}}}, {"2", {{"name", "Dois"}}}}}}},
                      {"special", {{"actTitleList", json::array({{{"id", 30}, {"name", "Sub"}}})}}},
                      {"titleData", json::array({{{"id", 5}}})},
                      {"actTitleData", "nada"}};
    const TitleState s = readTitleState(doc, json::object(), json::object());
    std::vector<std::int64_t> ids;
    for (const TitleEntry& e : s.titles) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 10, 2, 5}));
    ASSERT_EQ(s.subtitles.size(), 1u);
    // Subtitles have a default colour of their own, different from the #ffe063 that titles fall
    // back to.
    EXPECT_EQ(s.subtitles[0].color, "#ff7dff");
    EXPECT_EQ(s.activeTitleId, 0);
    EXPECT_EQ(s.activeColor, "#ffe063");
}

TEST(TitleStateTest, ActiveIdsAndNamesFromTheDocumentsInOrder) {
    const json doc = {{"normal", {{"titleList", json::array({{{"id", 7}, {"name", "Sete"}, {"color", "#123456"}}})}}}};
    // The active id comes from the first stat document when the title document has none.
    TitleState s = readTitleState(doc, json{{"ti", 7}}, json{{"activeSpecialTitleId", 30}});
    EXPECT_EQ(s.activeTitleId, 7);
    // The subtitle id is kept although no list in the documents holds an entry 30.
    EXPECT_EQ(s.activeSubtitleId, 30);
    EXPECT_EQ(s.activeName, "Sete");
    EXPECT_EQ(s.activeColor, "#123456");
    // An id not in the list leaves the name to the active-name keys.
    s = readTitleState(doc, json{{"ti", 8}, {"tn", "Oito"}}, json::object());
    EXPECT_EQ(s.activeTitleId, 8);
    EXPECT_EQ(s.activeName, "Oito");
}

// Id 211 has two names here. The active name and the row drawn for that entry take
// activeTitleName, while titleDisplayName still gives the name stored in the entry, so the two
// helpers are not interchangeable.
TEST(TitleStateTest, ComposedConstellationTitleWinsOverTheList) {
    const json doc = {{"activeTitleId", 211},
                      {"activeTitleName", "Estrela Rubra"},
                      {"titleList", json::array({{{"id", 211}, {"name", "Constelação"}}})}};
    const TitleState s = readTitleState(doc, json::object(), json::object());
    EXPECT_EQ(s.activeName, "Estrela Rubra");
    ASSERT_EQ(s.titles.size(), 1u);
    EXPECT_EQ(titleListName(s, s.titles[0]), "Estrela Rubra");
    EXPECT_EQ(titleDisplayName(s.titles[0]), "Constelação");
}

TEST(TitleStateTest, MalformedDocumentsGiveAnEmptyState) {
    // Each bad value stands in for all three documents at once: null, an array, a text, and an
    // object whose members have the wrong types. A reader that threw on one of them would fail the
    // test.
    for (const json& bad : {json(), json::array({1, 2}), json("x"), json{{"normal", 5}, {"titleList", "x"}}}) {
        const TitleState s = readTitleState(bad, bad, bad);
        EXPECT_TRUE(s.titles.empty());
        EXPECT_TRUE(s.subtitles.empty());
        EXPECT_EQ(s.activeTitleId, 0);
        EXPECT_TRUE(s.activeName.empty());
    }
}

TEST(TitleSearchTest, FoldsAccentsAndCase) {
    EXPECT_EQ(foldTitleSearchText("Ação"), "acao");
    EXPECT_EQ(foldTitleSearchText("LEÃO"), "leao");
    EXPECT_EQ(foldTitleSearchText("ÉÍÓÚÇ ñ"), "eiouc n");
    // Both sides must be folded before the search; the raw name holds "Ação" and would not contain
    // "acao".
    EXPECT_NE(foldTitleSearchText("Guardião da Ação").find(foldTitleSearchText("acao")), std::string::npos);
}

TEST(TitleSearchTest, FirstTextSkipsDigitsAndNonStrings) {
    // The keys are tried in the order given: a is empty, b is digits only and c is a number, so d
    // wins. "Ok1" passes because it is not made of digits alone.
    EXPECT_EQ(jsonFirstText(json{{"a", ""}, {"b", "42"}, {"c", 7}, {"d", "Ok1"}}, {"a", "b", "c", "d"}), "Ok1");
    EXPECT_EQ(jsonFirstText(json::array(), {"a"}), "");
    EXPECT_EQ(findTitleEntry({}, 3), nullptr);
    const std::vector<TitleEntry> list{TitleEntry{3, 3, "a", "#fff", "", "", "", 0}};
    EXPECT_EQ(findTitleEntry(list, 0), nullptr);
    // The result points into the caller's vector rather than at a copy, so it must not outlive the
    // list or a reallocation of it.
    EXPECT_EQ(findTitleEntry(list, 3), &list[0]);
}

TEST(TitleRowTest, MarksChosenAndLevelAndEscapes) {
    TitleState s;
    TitleEntry e{12, 12, "A<b>", "#abc", "", "", "Dano & HP", 2};
    // The whole string is compared, so a change to the row's classes, data attributes or element
    // order must be made here too. Both the name and the bonus carry characters that need
    // escaping.
    EXPECT_EQ(titleRowMarkup(s, false, e, false),
              "<button class=\"tr\" data-act=\"t-pick\" data-id=\"12\"><div class=\"in\"><div class=\"dot\" "
              "style=\"background-color: #abc;\"></div><div class=\"n\" style=\"color: #abc;\">A&lt;b&gt;</div>"
              "<div class=\"bn\">Dano &amp; HP</div><div class=\"lv\">Nv 2</div></div></button>");
    // With both flags set the row gains the sel class and its lv cell reads "Em uso".
    const std::string chosen = titleRowMarkup(s, true, e, true);
    EXPECT_NE(chosen.find("class=\"tr sel\""), std::string::npos);
    EXPECT_NE(chosen.find("<div class=\"lv\">Em uso</div>"), std::string::npos);
}

}  // namespace weapon_title_data
}  // namespace qz::test
