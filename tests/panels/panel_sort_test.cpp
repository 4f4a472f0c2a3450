// The record orderings of the panels: ascending by one numeric member, stable
// at every length, whatever depth budget or buffer the caller passes.
#include "panels/PanelSort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace panel_sort_test {

using nlohmann::json;

// n records keyed `key` = keyOf(i), each tagged with its input position.
template <class KeyOf>
json taggedRecords(int n, const char* key, KeyOf keyOf) {
    json list = json::array();
    // The "pos" tag makes stability visible: records with equal keys could not otherwise be told
    // apart after sorting.
    for (int i = 0; i < n; ++i) list.push_back({{key, keyOf(i)}, {"pos", i}});
    return list;
}

// The input position of a record; -1 for a null pointer or a value that is not a record.
int positionOf(const json* record) { return record && record->is_object() ? record->value("pos", -1) : -1; }

std::vector<int> positions(const json& list) {
    std::vector<int> out;
    for (const json& record : list) out.push_back(positionOf(&record));
    return out;
}

std::vector<int> positions(const std::vector<const json*>& list) {
    std::vector<int> out;
    for (const json* record : list) out.push_back(positionOf(record));
    return out;
}

// The expected order: a straight insertion sort on the key.
template <class Key>
std::vector<int> insertionOrder(const json& list, Key key) {
    std::vector<const json*> order;
    for (const json& record : list) order.push_back(&record);
    // Only a strictly smaller key moves forward, so equal keys are never swapped and the result is
    // stable. It is quadratic but simple enough to serve as the reference for the faster sorts.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && key(*order[j]) < key(*order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    return positions(order);
}

// The pointers lead into the caller's array, which must outlive them and must not be resized
// meanwhile.
std::vector<const json*> pointersTo(const json& list) {
    std::vector<const json*> out;
    for (const json& record : list) out.push_back(&record);
    return out;
}

TEST(SortByRank, NumericReadingOfRankWithMissingAsZero) {
    // The string "2" sorts as the number 2, and the record without a rank as 0, which puts it
    // first.
    json list = json::parse(R"([{"rank":3},{"rank":1},{"x":0},{"rank":"2"}])");
    sortByRank(list.begin(), list.end(), static_cast<std::ptrdiff_t>(list.size()));
    EXPECT_EQ(list, json::parse(R"([{"x":0},{"rank":1},{"rank":"2"},{"rank":3}])"));
}

TEST(SortByRank, EmptyOneAndAnObjectRangeAreLeftAsTheyAre) {
    json empty = json::array();
    sortByRank(empty.begin(), empty.end());
    EXPECT_EQ(empty, json::array());
    json one = json::array({{{"rank", 5}}});
    sortByRank(one.begin(), one.end());
    EXPECT_EQ(one, json::array({{{"rank", 5}}}));
    // The iterators of a JSON object throw on offsets and on ordering comparisons, so such a range
    // has to be recognised before any sorting step uses them.
    json object = {{"b", {{"rank", 2}}}, {"a", {{"rank", 1}}}};
    const json before = object;
    sortByRank(object.begin(), object.end());
    EXPECT_EQ(object, before);
}

// Key patterns that break unstable or badly partitioned sorts.
struct Pattern {
    const char* name;
    // A plain function pointer, so the pattern lambdas cannot capture; the length comes in as n.
    int (*key)(int i, int n);
};

// With all keys equal, any move at all is an error. The organ pipe for n = 6 is 0 1 2 3 2 1, and
// the reversed pairs for n = 5 are 2 2 1 1 0, where the pairs must change places while each keeps
// its inner order.
const Pattern kPatterns[] = {
    {"all equal", [](int, int) { return 4; }},
    {"reversed", [](int i, int n) { return n - i; }},
    {"already sorted", [](int i, int) { return i; }},
    {"few distinct keys", [](int i, int) { return (i * 7) % 3; }},
    {"organ pipe", [](int i, int n) { return i < n / 2 ? i : n - i; }},
    {"reversed pairs of equals", [](int i, int n) { return (n - i) / 2; }},
};

// Besides the trivial lengths, the values stand on both sides of 32 and at 64 and 65, where a sort
// that switches method by length or splits in halves is most likely to slip.
const int kLengths[] = {0, 1, 2, 31, 32, 33, 64, 65, 500};

TEST(PanelSorts, StableAscendingForEveryPatternLengthAndDepthBudget) {
    for (const Pattern& pattern : kPatterns) {
        for (const int n : kLengths) {
            SCOPED_TRACE(std::string(pattern.name) + " n=" + std::to_string(n));
            const auto keyOf = [&](int i) { return pattern.key(i, n); };
            const json byRank = taggedRecords(n, "rank", keyOf);
            const json byId = taggedRecords(n, "id", keyOf);
            // One expected order serves both lists, because they have the same keys in the same
            // positions and differ only in the member's name.
            const std::vector<int> expected =
                insertionOrder(byRank, [](const json& r) { return r.value("rank", 0); });
            // A spent depth budget must not give up stability.
            for (const std::ptrdiff_t depth : {std::ptrdiff_t{0}, std::ptrdiff_t{1}, std::ptrdiff_t(n)}) {
                // Each depth budget gets a fresh copy; otherwise the second round would start from
                // sorted input and prove little.
                json list = byRank;
                sortByRank(list.begin(), list.end(), depth);
                EXPECT_EQ(positions(list), expected) << "sortByRank depth " << depth;
                std::vector<json> values(byId.begin(), byId.end());
                introsortById(values.begin(), values.end(), depth);
                // Wrapping the vector in a JSON array selects the overload of positions that reads
                // values instead of pointers.
                EXPECT_EQ(positions(json(values)), expected) << "introsortById depth " << depth;
            }
            std::vector<json> values(byId.begin(), byId.end());
            sortById(values.begin(), values.end());
            EXPECT_EQ(positions(json(values)), expected) << "sortById";
        }
    }
}

