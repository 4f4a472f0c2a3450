// The wardrobe's entry readers shared by both halves of its panel.
#include "panels/appearance/Modas.h"

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qz {
namespace {

using nlohmann::json;

// "id" outranks "dressId" even when it is 0, and only a null or missing "id" falls through to
// "dressId". Fractions are cut toward zero (12.9 gives 12, -3.7 gives -3), number text is read,
// and an entry that is no object gives 0.
TEST(ModasEntries, IdOfAnEntry) {
    const struct {
        json entry;
        std::int64_t id;
    } cases[] = {
        {{{"dressId", 12.9}}, 12}, {{{"id", 0}, {"dressId", 5}}, 0}, {json::object(), 0}, {{{"id", "77"}}, 77},
        {{{"id", -3.7}}, -3},      {{{"id", nullptr}, {"dressId", 4}}, 4}, {json::array({1}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(dressIdOf(c.entry), c.id) << c.entry.dump();
}

TEST(ModasEntries, IconPathOfAnEntry) {
    const std::string numbered = iconPath("4140200100411");
    // The rows below expect this path. Were it empty, a reader that found no icon at all would
    // pass them, so the test stops here.
    ASSERT_FALSE(numbered.empty()) << "a resource number the icon table knows";
    const struct {
        json entry;
        std::string path;
    } cases[] = {
        {{{"iconCode", 4140200100411.0}}, numbered},  {{{"iconCode", 4140200100411.5}}, numbered},
        {{{"iconCode", 4140200100411}}, numbered},    {{{"iconCode", 4140200100411u}}, numbered},
        {{{"iconCode", "4140200100411"}}, numbered},
        {{{"iconCode", "img/a.png"}}, "img/a.png"}, {{{"iconCode", true}}, ""},
        {{{"iconCode", ""}}, ""},                {{{"iconCode", nullptr}}, ""},
        {json::object(), ""},                    {json("4140200100411"), ""},
    };
    // A code gives the same path as integer, unsigned, text or double, its fraction dropped. Text
    // that is already a path passes through, and a bare string in place of an entry gives nothing.
    for (const auto& c : cases) EXPECT_EQ(entryIconPath(c.entry), c.path) << c.entry.dump();
}

// A count of -1 makes the reader look in the entry, "num" before "count"; a count passed in wins
// over both. stackNum appears for 2 and more only, so a passed 1 hides the entry's 3.
TEST(ModasEntries, TooltipRecordOfAnEntry) {
    const struct {
        const char* name;
        json entry;
        double count;
        json tip;
    } cases[] = {
        {"count read from the entry", {{"name", "Capa"}, {"count", 3}}, -1, {{"name", "Capa"}, {"stackNum", 3}}},
        {"num before count", {{"name", "Capa"}, {"num", 4}, {"count", 3}}, -1, {{"name", "Capa"}, {"stackNum", 4}}},
        {"count passed in", {{"name", "Capa"}, {"count", 3}}, 1, {{"name", "Capa"}}},
        {"count cut", {{"name", "Capa"}}, 2.9, {{"name", "Capa"}, {"stackNum", 2}}},
        {"no count anywhere", {{"name", "Capa"}}, -1, {{"name", "Capa"}}},
        {"colour 0 left out", {{"name", "A"}, {"color", 0}}, 1, {{"name", "A"}}},
        {"colour 7 left out", {{"name", "A"}, {"color", 7}}, 1, {{"name", "A"}}},
        {"colour 6.5 kept as 6", {{"name", "A"}, {"color", 6.5}}, 1, {{"name", "A"}, {"color", 6}}},
        {"icon and description",
         {{"name", "A"}, {"iconCode", 55}, {"desc", "curta"}, {"color", 3}},
         1,
         {{"name", "A"}, {"iconCode", "55"}, {"color", 3}, {"description", "curta"}}},
        {"description first", {{"name", "A"}, {"description", "longa"}, {"desc", "curta"}}, 1,
         {{"name", "A"}, {"description", "longa"}}},
        {"not an object", json::array(), -1, {{"name", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(entryTipJson(c.entry, c.count), c.tip) << c.name;
}

TEST(ModasEntries, ExtractionCostOfAKind) {
    const json table = json::parse(R"({"gold": {"cost": 30}, "gold10": {"cost": "288"}, "point": {},
        "point10": "{\"cost\": 2880}", "free": 5, "bad": "{\"cost\": 1", "list": [{"cost": 9}]})");
    const struct {
        const char* kind;
        double cost;
    } cases[] = {{"gold", 30},   {"gold10", 288}, {"point", 0}, {"point10", 2880}, {"free", 0},
                 {"bad", 0},     {"list", 0},     {"missing", 0}, {"", 0}};
    // A kind's value may be an object or an object's text, and its cost a number or number text.
    // The cut-off text under "bad", the plain 5 and the list all cost 0.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(extractCostOf(table, c.kind), c.cost) << c.kind;
    EXPECT_DOUBLE_EQ(extractCostOf(json(), "gold"), 0.0);
    EXPECT_DOUBLE_EQ(extractCostOf(json::array({table}), "gold"), 0.0);
}

TEST(ModasEntries, FramedImageReachesOneDpPastItsBox) {
    // The face is the box grown by one dp on every side, the name escaped.
    EXPECT_EQ(framedImage("qze-fil", 10, 20, 30, 40), styledImgBox("web/qze-fil.png", 9, 19, 32, 42, ""));
    // A raw quote in the name would end the attribute it is written into.
    EXPECT_EQ(framedImage("a\"b", 0, 0, 2, 2).find("\"b"), std::string::npos);
}

}  // namespace
}  // namespace qz
