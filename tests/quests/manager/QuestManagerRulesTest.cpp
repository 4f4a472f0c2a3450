// The quest manager's readers and its data, without a window: display
// titles, type tags, state classes, rewards, the storing rule of the pushes,
// the lists of the tabs and the requirement rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/manager/QuestManager.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Literal JSON goes through the free reader functions first, and then a Quests object without a
// window is driven through event() and action() and read back through its data, its tab and
// tabQuests(). Most checks are tables of input and expected result, and the loops print the
// failing row's JSON or name. The fixture's panel is new for each test, but inside a test the
// pushes build on one another, so their order matters. The last test calls the static
// requirements() on quest records alone, with no panel behind it.
TEST(QuestManagerReaders, DisplayTitleByTable) {
    // The name is JSON, not text, so that a row can also hold null or a number.
    struct Case {
        json name;
        const char* title;
    };
    const Case cases[] = {
        {"Lâminas", "Lâminas"},
        {"[Diária][Novo]Coleta", "Coleta"},       // adjacent tags both go
        {"[Diária] [Novo]Coleta", "[Novo]Coleta"},  // a space stops the stripping
        {"  Espaços", "Espaços"},
        {"[sem fim Nome", "[sem fim Nome"},       // no closing bracket: stays
        {"[a]", "Missão #7"},
        {"[a][b]", "Missão #7"},
        {"   ", "Missão #7"},
        {"", "Missão #7"},
        {nullptr, "Missão #7"},
        {12, "12"},  // a number prints as its digits
    };
    // The qid 7 feeds the fallback title: "[a][b]" loses both tags, nothing is left, and "Missão
    // #7" results.
    for (const Case& c : cases) EXPECT_EQ(questTitle(json{{"qid", 7}, {"name", c.name}}), c.title) << c.name.dump();
    // Without a qid the fallback keeps its prefix and puts nothing after the "#".
    EXPECT_EQ(questTitle(json::object()), "Missão #");
}

TEST(QuestManagerReaders, TypeTagsStatesAndRewards) {
    struct Tag {
        json quest;
        const char* tag;
    };
    // Type 6 alone needs more than the type: with "lm" 1 the id 10 gives "[diário]" but 2766 gives
    // "[atividade]", and "lm" 0 gives "[atividade]" for id 10 too. A type without a tag and a
    // missing type both give empty text.
    const Tag tags[] = {
        {{{"type", 1}}, "[novato]"},
        {{{"type", 2}}, "[linha principal]"},
        {{{"type", "3"}}, "[Colégio]"},
        {{{"type", 4}}, "[Spur Line]"},
        {{{"type", 6}}, "[atividade]"},
        {{{"type", 6}, {"lm", 1}, {"id", 10}}, "[diário]"},
        {{{"type", 6}, {"lm", 1}, {"id", 2766}}, "[atividade]"},
        {{{"type", 6}, {"lm", 0}, {"id", 10}}, "[atividade]"},
        {{{"type", 9}}, "[recompensa]"},
        {{{"type", 10}}, "[crescer]"},
        {{{"type", 11}}, "[Build]"},
        {{{"type", 12}}, "[Aventura]"},
        {{{"type", 7}}, ""},
        {json::object(), ""},
    };
    for (const Tag& t : tags) EXPECT_EQ(questTypeTag(t.quest), t.tag) << t.quest.dump();

    struct State {
        json state;
        bool isNew, ready, locked;
    };
    // 1 and 102 count as new, 3 and 104 as ready, 101 as locked; 2, 103 and null belong to no
    // class. The text "104" reads like the number.
    const State states[] = {{1, true, false, false},    {102, true, false, false}, {3, false, true, false},
                            {104, false, true, false},  {101, false, false, true}, {2, false, false, false},
                            {103, false, false, false}, {"104", false, true, false}, {nullptr, false, false, false}};
    for (const State& s : states) {
        // All three readers see the same record, so a state that slipped into a second class would
        // fail here.
        const json q = {{"state", s.state}};
        EXPECT_EQ(isNewQuest(q), s.isNew) << s.state.dump();
        EXPECT_EQ(isReadyQuest(q), s.ready) << s.state.dump();
        EXPECT_EQ(isLockedQuest(q), s.locked) << s.state.dump();
    }

    // The first positive value wins and nothing is summed: 0 and -5 are passed over, 300 is taken,
    // and the 9 is not added.
    EXPECT_EQ(questRewardExp(json{{"rewardExp", 0}, {"expSkill", -5}, {"exp", 300}, {"xp", 9}}), 300);
    EXPECT_EQ(questRewardExp(json{{"xp", "40"}}), 40);
    EXPECT_EQ(questRewardExp(json::object()), 0);
    // Gold follows the same rule: two zeros are skipped and the result is 70, not 75.
    EXPECT_EQ(questRewardGold(json{{"rewardGold", 0}, {"rewardGoldBind", 0}, {"rewardMoney", 70}, {"moneyNum", 5}}), 70);
    EXPECT_EQ(questRewardGold(json{{"moneyNum", 5}}), 5);
    EXPECT_EQ(questRewardGold(json{{"rewardGold", "x"}}), 0);

    EXPECT_EQ(rewardIconUrl(json{{"iconUrl", "http://a/b.png"}, {"iconPath", "img/x.png"}}), "http://a/b.png");
    // rfind with position 0 can only match at the start, so this asks for a result that begins
    // with the path and leaves open what follows it.
    EXPECT_EQ(rewardIconUrl(json{{"iconPath", "img/x.png"}}).rfind("img/x.png", 0), 0u);
    EXPECT_FALSE(rewardIconUrl(json{{"iconCode", "img/y.png"}}).empty());
    EXPECT_EQ(rewardIconUrl(json::object()), "");

    // 15 characters give 119.5; counting UTF-8 bytes would make it 16 and 125.8.
    EXPECT_FLOAT_EQ(tabLabelWidth("Missões aceitas"), 15 * 6.3f + 25.0f);  // "õ" is one character
    EXPECT_FLOAT_EQ(tabLabelWidth(""), 25.0f);
}

