// Reading items: stack, quality, aura, kind, use category, hotbar and
// transfer-scroll rules, and the bag's small text and JSON helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "inventory/Items.h"

namespace qz::test::bag_items {
namespace {

using json = nlohmann::json;

// stackNum is asked first, and a value that is not positive passes the turn on: {stackNum 0, count
// 5} gives 5, {stackNum -4, num 2} gives 2. When nothing usable is left the count is 1, so an item
// without a readable stack still counts as one.
TEST(BagItems, StackCountTakesTheFirstPositiveKey) {
    struct Case {
        const char* label;
        json item;
        std::int64_t stack;
    };
    // 1e300 does not fit in 64 bits, and casting such a double straight to an integer is undefined
    // in C++, so the result is held at the largest int64 value. An array has no keys to read and
    // ends at 1 too.
    const Case cases[] = {
        {"stackNum 0 then count", {{"stackNum", 0}, {"count", 5}}, 5},
        {"no key", json::object(), 1},
        {"numeric string", {{"stackNum", "3"}}, 3},
        {"true counts one", {{"num", true}}, 1},
        {"order wins", {{"stackNum", 7}, {"count", 5}, {"num", 2}}, 7},
        {"negative skipped", {{"stackNum", -4}, {"num", 2}}, 2},
        {"garbage text", {{"stackNum", "abc"}}, 1},
        {"huge", {{"count", 1e300}}, std::numeric_limits<std::int64_t>::max()},
        {"not an object", json::array({1, 2}), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(itemStackCount(c.item), c.stack) << c.label;
}

// A quality can come under several keys, and a value below 1 does not end the search: color 0 lets
// quality give 4, color 0.5 lets q give 3.
TEST(BagItems, QualityAndItsColours) {
    struct Case {
        json item;
        int quality;
        const char* border;
        const char* name;
    };
    // The quality itself is not clamped, as q 9 comes back as 9. The colour helpers therefore have
    // to answer for numbers outside their palette, with an empty border and a white name, the same
    // as for 0.
    const Case cases[] = {
        {{{"color", 0}, {"quality", 4}}, 4, "#ff6a00", "#ff6a00"},
        {{{"color", "2"}}, 2, "#1f6bff", "#1f6bff"},
        {json::object(), 0, "", "#ffffff"},
        {{{"qualityType", 6}}, 6, "#f4f7ff", "#f4f7ff"},
        {{{"q", 9}}, 9, "", "#ffffff"},
        {{{"colorCode", true}}, 1, "#1aff1a", "#1aff1a"},
        {{{"color", 0.5}, {"q", 3}}, 3, "#c03bff", "#c03bff"},
    };
    for (const Case& c : cases) {
        const int q = itemQuality(c.item);
        EXPECT_EQ(q, c.quality) << c.item.dump();
        EXPECT_STREQ(itemQualityBorder(q), c.border) << c.item.dump();
        EXPECT_STREQ(itemQualityNameColor(q), c.name) << c.item.dump();
    }
    EXPECT_STREQ(itemQualityColorName(5), "vermelho");
    EXPECT_STREQ(itemQualityColorName(0), "");
}

// Grades are kept in 0 to 10: 14 becomes 10 and -2 becomes 0. Numeric text is read as a number,
// 3.9 is cut to 3, and null or unreadable text counts as 0.
TEST(BagItems, AuraGradeIsClampedAndItsBadgeBuilt) {
    struct Case {
        json grade;
        int expected;
    };
    const Case cases[] = {{14, 10}, {-2, 0}, {"-3", 0}, {"7", 7}, {"x", 0}, {nullptr, 0}, {3.9, 3}};
    for (const Case& c : cases) EXPECT_EQ(auraGradeOf(json{{"auraGrade", c.grade}}), c.expected) << c.grade.dump();
    // These helpers take a raw grade and bound it themselves: -5 gets a fully transparent colour,
    // and 12 reads as X, the numeral for ten.
    EXPECT_STREQ(auraGradeColor(-5), "#00000000");
    EXPECT_STREQ(auraGradeColor(99), "#ff6fd8");
    EXPECT_STREQ(auraGradeRoman(4), "IV");
    EXPECT_STREQ(auraGradeRoman(12), "X");
    EXPECT_EQ(auraBadgeRml(0), "");
    // The markup is compared as one string, so the order of attributes counts. The grade shows up
    // twice in it, as the ring's colour and as the class g5.
    EXPECT_EQ(auraBadgeRml(5),
              "<div class=\"au\"><img class=\"ar\" src=\"img/aura_ring.png\" style=\"image-color: #4aa8ff;\"/>"
              "<img class=\"ag\" src=\"img/aura_glass.png\"/><div class=\"aw\"><img class=\"sw g5\" "
              "src=\"img/aura_sweep.png\"/></div></div>");
}

TEST(BagItems, KindPredicates) {
    struct Case {
        const char* label;
        json item;
        bool equipment, petEquipment, wearable, usable;
    };
    // The predicates overlap instead of excluding one another: position 53 makes a templateType 18
    // item pet equipment while it stays equipment, wearable and usable. 18.5 must not be cut down
    // to 18, or it would pass as equipment.
    const Case cases[] = {
        {"type 18 number", {{"templateType", 18}}, true, false, true, true},
        {"type 18 text", {{"templateType", "18"}}, true, false, true, true},
        {"type 18.5", {{"templateType", 18.5}}, false, false, false, false},
        {"pet equipment by kind", {{"kind", 9}}, false, true, false, false},
        {"pet equipment by place", {{"templateType", "18"}, {"position", 53}}, true, true, true, true},
        {"fashion by name", {{"name", "Traje de Gala"}}, false, false, true, false},
        {"fashion position", {{"position", 21}}, false, false, true, false},
        {"use type set", {{"useType", "2"}}, false, false, false, true},
        {"use type 0", {{"useType", "0"}, {"name", "Pedra"}}, false, false, false, false},
        {"package by name", {{"name", "Pacote de Ouro"}}, false, false, false, true},
        {"egg by name", {{"name", "Ovo Raro"}}, false, false, false, true},
        {"use category 7", {{"itemType", 501}}, false, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isEquipmentItem(c.item), c.equipment) << c.label;
        EXPECT_EQ(isPetEquipmentItem(c.item), c.petEquipment) << c.label;
        EXPECT_EQ(isWearableItem(c.item), c.wearable) << c.label;
        EXPECT_EQ(isUsableItem(c.item), c.usable) << c.label;
    }
}

TEST(BagItems, UseCategoryFirstRuleWins) {
    struct Case {
        json item;
        int category;
    };
    // Several rows carry two signals that point to different categories, so swapping two rules
    // changes a result: itemType 1100 beats templateType 18 and gives 2, while templateType 18
    // beats the name "Gema" and gives 1.
    const Case cases[] = {
        {{{"templateType", "18"}, {"itemType", 1100}}, 2},
        {{{"templateType", "18"}, {"name", "Gema"}}, 1},
        {{{"itemType", 508}, {"name", "Gema"}}, 3},
        {{{"kind", 14}}, 3},
        {{{"name", "Cristal Azul"}, {"itemType", 550}}, 4},
        {{{"itemType", 550}, {"name", "Ovo"}}, 5},
        {{{"name", "Baú do Herói"}}, 5},
        {{{"name", "Montaria veloz"}}, 6},
        {{{"itemType", 502}}, 7},
        {{{"name", "Pedra"}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(itemUseCategory(c.item), c.category) << c.item.dump();
}

TEST(BagItems, HotbarRule) {
    struct Case {
        json item;
        bool hotbar;
    };
    // A potion's name is enough with or without accents, but "Chave" in the name rules it out
    // again. Equipment is refused even with an itemType of 505.
    const Case cases[] = {
        {{{"itemType", 0}, {"name", "Pocao pequena"}}, true},
        {{{"itemType", 0}, {"name", "Chave da pocao"}}, false},
        {{{"itemType", 1402}}, true},
        {{{"itemType", 505}, {"templateType", "18"}}, false},
        {{{"itemType", 516}, {"name", "Elixir"}}, false},
        {{{"itemType", 2}}, true},
        {{{"itemType", 611}}, false},
        {{{"name", "Espada"}}, false},
        {{{"name", "Poção de Vida"}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(isHotbarItem(c.item), c.hotbar) << c.item.dump();
}

TEST(BagItems, TransferScroll) {
    EXPECT_TRUE(isTransferScroll({{"templateId", 1363}}));
    // A templateId of 0 does not settle the question, so tid is looked at next.
    EXPECT_TRUE(isTransferScroll({{"templateId", 0}, {"tid", 91363}}));
    EXPECT_FALSE(isTransferScroll({{"templateId", 5}, {"tid", 3}}));
    EXPECT_TRUE(isTransferScroll({{"itemName", "Pergaminho de Transporte"}}));
    EXPECT_FALSE(isTransferScroll({{"name", "Pergaminho"}}));
}

TEST(BagItems, GoldenTigerPet) {
    // A default json is null, not an object, so the second argument must be readable as "nothing
    // known".
    const json none;
    EXPECT_TRUE(isGoldenTigerPet({{"tid", 735}}, none));
    EXPECT_TRUE(isGoldenTigerPet(json::object(), {{"id", 735}}));
    // The pet's own tid wins: 12 says no even though the second object carries 735.
    EXPECT_FALSE(isGoldenTigerPet({{"tid", 12}}, {{"id", 735}}));
    EXPECT_TRUE(isGoldenTigerPet({{"imgCode", "3060100100015"}}, none));
    EXPECT_TRUE(isGoldenTigerPet(json::object(), {{"resCode", "2060100100015"}}));
    EXPECT_TRUE(isGoldenTigerPet({{"petName", "Meu Tigre Dourado"}}, none));
    EXPECT_FALSE(isGoldenTigerPet({{"petName", "Tigre"}}, none));
}

TEST(BagItems, DisplayName) {
    EXPECT_EQ(itemDisplayName({{"name", "Espada"}, {"itemName", "x"}}), "Espada");
    EXPECT_EQ(itemDisplayName({{"name", ""}, {"itemName", "Escudo"}}), "Escudo");
    EXPECT_EQ(itemDisplayName({{"templateId", 120}}), "Item 120");
    // The id is printed as it stands, so 1.5 is not cut to 1; with no id at all the name ends in
    // 0.
    EXPECT_EQ(itemDisplayName({{"templateId", 1.5}}), "Item 1.5");
    EXPECT_EQ(itemDisplayName(json::object()), "Item 0");
}

TEST(BagItems, TrimAndTruth) {
    EXPECT_EQ(trimWhitespace("  a b\t\r\n"), "a b");
    EXPECT_EQ(trimWhitespace("\t \n"), "");
    EXPECT_EQ(trimWhitespace(""), "");
    const json v = {{"s0", "0"},        {"z", 0.0},  {"arr", json::array()}, {"nan", std::nan("")},
                    {"f", false},       {"n", nullptr}, {"e", ""},           {"u", 3u}};
    struct Case {
        const char* key;
        bool truth;
    };
    // Only empty text is false, so "0" is true, and so is an empty array. NaN is true as well,
    // unlike in JavaScript, because it does not equal zero.
    const Case cases[] = {{"s0", true}, {"z", false}, {"arr", true}, {"nan", true}, {"f", false},
                          {"n", false}, {"e", false}, {"u", true},   {"absent", false}};
    for (const Case& c : cases) EXPECT_EQ(jsonMemberTruthy(v, c.key), c.truth) << c.key;
    // A key names an object's member and is never taken as an index, so "0" finds nothing in an
    // array.
    EXPECT_FALSE(jsonMemberTruthy(json::array({1}), "0"));
}

}  // namespace
}  // namespace qz::test::bag_items
