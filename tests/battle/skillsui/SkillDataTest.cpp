// The skills document and the skill table it feeds, the family readers, the
// name tables and the text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/ui/Skills.h"
#include "game/Game.h"
#include "panels/pets/PetsState.h"
#include "tests/battle/bcore/BattleFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Sends skill and pet payloads to the game as service events, then reads back what they left in
// the battle state: the skill table, the stored document, the open and dirty flags. The table is
// merged by skill id, so several tests send two documents in a row and check which fields the
// second may change. The remaining tests call the readers and text helpers directly on hand-made
// JSON, with no event in between. The order of events matters throughout, since each expectation
// depends on what the earlier documents stored.
class SkillData : public BattleTest {
protected:
    // An event's payload is its argument list, so the document travels as element 0 of an array.
    void showSkill(const json& doc) { event("onShowSkill", json::array({doc})); }
    // Builds one entry of "families"; a "skills" key already in `extra` is overwritten.
    static json family(json skills, json extra = json::object()) {
        extra["skills"] = std::move(skills);
        return extra;
    }
};

TEST_F(SkillData, ShowSkillMergesEveryLevelIntoTheTable) {
    // The records differ in spelling on purpose: the id is read from "skillId" or "id", the
    // description from "desc" or "info".
    showSkill({{"families",
                json::array({family(json::array({{{"skillId", 501}, {"name", "Golpe"}, {"level", 1}, {"kind", 1},
                                                   {"useMp", 0.25}, {"targetNum", 3}, {"desc", "Corta."}},
                                                  {{"id", 502}, {"name", "Golpe"}, {"level", 2}, {"info", "Corta mais."}},
                                                  {{"skillId", 0}, {"name", "sem id"}}}))})}});
    ASSERT_EQ(b().skillTable.count(501), 1u);
    ASSERT_EQ(b().skillTable.count(502), 1u);
    EXPECT_EQ(b().skillTable.count(0), 0u) << "ids of 0 or less are skipped";
    const SkillInfo& first = b().skillTable.at(501);
    EXPECT_EQ(first.name, "Golpe");
    EXPECT_EQ(first.targetNum, 3);
    EXPECT_DOUBLE_EQ(first.useMp, 0.25);
    EXPECT_EQ(first.description, "Corta.");
    EXPECT_EQ(b().skillTable.at(502).description, "Corta mais.");
    EXPECT_TRUE(b().skillsDirty);

    // A second document: the name stays, the kind follows, targetNum falls back to 1.
    b().skillsDirty = false;
    // Sent with the flag cleared by hand, so the dirty check below proves that merging into a
    // known record raises it too.
    showSkill({{"families", json::array({family(json::array({{{"skillId", 501}, {"name", "Outro"}, {"kind", 2}}}))})}});
    EXPECT_EQ(b().skillTable.at(501).name, "Golpe");
    EXPECT_EQ(b().skillTable.at(501).kind, 2);
    EXPECT_EQ(b().skillTable.at(501).targetNum, 1);
    EXPECT_DOUBLE_EQ(b().skillTable.at(501).useMp, 0.25) << "a missing cost keeps the value";
    EXPECT_TRUE(b().skillsDirty);
}

TEST_F(SkillData, PayloadsThatAreNotObjectsChangeNothing) {
    // Level 7 marks the stored document: had a bad payload replaced it, the read below would fall
    // back to 0.
    showSkill({{"families", json::array()}, {"level", 7}});
    // Three ways to carry no document: an array whose first element is a number, a bare string,
    // and an array with no first element.
    for (const json& payload : {json::array({3}), json("texto"), json::array()}) {
        event("onShowSkill", payload);
        EXPECT_EQ(b().skills.skillsDoc.value("level", 0), 7) << payload.dump();
    }
    event("onShowSkill", json{{"level", 9}});  // the payload itself when not an array
    EXPECT_EQ(b().skills.skillsDoc.value("level", 0), 9);
}

TEST_F(SkillData, IconIsKeptUnlessACelestialLevelReplacesIt) {
    struct Row {
        const char* icon;
        const char* code;
        const char* expected;
    } rows[] = {
        {"414020017a", "SKILL714001", "414020017a"},
        {"414020017a", "SKILL715001", "111"},
        {"99", "SKILL714001", "111"},
    };
    for (const Row& r : rows) {
        // A new game for each row, or the icon merged by the row before would still be in the
        // table.
        makeGame();
        // The icon arrives as the number 111 and is kept as the text "111". Row 1 then replaces
        // it; rows 2 and 3 each change one field of row 1, the code or the icon, and that alone
        // keeps "111".
        showSkill({{"families", json::array({family(json::array({{{"skillId", 9}, {"iconCode", 111}}}))})}});
        showSkill({{"families",
                    json::array({family(json::array({{{"skillId", 9}, {"iconCode", r.icon}, {"skillCode", r.code}}}))})}});
        EXPECT_EQ(b().skillTable.at(9).iconCode, r.expected) << r.icon << " " << r.code;
    }
}