// The panel fed only through its push handler and its clicks.
class QuestManagerData : public ::testing::Test {
protected:
    // The handler expects the payload as the first element of an array, so the object is wrapped
    // here.
    void push(const json& object, const char* name = "onQuestGuideSync") {
        panel.event(name, json::array({object}));
    }
    // The qids run on from firstQid: quests(3, 200) holds 200, 201 and 202.
    static json quests(int n, int firstQid, int type = 1) {
        json list = json::array();
        for (int i = 0; i < n; ++i) list.push_back({{"qid", firstQid + i}, {"type", type}, {"name", "Q"}});
        return list;
    }
    // Reads the current tab's list as the panel would show it. The loose reading turns a text qid
    // into its number, and a missing one becomes 0.
    std::vector<std::int64_t> qids() {
        std::vector<std::int64_t> out;
        for (const json& q : panel.tabQuests()) out.push_back(jsonInt64(q, "qid", 0, kJsonLoose));
        return out;
    }
    Quests panel;
};

TEST_F(QuestManagerData, PartialAvailablePushesKeepTheStoredLists) {
    push({{"accepted", quests(1, 10)}});
    ASSERT_EQ(qids(), std::vector<std::int64_t>{10});
    // 49 records are ignored here and 50 are stored below, which pins the limit from both sides.
    push({{"available", quests(49, 100)}});  // a part of the available quests
    EXPECT_EQ(qids(), std::vector<std::int64_t>{10});
    EXPECT_FALSE(panel.data.contains("available"));
    // Storing replaces the data as a whole: this push has no accepted list, so the old one
    // disappears with it.
    push({{"available", quests(50, 100)}}, "onManuallyShowQuestPanel");  // the whole list
    EXPECT_TRUE(qids().empty());
    EXPECT_EQ(panel.data["available"].size(), 50u);
    // Nothing accepted is stored now: even a small push replaces the data.
    push({{"available", quests(3, 200)}});
    EXPECT_EQ(panel.data["available"].size(), 3u);
    // A push with completed quests always replaces.
    push({{"accepted", quests(2, 10)}});
    // An accepted list is stored again at this point and two available quests are far below the
    // limit, so only the completed list can cause the replacement.
    push({{"completed", quests(1, 5)}, {"available", quests(2, 300)}});
    EXPECT_TRUE(qids().empty());

    // Malformed pushes change nothing.
    push({{"accepted", quests(2, 10)}});
    // A copy, so that later changes to the panel's data show up in the comparison.
    const json before = panel.data;
    for (const json& bad : {json(nullptr), json::array(), json::array({1, 2}), json("x"), json::object()}) {
        // Calls event() directly because push() would wrap the bad value in an array and change
        // the case, above all for the bare object.
        panel.event("onQuestGuideSync", bad);
        EXPECT_EQ(panel.data, before) << bad.dump();
    }
    panel.event("onOutraCoisa", json::array({{{"accepted", quests(1, 99)}}}));
    EXPECT_EQ(panel.data, before);
}

