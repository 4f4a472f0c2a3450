// The fairy order, the quality scale and the number text the fairy panels
// share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/fairies/FairyRecords.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Tables of inputs and expected results are run through the plain functions of FairyRecords.h,
// without a panel or a fixture. fairyOrder is used as the comparison of a sort, higher template
// first and then higher quality. The other functions are called directly, mostly with odd input
// such as values out of range, wrong types and missing keys, for which they must still return
// something usable.
TEST(FairyOrder, TemplateThenQualityAndStableForEquals) {
    struct Case {
        const char* name;
        json list;
        std::vector<int> order;  // the "n" markers in the expected order
    } cases[] = {
        {"template then quality",
         json::array({{{"n", 1}, {"tid", 3}, {"quality", 1}}, {{"n", 2}, {"tid", 5}, {"quality", 0}},
                      {{"n", 3}, {"tid", 3}, {"quality", 4}}}),
         {2, 3, 1}},
        {"equals keep the service's order",
         json::array({{{"n", 1}, {"tid", 4}, {"quality", 2}}, {{"n", 2}, {"tid", 4}, {"quality", 2}},
                      {{"n", 3}, {"tid", 4}, {"quality", 2}}}),
         {1, 2, 3}},
        {"no template goes last", json::array({{{"n", 1}}, {{"n", 2}, {"tid", 1}}}), {2, 1}},
        {"a template as digits orders as its number",
         json::array({{{"n", 1}, {"tid", 9}}, {{"n", 2}, {"tid", "12"}}}), {2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<json> records(c.list.begin(), c.list.end());
        // The sort has to be a stable one: fairyOrder calls the three records of the second case
        // equal, and std::sort would not promise to leave them as 1, 2, 3.
        std::stable_sort(records.begin(), records.end(), fairyOrder);
        std::vector<int> got;
        for (const json& r : records) got.push_back(r["n"].get<int>());
        EXPECT_EQ(got, c.order) << c.name;
    }
}

// The index is held to 0..4 and fractions are dropped, so 2.9 gives 2. Converting 1e308 or NaN
// straight to int is undefined in C++, so these rows fix results that a bare cast does not
// guarantee.
TEST(FairyOrder, QualityScale) {
    const struct {
        double quality;
        int index;
    } cases[] = {{7, 4}, {-2, 0}, {0, 0}, {2.9, 2}, {4, 4}, {1e308, 4}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(qualityIndex(c.quality), c.index) << c.quality;
    EXPECT_STREQ(qualityColour(4), "#fa5a05");
    EXPECT_STREQ(qualityName(0), "Ordinário");
    EXPECT_STREQ(qualityName(9), "perfeito");  // clamped
}

// A value within a hair of a whole number prints as that number, while 1/3 keeps sixteen digits.
TEST(FairyOrder, NumberText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3.0000000001, "3"}, {-2.0, "-2"}, {2.5, "2.5"}, {0.1, "0.1"},
                 {1.0 / 3.0, "0.3333333333333333"}, {0, "0"}, {1e300, "1e+300"}};
    for (const auto& c : cases) EXPECT_EQ(numText(c.value), c.text) << c.value;
}

TEST(FairyOrder, TextAndSkillReaders) {
    EXPECT_EQ(jsonStrOr(json{{"a", "x"}}, "a", "d"), "x");
    // A number, a null, a missing key and values that are not objects must all give the default
    // without throwing.
    for (const json& v : {json{{"a", 5}}, json{{"a", nullptr}}, json{{"b", "x"}}, json::array(), json("a")})
        EXPECT_EQ(jsonStrOr(v, "a", "d"), "d") << v.dump();
    EXPECT_EQ(fairySkillList(json{{"skills", json::array({1})}}), json::array({1}));
    EXPECT_EQ(fairySkillList(json{{"skills", "x"}}), json::array());
    EXPECT_EQ(fairySkillList(json(3)), json::array());
}

}  // namespace
}  // namespace qz::test
