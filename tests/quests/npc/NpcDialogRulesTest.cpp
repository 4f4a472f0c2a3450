// The NPC dialog's tables: the order of an NPC's quests, the teleport list
// text, the button of each NPC type, the quiz answers and act ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/npc/NpcDialogRules.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Returns the quests' tags in their present order, so a sort can be checked by readable names. The
// tag only labels a quest for the comparison, and one without a tag shows as "?".
std::vector<std::string> qidsOf(const std::vector<json>& quests) {
    std::vector<std::string> out;
    for (const json& q : quests) out.push_back(q.value("tag", std::string("?")));
    return out;
}

// The sort keys are, in turn, repeat quest, state from high to low, then qid from low to high. In
// the text qid case, comparing as text would give 200, 30, 4; as numbers the order is 4, 30, 200,
// so a, b, c.
TEST(NpcQuestOrder, RepeatFirstThenStateThenQid) {
    struct Case {
        const char* name;
        std::vector<json> quests;
        std::vector<std::string> expected;
    };
    // The last two cases need their exact data. With -1 taken as an event option, "none" would
    // overtake "plain" despite its lower state 103. With questId as a key, "second" (1) would pass
    // "first" (9). "broken" holds text where numbers belong, and must sort last without throwing.
    const Case cases[] = {
        {"raw states map onto the long numbering; a repeat quest leads whatever its state",
         {{{"tag", "s1"}, {"qid", 10}, {"state", 1}},
          {{"tag", "s3"}, {"qid", 11}, {"state", 3}},
          {{"tag", "rep"}, {"qid", 12}, {"state", 101}, {"loop", 1}},
          {{"tag", "s2"}, {"qid", 13}, {"state", 2}}},
         {"rep", "s3", "s2", "s1"}},
        {"same state: smaller qid first, a text qid read as a number",
         {{{"tag", "b"}, {"qid", "30"}, {"state", 102}},
          {{"tag", "a"}, {"qid", 4}, {"state", 102}},
          {{"tag", "c"}, {"qid", 200}, {"state", 102}}},
         {"a", "b", "c"}},
        {"an event option of 0 makes a repeat quest, -1 does not",
         {{{"tag", "plain"}, {"qid", 1}, {"state", 104}},
          {{"tag", "none"}, {"qid", 2}, {"state", 103}, {"eventOptionIndex", -1}},
          {{"tag", "event"}, {"qid", 3}, {"state", 101}, {"eventOptionIndex", 0}}},
         {"event", "plain", "none"}},
        {"equal keys keep their order; questId is not a sort key",
         {{{"tag", "first"}, {"questId", 9}, {"state", 102}},
          {{"tag", "second"}, {"questId", 1}, {"state", 102}},
          {{"tag", "broken"}, {"state", "x"}, {"loop", "0"}}},
         {"first", "second", "broken"}},
    };
    for (const Case& c : cases) {
        // The sort works in place and the table is const, so each case sorts its own copy.
        std::vector<json> quests = c.quests;
        sortNpcQuests(quests);
        EXPECT_EQ(qidsOf(quests), c.expected) << c.name;
    }
}

// An entry is map id, label, then further fields, and entries are split by a bar. In "x,Sul" the
// map id has no leading digits, so the entry is dropped but keeps position 1. The 13 after it
// therefore gets id 2 and the fallback label "Opcao 3", which is id plus one.
TEST(NpcTeleportList, ParsesEntriesByTable) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<NpcTeleport> expected;
    };
    // In the cost case, "gratis" and the blank field are passed over, 25 is taken, and 30 is never
    // reached. An entry with no such field has an empty cost, not "0".
    const Case cases[] = {
        {"two entries", "12,Panfaculdades,10|13,LingDanceAcademy,10",
         {{0, "Panfaculdades", "10", 12}, {1, "LingDanceAcademy", "10", 13}}},
        {"blanks trimmed, a skipped entry still counts, a missing label is numbered",
         " 12 , Norte , 10 |x,Sul|\r\n13\r\n",
         {{0, "Norte", "10", 12}, {2, "Opcao 3", "", 13}}},
        {"cost is the first all-digit field from field 2", "7,Porto,gratis,,25,30", {{0, "Porto", "25", 7}}},
        {"leading digits make the map id; zero and negatives are skipped", "5abc,Cais|0,Nada|-3,Menos|,Vazio",
         {{0, "Cais", "", 5}}},
        {"an empty label is numbered", "9,,", {{0, "Opcao 1", "", 9}}},
    };
    for (const Case& c : cases) {
        const std::vector<NpcTeleport> got = parseNpcTeleports(c.text);
        // The sizes must match before the loop, which indexes the expected list by the parsed
        // list's length.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The id is the entry's position in the text, so it can differ from the index i once
            // an entry has been skipped.
            EXPECT_EQ(got[i].id, c.expected[i].id) << c.name << " #" << i;
            EXPECT_EQ(got[i].name, c.expected[i].name) << c.name << " #" << i;
            EXPECT_EQ(got[i].cost, c.expected[i].cost) << c.name << " #" << i;
            EXPECT_EQ(got[i].mapId, c.expected[i].mapId) << c.name << " #" << i;
        }
    }
}

