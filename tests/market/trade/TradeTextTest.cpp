// The trade's pure pieces: typed amounts and their display, pet identity,
// bound marks, cell places and markup, the partner offer's element lists
// and the offer sent with the lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "market/trade/TradeText.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The two long rows fit a cap test made before a digit is added: after eleven digits 12345678901
// is still under 99999999999, so a twelfth goes in and gives 123456789012, while eleven nines
// already stand at the cap and the rest are dropped.
TEST(TradeText, AmountsTypedKeepTheirDigitsUpToTwelve) {
    const struct {
        const char* typed;
        std::int64_t amount;
    } cases[] = {
        {"1500", 1500},
        {"1.500 ouro", 1500},
        {"", 0},
        {"ouro", 0},
        {"-20", 20},                          // the sign is not a digit
        {"123456789012345", 123456789012},    // eleven digits below the cap: twelve kept
        {"999999999999999", 99999999999},     // the cap reached after eleven nines
        {"0007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(tradeAmountFromText(c.typed), c.amount) << c.typed;
}

// Dots are set from the right, so 1234567 splits into 1, 234 and 567. A negative amount shows as
// "0", without a sign.
TEST(TradeText, AmountsShowGroupsOfThree) {
    const struct {
        std::int64_t amount;
        const char* shown;
    } cases[] = {{1500, "1.500"}, {1234567, "1.234.567"}, {0, "0"}, {-5, "0"}, {999, "999"}, {1000, "1.000"},
                 {99999999999, "99.999.999.999"}};
    for (const auto& c : cases) EXPECT_EQ(tradeAmountText(c.amount), c.shown) << c.amount;
}

// The keys are tried in the order id, petId, pid, and a value that comes out below 1 is passed
// over, so id 0 with petId 7 gives 7. Text counts by its leading digits ("33abc" is 33), true
// counts as 1, and arrays, objects and plain words count as nothing. With no usable key, or a pet
// that is no object, the result is 0.
TEST(TradeText, PetIdIsTheFirstKeyAtLeastOne) {
    const struct {
        json pet;
        std::int64_t id;
    } cases[] = {
        {{{"id", 12}}, 12},
        {{{"id", 0}, {"petId", 7}}, 7},
        {{{"id", "33abc"}}, 33},
        {{{"id", 0.9}, {"pid", 4}}, 4},     // 0.9 truncates to 0
        {{{"petId", true}}, 1},
        {{{"id", json::array({5})}, {"pid", json::object()}}, 0},
        {json::object(), 0},
        {json::array({1, 2}), 0},
        {{{"id", -3}, {"petId", "x"}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tradePetId(c.pet), c.id) << c.pet.dump();
}

// Pets are bound by more keys than items are: "bound" marks a pet but not an item. The mark may be
// a number, text or a boolean, and 0 or false leaves it unbound.
TEST(TradeText, BoundMarks) {
    EXPECT_TRUE(tradeItemBound({{"binded", 1}}));
    EXPECT_TRUE(tradeItemBound({{"binded", "1"}}));
    EXPECT_FALSE(tradeItemBound({{"binded", 0}}));
    EXPECT_FALSE(tradeItemBound({{"bound", 1}}));  // items know only "binded"
    EXPECT_TRUE(tradePetBound({{"bound", true}}));
    EXPECT_TRUE(tradePetBound({{"isBinded", 2}}));
    EXPECT_FALSE(tradePetBound({{"binded", 0}, {"bound", false}}));
}

// Cells repeat every 29dp, so row 4 starts at 4 * 29 = 116. Column 2, where the window puts the
// pets, starts at 66 rather than 58: 8dp more set it apart from the two item columns.
TEST(TradeText, CellPlaces) {
    const struct {
        int column, row;
        const char* style;
    } cases[] = {{0, 0, "left:0dp; top:0dp;"},
                 {1, 4, "left:29dp; top:116dp;"},
                 {2, 4, "left:66dp; top:116dp;"},
                 {2, 0, "left:66dp; top:0dp;"}};
    for (const auto& c : cases) EXPECT_EQ(tradeCellStyle(c.column, c.row), c.style);
}

TEST(TradeText, ItemCellWithActionIconQualityAndCount) {
    // The angle brackets in the path must come out escaped, or the icon's name would be read as
    // markup inside the cell.
    const json item = {{"iconPath", "/img/a<b>.png"}, {"color", 4}, {"stackNum", 3}};
    EXPECT_EQ(tradeItemCellRml(&item, "left:0dp; top:0dp;", "rm-item", 2),
              "<button class=\"c hit\" data-act=\"rm-item\" data-id=\"2\" style=\"left:0dp; top:0dp;\">"
              "<img src=\"/img/a&lt;b&gt;.png\"/>"
              "<div class=\"q\" style=\"border-color: #ff6a00;\"></div>"
              "<div class=\"n\">3</div></button>");
    // Without a record, an empty plain cell; a single item shows no count, quality 7 no border.
    EXPECT_EQ(tradeItemCellRml(nullptr, "s;", "", 0), "<div class=\"c\" style=\"s;\"></div>");
    const json single = {{"iconPath", "x.png"}, {"color", 7}, {"stackNum", 1}};
    EXPECT_EQ(tradeItemCellRml(&single, "s;", "", 0), "<div class=\"c\" style=\"s;\"><img src=\"x.png\"/></div>");
}

TEST(TradeText, PetCellReadsItsNestedData) {
    // Icon, quality and level sit two "data" levels down here, while the id stays on the outer
    // record.
    const json pet = {{"id", 5}, {"data", {{"data", {{"iconPath", "img/pet.png"}, {"color", 3}, {"lv", 12}}}}}};
    const std::string cell = tradePetCellRml(&pet, "s;", "rm-pet", 1);
    EXPECT_NE(cell.find("<img src=\"img/pet.png\"/>"), std::string::npos) << cell;
    EXPECT_NE(cell.find("border-color: #c03bff;"), std::string::npos) << cell;
    EXPECT_NE(cell.find("<div class=\"lv\">Lv12</div>"), std::string::npos) << cell;
    const json bare = {{"id", 6}, {"name", "Sem ícone"}};
    const std::string plain = tradePetCellRml(&bare, "s;", "", 0);
    EXPECT_EQ(plain.find("<img"), std::string::npos) << plain;
    EXPECT_EQ(plain, "<div class=\"c\" style=\"s;\"></div>");
}

TEST(TradeText, ElementsOfArraysAndObjectsInKeyOrder) {
    // The keys are written out of order on purpose: nlohmann's object keeps them sorted, so the
    // elements come out as a, b, c. A value that is neither array nor object gives an empty list.
    const json object = {{"1", "b"}, {"0", "a"}, {"2", "c"}};
    EXPECT_EQ(jsonElements(object), (std::vector<json>{"a", "b", "c"}));
    EXPECT_EQ(jsonElements(json::array({1, 2})), (std::vector<json>{1, 2}));
    EXPECT_TRUE(jsonElements(json("x")).empty());
    EXPECT_TRUE(jsonElements(json()).empty());
}

// List positions become the keys of the offer. The second item has no record, so key "1" is
// missing and the third item keeps "2" instead of moving up. A missing type is sent as "28", and a
// count held as text goes out as a number.
TEST(TradeText, OfferLeavesAGapForAnItemGoneFromTheBag) {
    const json first = {{"instanceId", 11}, {"type", 5}, {"stackNum", 4}};
    const json third = {{"instanceId", 13}, {"stackNum", "2"}};
    const std::vector<json> pets = {{{"id", 0}, {"petId", 9}}, {{"name", "sem id"}}};
    const std::string coins[4] = {"1.500 ouro", "", "abc", "7"};
    const json offer = tradeOfferJson({{11, &first}, {12, nullptr}, {13, &third}}, pets, coins);
    EXPECT_EQ(offer["itemList"],
              json::parse(R"({"0": {"instanceId": 11, "itemId": 11, "type": "5", "stackNum": 4},
                              "2": {"instanceId": 13, "itemId": 13, "type": "28", "stackNum": 2}})"));
    // Unlike an item, a pet without a usable id keeps its key and is sent as 0.
    EXPECT_EQ(offer["petIds"], json::parse(R"({"0": 9, "1": 0})"));
    EXPECT_EQ(offer["gold"], 1500);
    EXPECT_EQ(offer["money"], 0);
    EXPECT_EQ(offer["bonus"], 0);
    EXPECT_EQ(offer["regi"], 7);
    // The comparison with 1500 would also accept 1500.0, since nlohmann compares numbers across
    // their kinds; this line pins the integer kind.
    EXPECT_TRUE(offer["gold"].is_number_integer());
}

}  // namespace
}  // namespace qz