TEST(StatusSorts, StatusOneThenTwoThenEverythingElseInInputOrder) {
    const json records = json::parse(R"([{"s":3,"pos":0},{"s":1,"pos":1},{"s":2,"pos":2},{"s":1,"pos":3},
        {"pos":4},{"s":2,"pos":5},{"s":1.7,"pos":6},{"s":"2","pos":7},{"s":"abc","pos":8},{"s":0,"pos":9},
        {"s":-1,"pos":10},{"s":true,"pos":11},{"s":2.9,"pos":12}])");
    // The status is cut to a whole number first: 1.7 and true count as 1, 2.9 and "2" as 2.
    // Everything else forms a single group, so 3, 0, -1, "abc" and a missing status are not
    // ordered among themselves but keep their input order, 0 4 8 9 10.
    const std::vector<int> expected = {1, 3, 6, 11, 2, 5, 7, 12, 0, 4, 8, 9, 10};
    // Both sorts work in place, so each gets its own list of pointers.
    std::vector<const json*> a = pointersTo(records), b = pointersTo(records);
    insertionSortByS(a.begin(), a.end());
    introsortByS(b.begin(), b.end());
    EXPECT_EQ(positions(a), expected);
    EXPECT_EQ(positions(b), expected);
    EXPECT_EQ(records[0]["s"], 3);  // the records themselves never move
}

TEST(StatusSorts, LongListsPastTheInsertionThresholdStayStable) {
    for (const int n : {33, 100, 1000}) {
        const json records = taggedRecords(n, "s", [n](int i) { return (n - i) % 4; });
        // The key turns the status into its group number, 0 for status 1, 1 for status 2 and 2 for
        // the rest, so that the ascending reference sort yields the grouped order.
        const std::vector<int> expected = insertionOrder(records, [](const json& r) {
            const int s = r.value("s", 0);
            return s == 1 ? 0 : s == 2 ? 1 : 2;
        });
        std::vector<const json*> list = pointersTo(records);
        list.push_back(nullptr);  // a hole reads as a record without a status
        introsortByS(list.begin(), list.end());
        std::vector<int> withHole = expected;
        // The null pointer falls into the last group and was last in the input, so a stable sort
        // leaves it at the very end, where positionOf reports -1.
        withHole.push_back(-1);
        EXPECT_EQ(positions(list), withHole) << n;
    }
}

TEST(SortIndexSorts, LooseNumericKeysMissingAsZeroStable) {
    const json records = json::parse(R"([{"sortIndex":3,"pos":0},{"pos":1},{"sortIndex":"5","pos":2},
        {"sortIndex":-2,"pos":3},{"sortIndex":"x","pos":4},{"sortIndex":true,"pos":5},{"sortIndex":"2.5kg","pos":6},
        {"sortIndex":null,"pos":7},{"sortIndex":0,"pos":8},"text"])");
    // -2, then the zeros (missing, "x", true, null, 0, not an object) in input order, 2.5, 3, 5.
    const std::vector<int> expected = {3, 1, 4, 5, 7, 8, -1, 6, 0, 2};
    std::vector<const json*> list = pointersTo(records);
    insertionSortBySortIndex(list.data(), list.data() + list.size());
    EXPECT_EQ(positions(list), expected);
}

TEST(SortIndexSorts, BufferedSortMatchesInsertionWithAnyBuffer) {
    for (const int n : {33, 64, 257}) {
        // The keys are strings in runs of three equal values: n = 33 begins 11, 10, 10, 10, 9.
        // Comparing them as text would put "10" before "9", so the order is right only if they are
        // read as numbers.
        const json records = taggedRecords(n, "sortIndex", [n](int i) { return std::to_string((n - i) / 3); });
        std::vector<const json*> reference = pointersTo(records);
        insertionSortBySortIndex(reference.data(), reference.data() + n);
        // The capacities are none, a single slot and the larger half, 17 for n = 33. The buffer
        // may affect how the sort merges but not the order it gives.
        for (const std::ptrdiff_t capacity : {std::ptrdiff_t{0}, std::ptrdiff_t{1}, std::ptrdiff_t(n - n / 2)}) {
            std::vector<const json*> list = pointersTo(records);
            // The extra element keeps data() a valid pointer at capacity 0, since an empty vector
            // may answer null. The sort is told only the smaller capacity.
            std::vector<const json*> buffer(static_cast<std::size_t>(capacity) + 1);
            introsortBySortIndex(list.data(), list.data() + n, n, buffer.data(), capacity);
            EXPECT_EQ(positions(list), positions(reference)) << n << " capacity " << capacity;
        }
    }
}

}  // namespace panel_sort_test
}  // namespace qz