// A type without a button of its own yields an empty key and an empty label.
TEST(NpcTypeButtons, OneButtonPerKnownType) {
    struct Case {
        int type;
        const char* key;
        const char* label;
    };
    const Case cases[] = {{3, "mail", "Correio"},     {5, "auction", "Leilão"},
                          {6, "skill", "Habilidades"}, {7, "bank", "Armazém"},
                          {8, "heal", "Cura"},         {13, "callboard", "Quadro de Missões"},
                          {16, "tutor", "Assistente"}, {17, "guild", "Clã"},
                          {0, "", ""},                 {1, "", ""},
                          {2, "", ""},                 {10, "", ""}};
    for (const Case& c : cases) {
        const auto [key, label] = npcTypeFunc(c.type);
        EXPECT_EQ(key, c.key) << c.type;
        EXPECT_EQ(label, c.label) << c.type;
    }
}

// Position i gives both the letter and the act id 990620 + i, so the third answer is C with id
// 990622.
TEST(NpcQuiz, AnswersAreLetteredAndNumberedByPosition) {
    std::vector<json> quests;
    for (int i = 0; i < 4; ++i) quests.push_back({{"qid", 5000 + i}, {"option", i == 2 ? "Porto <Azul> & Cia" : "Opção"}});
    const std::string rml = npcQuizAnswersRml(quests);
    const char* style =
        "display: block; width: 100%; height: auto; min-height: 28dp; line-height: 18dp; margin: 0 0 5dp 0; "
        "padding: 4dp 8dp; text-align: left; white-space: normal;";
    // Finding it at offset 0 also pins that nothing comes before the first button, and fixes the
    // order of its attributes.
    EXPECT_EQ(rml.find(std::string("<button class=\"fbtn\" data-act=\"quiz\" data-id=\"990620\" style=\"") + style +
                       "\">A) Opção</button>"),
              0u)
        << rml;
    // The option text is escaped, so its angle brackets and ampersand show as characters and
    // cannot break the markup.
    EXPECT_NE(rml.find("data-id=\"990622\" style=\"" + std::string(style) + "\">C) Porto &lt;Azul&gt; &amp; Cia</button>"),
              std::string::npos)
        << rml;
    EXPECT_NE(rml.find("data-id=\"990623\""), std::string::npos);
    EXPECT_EQ(rml.find("5000"), std::string::npos) << "the answer id is the position, not the quest's qid";
}

// Parsing stops at the first character that is no digit, so "7x" gives 7. A result of 0 may mean
// either a zero or no number at all.
TEST(NpcActIds, LeadingNumberOrZero) {
    EXPECT_EQ(npcActIdNumber("12"), 12);
    EXPECT_EQ(npcActIdNumber("-3"), -3);
    EXPECT_EQ(npcActIdNumber("7x"), 7);
    EXPECT_EQ(npcActIdNumber("x7"), 0);
    EXPECT_EQ(npcActIdNumber(""), 0);
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would return a
    // neighbouring value.
    EXPECT_EQ(npcActIdNumber("9007199254740993"), 9007199254740993LL);
}

}  // namespace
}  // namespace qz