TEST_F(SkillData, LevelSlotsFollowTheTrackOrTheFamily) {
    const json longTrack = {{"maxLevel", 15},
                            {"levelTrack", json::array({{{"skillId", 1}, {"level", 1}, {"learned", true}},
                                                        {{"skillId", 2}, {"level", 2}, {"learned", false}},
                                                        {{"skillId", 3}, {"level", 3}, {"learned", 1}}})}};
    const std::vector<SkillLevelSlot> slots = skillLevelSlots(longTrack);
    // Three track entries and a maxLevel of 15 give ten slots: the list is padded up to the
    // maximum but stops at 10.
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(slots[2].skillId, 3);
    EXPECT_TRUE(slots[2].learned);
    // Padding slots carry no id but still number their level, so index 3 is level 4.
    for (std::size_t i = 3; i < 10; ++i) {
        EXPECT_EQ(slots[i].skillId, 0);
        EXPECT_EQ(slots[i].level, static_cast<int>(i) + 1);
        EXPECT_FALSE(slots[i].learned);
    }
    // Level 2 is not learned, yet level 3 is found: the search does not stop at the first gap.
    EXPECT_EQ(learnedSkillId(longTrack), 3) << "the last learned level";
    EXPECT_TRUE(isSkillLearned(longTrack));

    // Without a track the family itself becomes the single slot, and the text "1" counts as
    // learned just as the number 1 and true do.
    const std::vector<SkillLevelSlot> single = skillLevelSlots({{"currentSkillId", 700}, {"isLearned", "1"}});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].skillId, 700);
    EXPECT_TRUE(single[0].learned);
    EXPECT_FALSE(skillLevelSlots({{"currentSkillId", 700}})[0].learned);
    EXPECT_EQ(learnedSkillId({{"currentSkillId", 700}, {"isLearned", true}}), 0) << "only the track names learned ids";
}

TEST_F(SkillData, LowestLevelAndCodeRank) {
    const json fam = family(json::array({{{"skillId", 5}, {"level", 3}}, {{"skillId", 6}, {"level", 1}},
                                         {{"skillId", 7}, {"level", 1}}}));
    EXPECT_EQ(lowestSkillLevel(fam)["skillId"], 6) << "the earlier of equal levels";
    const json plain = {{"name", "x"}};
    // Addresses are compared because the result is a reference into the argument: with no skills
    // it is the family itself, so the family must outlive it.
    EXPECT_EQ(&lowestSkillLevel(plain), &plain);
    EXPECT_EQ(skillCodeRank("SKILL493201"), 1);
    EXPECT_EQ(skillCodeRank("SKILL505001"), 12);
    EXPECT_EQ(skillCodeRank("SKILL49320"), 0);
}

TEST(SkillNames, KindsTypesAndCosts) {
    struct Kind {
        int kind;
        const char* text;
    } kinds[] = {{1, "Ativa"}, {2, "Passiva"}, {3, "Bônus"}, {4, "Funcional"}, {5, "Treino"}, {0, "Magia"}, {6, "Magia"}};
    // Kinds outside 1 to 5 get the generic "Magia", whereas unknown types further down get an
    // empty text.
    for (const Kind& k : kinds) EXPECT_EQ(skillKindName(k.kind), k.text) << k.kind;
    struct Type {
        int type;
        const char* text;
    } types[] = {{1, "Físico"}, {4, "Projétil mágico"}, {9, "Recuperação"}, {20, "Costura"},
                 {8, ""},       {11, ""},                {13, ""},           {21, ""}};
    for (const Type& t : types) EXPECT_EQ(skillTypeName(t.type), t.text) << t.type;
    struct Cost {
        double cost;
        const char* text;
    } costs[] = {{0.5, "50% do MP"}, {0.25, "25% do MP"}, {1, "1 MP"}, {30, "30 MP"}, {2.5, "3 MP"}, {-3, "sem custo"},
                 {0, "sem custo"}};
    // A cost between 0 and 1 is a share of the MP, so 0.25 reads 25%, while 1 is already a plain
    // amount. 2.5 rounds up to 3, and zero or less is no cost.
    for (const Cost& c : costs) EXPECT_EQ(mpCostText(c.cost), c.text) << c.cost;
    // Halves round away from zero, so -2.5 gives -3, not -2.
    EXPECT_EQ(roundedText(-2.5), "-3");
    // The limit lies just under the largest signed 64-bit value; converting a larger double to an
    // integer is undefined in C++.
    EXPECT_EQ(roundedText(1e300), "9200000000000000000") << "saturates";
}

