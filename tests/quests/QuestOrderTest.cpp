// Quest guide orderings: by id, by take date with first-seen tie-break, and
// requirement records by "ord"; stable on equal keys, tolerant of bad records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/QuestOrder.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A record without "n" comes out as "?", so it still takes its place in a comparison. The entries
// must be JSON objects, because value() throws on other types.
std::vector<std::string> names(const std::vector<const json*>& v) {
    std::vector<std::string> out;
    for (const json* r : v) out.push_back(r->value("n", std::string("?")));
    return out;
}

// One full rebuild of the guide's order, as the quest guide runs it.
std::vector<std::string> guideOrder(const json& list, QuestSeenOrder& seen, std::int64_t& counter) {
    std::vector<const json*> quests = collectQuestRecords(list);
    // Numbering has to come before sorting: the take-date order reads seen to break ties, and an
    // id missing there counts as 0. Both seen and counter change in place, so a caller that passes
    // them again continues the sequence.
    numberNewQuests(quests, seen, counter);
    sortQuestsByTakeDate(quests, seen);
    return names(quests);
}

TEST(QuestOrder, OrderByQidIsStableOnEqualOrMissingIds) {
    struct Case {
        const char* name;
        json list;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"equal ids keep input order",
         json::array({{{"n", "a"}, {"qid", 5}}, {{"n", "b"}, {"qid", 5}}, {{"n", "c"}, {"qid", 1}}}),
         {"c", "a", "b"}},
        {"missing ids count as 0 and keep order",
         json::array({{{"n", "a"}, {"qid", 2}}, {{"n", "b"}}, {{"n", "c"}}}), {"b", "c", "a"}},
        {"numeric strings are parsed, other types are 0",
         json::array({{{"n", "a"}, {"qid", "30"}}, {{"n", "b"}, {"qid", true}}, {{"n", "c"}, {"qid", 4}}}),
         {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        std::vector<const json*> v = collectQuestRecords(c.list);
        // orderByQid puts neither of two equal ids first, so the stable sort is what keeps "a"
        // before "b" when both have qid 5; std::sort could swap them.
        std::stable_sort(v.begin(), v.end(), orderByQid);
        EXPECT_EQ(names(v), c.expected) << c.name;
    }
}

TEST(QuestOrder, QuestsArrivingTogetherAreNumberedByAscendingId) {
    QuestSeenOrder seen;
    // The counter is raised before it is used: from 10, qid 3 gets 11 and qid 7 gets 12, although
    // 7 comes first in the list. On equal dates the larger number leads, so A stands before B.
    std::int64_t counter = 10;
    const json list = json::array({{{"n", "A"}, {"qid", 7}, {"takeDate", 100}},
                                   {{"n", "B"}, {"qid", 3}, {"takeDate", 100}}});
    EXPECT_EQ(guideOrder(list, seen, counter), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(seen.at(3), 11);
    EXPECT_EQ(seen.at(7), 12);
    EXPECT_EQ(counter, 12);
}

TEST(QuestOrder, EarlierQuestKeepsItsNumberAndANewOneWithTheSameDateGoesFirst) {
    QuestSeenOrder seen;
    std::int64_t counter = 0;
    guideOrder(json::array({{{"n", "old"}, {"qid", 50}, {"takeDate", 9}}}), seen, counter);
    ASSERT_EQ(seen.at(50), 1);
    const json later = json::array({{{"n", "old"}, {"qid", 50}, {"takeDate", 9}},
                                    {{"n", "new"}, {"qid", 2}, {"takeDate", 9}}});
    // The second rebuild leaves id 50 at number 1 and gives id 2 the number 2. The dates are
    // equal, so the larger number puts "new" in front.
    EXPECT_EQ(guideOrder(later, seen, counter), (std::vector<std::string>{"new", "old"}));
    EXPECT_EQ(seen.at(50), 1);
    EXPECT_EQ(seen.at(2), 2);
}

TEST(QuestOrder, TakeDateOrdering) {
    struct Case {
        const char* name;
        json list;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"newest first", json::array({{{"n", "a"}, {"qid", 1}, {"takeDate", 5}}, {{"n", "b"}, {"qid", 2}, {"takeDate", 8}}}),
         {"b", "a"}},
        {"no date after any positive date",
         json::array({{{"n", "a"}, {"qid", 1}}, {{"n", "b"}, {"qid", 2}, {"takeDate", 1}}}), {"b", "a"}},
        {"a date that is not a number counts as 0",
         json::array({{{"n", "a"}, {"qid", 1}, {"takeDate", "99"}}, {{"n", "b"}, {"qid", 2}, {"takeDate", 1}}}),
         {"b", "a"}},
    };
    for (const Case& c : cases) {
        // The cases reuse ids 1 and 2, so numbers left by an earlier case would carry over without
        // a fresh map and counter.
        QuestSeenOrder seen;
        std::int64_t counter = 0;
        EXPECT_EQ(guideOrder(c.list, seen, counter), c.expected) << c.name;
    }
}

TEST(QuestOrder, UnseenIdCountsAsZeroInTheTieBreak) {
    const json a = {{"qid", 1}, {"takeDate", 3}};
    const json b = {{"qid", 2}, {"takeDate", 3}};
    // Id 1 has no entry and counts as 0, so b with 4 goes first on the shared date. Comparing a
    // with itself must give false, since sort algorithms need a strict ordering.
    const QuestSeenOrder seen{{2, 4}};
    EXPECT_TRUE(orderByTakeDate(&b, &a, seen));
    EXPECT_FALSE(orderByTakeDate(&a, &b, seen));
    EXPECT_FALSE(orderByTakeDate(&a, &a, seen));
}

TEST(QuestOrder, CollectsObjectsFromArraysOrObjectValuesOnly) {
    EXPECT_EQ(names(collectQuestRecords(json::array({{{"n", "a"}}, 5, "x", nullptr, {{"n", "b"}}}))),
              (std::vector<std::string>{"a", "b"}));
    // For an object the values are examined and the keys ignored: "k1" holds an object and is
    // collected, "k2" holds a number and is skipped.
    EXPECT_EQ(collectQuestRecords(json::object({{"k1", {{"n", "a"}}}, {"k2", 3}})).size(), 1u);
    EXPECT_TRUE(collectQuestRecords(json("texto")).empty());
    EXPECT_TRUE(collectQuestRecords(json()).empty());
}

TEST(QuestOrder, RequirementsByOrdWithMissingOrdFirstAndStable) {
    const json quest = {{"requirementProgress",
                         json::array({{{"n", "r2"}, {"ord", 2}}, {{"n", "x1"}}, "lixo", {{"n", "r1"}, {"ord", 1}},
                                      {{"n", "x2"}}})}};
    // x1 and x2 have no "ord" and come ahead of 1 and 2 in their input order; the string between
    // the records is dropped.
    EXPECT_EQ(names(orderedRequirements(quest)), (std::vector<std::string>{"x1", "x2", "r1", "r2"}));
    EXPECT_TRUE(orderedRequirements(json{{"requirementProgress", 7}}).empty());
    EXPECT_TRUE(orderedRequirements(json::array()).empty());
}

}  // namespace
}  // namespace qz