TEST_F(QuestManagerData, ListsSkipBadRecordsRepeatsAndHiddenTypes) {
    // Sorted by key, "a" gives 1 and "b" gives 2; "c" repeats 2, "d" is no object and "e" has qid
    // 0, so these three drop out, and "f" adds 3.
    push({{"accepted", {{"b", {{"qid", 2}}}, {"a", {{"qid", 1}}}, {"c", {{"qid", 2}}}, {"d", 5}, {"e", {{"qid", 0}}},
                        {"f", {{"qid", "3"}}}}}});
    // Object values in key order, a repeated qid once, the text "3" read as 3.
    EXPECT_EQ(qids(), (std::vector<std::int64_t>{1, 2, 3}));

    json available = json::array();
    // Each qid equals its type, so the qids left after filtering name the types that are shown: 1,
    // 2, 4 and 10.
    for (int type : {1, 2, 3, 4, 6, 9, 10, 11, 12}) available.push_back({{"qid", type}, {"type", type}, {"state", 1}});
    // Type 2 passes the type filter, so only the state can hide this one.
    available.push_back({{"qid", 50}, {"type", 2}, {"state", 101}});  // locked: hidden
    push({{"accepted", json::array()}, {"available", available}, {"completed", json::array({1})}});
    panel.action("tab", "1");
    EXPECT_EQ(qids(), (std::vector<std::int64_t>{1, 2, 4, 10}));
    panel.action("tab", "2");
    EXPECT_TRUE(qids().empty());
    panel.action("tab", "9");  // no such tab: stays
    EXPECT_EQ(panel.tab, 2);

    // The same qid as a number and as text: both match 4, and the first one must be returned. The
    // result points into the list, so it holds only while the list is unchanged.
    std::vector<json> list = {json{{"qid", 4}}, json{{"qid", "4"}}};
    EXPECT_EQ(Quests::findQuest(list, 4), &list[0]);
    EXPECT_EQ(Quests::findQuest(list, 5), nullptr);
}

TEST(QuestManagerRequirements, RowsBySourceAndKind) {
    struct Case {
        const char* name;
        json quest;
        // The expected values stand in the order name, done, needed, mobId, kind.
        std::vector<Quests::QuestRequirement> rows;
    };
    // In the first case "c" is no object and gives no row, and missing counts become 0. The itemId
    // becomes mobId when the type is 12, also for kind 3; the kill row with type 1 gets 0 instead.
    // A numeric name turns into text, 5 into "5". The nested "d" is read when requirementProgress
    // is empty, and an array in its place gives no rows.
    const Case cases[] = {
        {"progress entries in key order",
         json::parse(R"({"requirementProgress": {"b": {"kind": "2", "type": "12", "itemId": 4021, "name": "Lobo",
                                                        "c": 1, "n": 4},
                                                  "a": {"kind": 1, "name": "Minério", "c": 3, "n": 5},
                                                  "c": 7,
                                                  "d": {"kind": 3, "type": 12, "itemId": 77, "name": "Slime"}}})"),
         {{"Minério", 3, 5, 0, 1}, {"Lobo", 1, 4, 4021, 2}, {"Slime", 0, 0, 77, 3}}},
        {"kill row without monster type", json::parse(R"({"requirementProgress": {"a": {"kind": 2, "type": 1,
                                                            "itemId": 4021, "name": 5}}})"),
         {{"5", 0, 0, 0, 2}}},
        {"the d.d fallback", json::parse(R"({"requirementProgress": {}, "d": {"d": {"x": {"kind": 4, "c": 2}}}})"),
         {{"", 2, 0, 0, 4}}},
        {"d without an inner object", json::parse(R"({"d": {"d": [1]}})"), {}},
        {"nothing", json::object(), {}},
    };
    for (const Case& c : cases) {
        const std::vector<Quests::QuestRequirement> rows = Quests::requirements(c.quest);
        // Stops before the loop below could index past the end of the expected rows.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, c.rows[i].name) << c.name;
            EXPECT_EQ(rows[i].done, c.rows[i].done) << c.name;
            EXPECT_EQ(rows[i].needed, c.rows[i].needed) << c.name;
            EXPECT_EQ(rows[i].mobId, c.rows[i].mobId) << c.name;
            EXPECT_EQ(rows[i].kind, c.rows[i].kind) << c.name;
        }
    }
}

}  // namespace
}  // namespace qz::test