TEST(SkillText, LinesAndMarkup) {
    EXPECT_EQ(splitTextLines("a\n\nb"), (std::vector<std::string>{"a", "b"}));
    // Here the separator is a backslash followed by the letter n, as two characters; one at the
    // end adds no empty line.
    EXPECT_EQ(splitTextLines("a\\nb\\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(splitTextLines("").empty());
    // Escaping must not touch the inserted breaks: the "<" of the text becomes an entity, the one
    // of "<br/>" stays markup.
    EXPECT_EQ(textToRmlLines("a<b\nc\\nd"), "a&lt;b<br/>c<br/>d");
    EXPECT_EQ(compactNumberText(2500000), "2,5 mi");
    EXPECT_EQ(compactNumberText(1234), "1.234");
    EXPECT_EQ(compactNumberText(-1234), "-1.234");
    EXPECT_EQ(compactNumberText(999), "999");
    EXPECT_EQ(compactNumberText(15000), "15 mil");
    EXPECT_EQ(compactNumberText(25000000), "25 mi");
    EXPECT_EQ(compactNumberText(3500000000.0), "3,5 bi");
}

TEST_F(SkillData, PetSkillIconsAndMeta) {
    const json pets = json::array(
        {{{"id", 1},
          {"petSkillList", json::array({{{"sid", 800}, {"iconCode", "ic800"}}})},
          {"petSkillMeta", json::array({{{"skillId", 800},
                                         {"name", "Mordida"},
                                         {"description", "Morde."},
                                         {"levelTrack", json::array({{{"skillId", 801}, {"level", 1}, {"desc", "A"}},
                                                                     {{"skillId", 802}, {"level", 2}, {"desc", "A\nB"}}})}}})}}});
    event("onInitViewPetMngP", json::array({{{"list", pets}}}));
    ASSERT_EQ(g().petsState->pets.size(), 1u);
    EXPECT_EQ(g().petSkillIcon(800), "ic800");
    // 802 is absent from petSkillList; it is found in the levelTrack of skill 800, whose icon is
    // then used.
    EXPECT_EQ(g().petSkillIcon(802), "ic800") << "a level of a known pet skill takes the family's icon";
    EXPECT_EQ(g().petSkillIcon(0), "");
    EXPECT_EQ(g().petSkillIcon(999), "");

    PetSkillMetaInfo info;
    // 801 is the first of two track entries, so the next level and its description come from 802.
    readPetSkillMeta(g().petsState->pets[0], 801, info);
    EXPECT_EQ(info.name, "Mordida");
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.desc, "A");
    EXPECT_EQ(info.levelCount, 2);
    EXPECT_EQ(info.nextLevel, 2);
    EXPECT_EQ(info.nextDesc, "A\nB");
    PetSkillMetaInfo filled;
    // A name that is not empty marks the info as filled, so one info passed over several pets
    // keeps its first match.
    filled.name = "já";
    readPetSkillMeta(g().petsState->pets[0], 801, filled);
    EXPECT_EQ(filled.level, 0) << "a filled info is left alone";
}

TEST_F(SkillData, LeavingTheWorldKeepsRecordsWithLevelZero) {
    enterWithHotbar(json::array());
    showSkill({{"families", json::array({family(json::array({{{"skillId", 41}, {"name", "Trilha"}, {"level", 4}}}))})}});
    // Opened first, so that the closed window checked below is the effect of leaving.
    g().openSkills();
    event("qz:worlds", json::array());
    ASSERT_EQ(b().skillTable.count(41), 1u);
    EXPECT_EQ(b().skillTable.at(41).level, 0);
    EXPECT_EQ(b().skillTable.at(41).name, "Trilha");
    // The document is reset to an empty object, not null, on which the library's value() would
    // throw.
    EXPECT_EQ(b().skills.skillsDoc, json::object());
    EXPECT_FALSE(b().skills.skillsOpen);
    EXPECT_TRUE(b().skillsDirty);
}

}  // namespace
}  // namespace qz::test
