// The catalogue's reading rules, categories, currencies and the small text
// helpers the shop windows share.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "market/BuyDialog.h"
#include "market/MarketCatalogue.h"
#include "market/MarketViews.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Candidates are tried in the order given and the first one that reads as a non-zero number wins.
// Here "0" is passed over for "2", true counts as 1, and an empty text, an array and a missing key
// all fall through to the 7 in b. A container that is no object yields 0 instead of throwing.
TEST(CatalogueRules, FirstNumberReadsTextsBooleansAndSkipsZeros) {
    const json a = {{"x", "0"}, {"y", "2"}, {"t", true}, {"e", ""}, {"arr", json::array({1})}};
    const json b = {{"x", 7}};
    EXPECT_EQ(firstNumberOf({{a, "x"}, {a, "y"}}), 2.0);
    EXPECT_EQ(firstNumberOf({{a, "t"}}), 1.0);
    EXPECT_EQ(firstNumberOf({{a, "e"}, {a, "arr"}, {a, "missing"}, {b, "x"}}), 7.0);
    const json notObject = json::array({1, 2});
    EXPECT_EQ(firstNumberOf({{notObject, "x"}}), 0.0);
}

// A number is cut, not rounded, so 12.9 becomes "12". Booleans are skipped although they count as
// numbers in firstNumberOf, and with no usable candidate the result is an empty text.
TEST(CatalogueRules, FirstTextTakesTextsAndWholeNumbers) {
    const json a = {{"n", ""}, {"m", 12.9}, {"s", "abc"}, {"b", true}};
    EXPECT_EQ(firstTextOf({{a, "n"}, {a, "b"}, {a, "m"}}), "12");
    EXPECT_EQ(firstTextOf({{a, "n"}, {a, "s"}}), "abc");
    EXPECT_EQ(firstTextOf({{a, "b"}}), "");
}

TEST(CatalogueRules, FoldAccentsLowersAndPlainsLatinLetters) {
    EXPECT_EQ(foldAccents("Poção ÍNDIO"), "pocao indio");
    EXPECT_EQ(foldAccents("Ñu Ü"), "nu u");
    EXPECT_EQ(foldAccents("e\xCC\x81x"), "ex");   // a combining accent is dropped
    EXPECT_EQ(foldAccents("fim\xC3"), "fim\xC3");  // a lead byte at the end passes
    EXPECT_EQ(foldAccents("\xC3\x97"), "?");       // ×: no letter
}

// One row of the category table: the four inputs of marketCategoryOf and the category expected
// from them.
struct CategoryCase {
    int shopId;
    const char* kind;
    const char* name;
    int awardType;
    const char* category;
};

TEST(CatalogueRules, CategoryByShopCurrencyAndWords) {
    // The rows pin the precedence as much as the words. Shop 65 makes a "Gema" a treasure and shop
    // 70 makes one a point item, so the shop number beats the name; the kind "gvgOrvel" beats it
    // too. With shop 0 and no kind, the words decide, whatever their case or accents. Note that
    // "Montaria" lands in pet while "Asa" lands in mount.
    const CategoryCase cases[] = {
        {35, "", "Qualquer", 0, "scroll"},       {36, "", "", 0, "gem"},
        {66, "", "", 0, "material"},            {65, "", "Gema", 0, "treasure"},
        {123, "", "", 0, "pet"},                {81, "", "", 0, "book"},
        {89, "", "", 0, "mount"},               {88, "", "", 0, "fashion"},
        {70, "", "Gema de fogo", 0, "point"},   {9301, "", "", 0, "point"},
        {0, "gvgOrvel", "Gema", 0, "point"},    {0, "", "Cristal azul", 0, "gem"},
        {0, "", "Receita de bolo", 0, "scroll"}, {0, "", "Montaria veloz", 0, "pet"},
        {0, "", "Asa dourada", 0, "mount"},     {0, "", "Chapéu", 19, "fashion"},
        {0, "", "Saco de pó", 0, "material"},   {0, "", "Baú do tesouro", 0, "treasure"},
        {0, "", "LIVRO Ç", 0, "book"},          {0, "", "Máscara", 0, "pet"},
    };
    for (const CategoryCase& c : cases)
        EXPECT_EQ(marketCategoryOf(c.shopId, c.kind, c.name, c.awardType), c.category) << c.name << " " << c.shopId;
}

TEST(CatalogueRules, CurrencyOrderOfTheRules) {
    // Fields are added without clearing the earlier ones, so each new name shows that its rule
    // outranks those already set: gold by default, then money, goldBind, point and last the GvG
    // kind. Reordering these steps would hide the precedence.
    MarketEntry e;
    EXPECT_EQ(marketCurrency(e).name, "Ouro");
    EXPECT_EQ(marketCurrency(e).icon, "/assets/ui/currency_gold_all.png");
    e.money = 9;
    EXPECT_EQ(marketCurrency(e).name, "Prata");
    e.goldBind = 5;
    EXPECT_EQ(marketCurrency(e).name, "Papel de Ouro");
    e.point = 3;
    EXPECT_EQ(marketCurrency(e).name, "Bônus");
    EXPECT_EQ(marketCurrency(e).price, 3.0);
    e.currencyKind = "gvgOrvel";
    EXPECT_EQ(marketCurrency(e).name, "Pontos GvG");
    EXPECT_EQ(marketCurrency(e).price, 3.0);  // no GvG price: the bonus price
    EXPECT_EQ(marketCurrency(e).icon, "");
    e.priceGvg = 11;
    EXPECT_EQ(marketCurrency(e).price, 11.0);
}

TEST(CatalogueRules, LabelsUnitsAndNumbers) {
    EXPECT_STREQ(marketTypeLabel("mount"), "Aeronave");
    EXPECT_STREQ(marketTypeLabel("medicine"), "Remedio");
    EXPECT_STREQ(marketTypeLabel(""), "Mercadoria");
    // intText cuts towards zero, so -3.7 gives "-3", and a value beyond 64 bits is held at the
    // largest integer, since converting it directly would be undefined.
    EXPECT_EQ(intText(99999.99), "99999");
    EXPECT_EQ(intText(-3.7), "-3");
    EXPECT_EQ(intText(1e300), "9223372036854775807");
    EXPECT_EQ(payUnitLabel("Moeda de Ouro"), "Ouro");
    EXPECT_EQ(payUnitLabel("Papel de Prata"), "Pap. Prata");
    EXPECT_EQ(payUnitLabel("Bônus"), "Bônus");
    // An unknown pay mode falls back to gold paper.
    EXPECT_STREQ(payModeInfo("nada").key, "gold-paper");
    EXPECT_EQ(payModeInfo("gvg").balanceKey, nullptr);
    EXPECT_EQ(groupedGold(4500), "4.500");
    // groupedGold rounds before it groups, unlike intText: 999.5 becomes 1000 and so gains a
    // separator.
    EXPECT_EQ(groupedGold(999.5), "1.000");
    EXPECT_EQ(groupedGold(1234567), "1.234.567");
    EXPECT_EQ(groupedGold(999), "999");
    EXPECT_EQ(groupedGold(-20), "0");
    EXPECT_EQ(tipLine("", "a<b"), "<div class=\"ln \">a&lt;b</div>");
}

TEST(CatalogueRules, PanelScaleFollowsTheWindow) {
    // 1.3368984 times 448.8 is 600, the panel's width in this window. At 400 wide the margins
    // leave 376, hence 0.838; at 100 wide the room would give 0.17, but the scale stops at 0.5.
    EXPECT_NEAR(shopPanelScale(1280, 720), 1.3368984f, 1e-5f);
    EXPECT_NEAR(shopPanelScale(400, 720), (400.0f - 24.0f) / 448.8f, 1e-5f);
    EXPECT_NEAR(shopPanelScale(800, 300), 1.0f, 1e-5f);
    EXPECT_NEAR(shopPanelScale(100, 100), 0.5f, 1e-5f);
}

// The market grows past the shop scale until its smallest text reads, but
// never out of its window.
TEST(CatalogueRules, ReadableScaleGrowsThePanelUntilItsSmallestTextReads) {
    struct Case {
        float width, height, ratio, smallestDp, scale;
        const char* why;
    };
    // The wanted scale is the readable size divided by the text's size in pixels: 11 / 5.3 is
    // 2.08, and with a ratio of 1.5 it is 1.38. At 640 wide the room allows 616 / 448.8, or 1.37,
    // which wins. For 9.0 the wanted 1.22 is under the shop scale, which stays. A size of zero
    // cannot be a divisor and leaves the shop scale.
    const Case cases[] = {
        {1280, 720, 1.0f, 5.3f, 11.0f / 5.3f, "11 px at 1280 x 720"},
        {800, 600, 1.0f, 5.3f, 9.0f / 5.3f, "9 px in a window of 800 x 600"},
        {1920, 1080, 1.5f, 5.3f, 11.0f / (5.3f * 1.5f), "the dp ratio counts"},
        {640, 480, 1.0f, 5.3f, (640.0f - 24.0f) / 448.8f, "held to the window"},
        {1280, 720, 1.0f, 9.0f, 1.3368984f, "an already readable text keeps the shop scale"},
        {1280, 720, 1.0f, 0.0f, 1.3368984f, "no text size: the shop scale"},
    };
    for (const Case& c : cases) {
        const float got = readableShopScale(c.width, c.height, c.ratio, c.smallestDp);
        EXPECT_NEAR(got, c.scale, 1e-4f) << c.why;
        // The panel drawn at that scale fits the window with its 12 px margins.
        EXPECT_LE(448.8f * got * c.ratio, c.width - 24.0f * c.ratio + 0.01f) << c.why;
    }
}

// A shop standing right of another window takes its own scale, grown until
// its smallest text reads, both only as far as the room beside that window.
TEST(CatalogueRules, ScaleBesideAnotherWindowKeepsToTheRoomRightOfIt) {
    struct Case {
        float width, height, ratio, leftDp, smallestDp, scale;
        const char* why;
    };
    const float small = 9.0f / 11.0f;  // the dp ratio of an 800 x 600 window
    // First row: 800 / small is about 978 dp, less 430 and a gap of 6 leaves 542, so the scale is
    // 1.21. With 422 on the left of 1280 the room allows 1.90: enough for the shop scale of 1.34,
    // but short of the 2.08 that 5.3 dp text asks for.
    const Case cases[] = {
        {800, 600, small, 430, 9.2f, (800 / small - 430 - 6) / 448.8f, "held to the room right of the window"},
        {1280, 720, 1.0f, 422, 9.2f, 1.3368984f, "its own scale when the room is wider"},
        {1280, 720, 1.0f, 100, 5.3f, 11.0f / 5.3f, "grown until its smallest text reads"},
        {1280, 720, 1.0f, 422, 5.3f, (1280.0f - 422 - 6) / 448.8f, "grown only as far as the room"},
        {1920, 1080, 1.5f, 422, 9.2f, 1.3368984f, "the dp ratio counts"},
        {1280, 300, 1.0f, 0, 7.0f, (300.0f - 24) / 242.2f, "held to the height (9 px on a short window)"},
        {640, 480, small, 700, 9.2f, 0.5f, "never below half"},
    };
    for (const Case& c : cases) {
        const float got = shopScaleBeside(c.width, c.height, c.ratio, c.leftDp, c.smallestDp);
        EXPECT_NEAR(got, c.scale, 1e-4f) << c.why;
        // At the floor of 0.5 the panel may pass the window's edge: in the last row 700 + 224 is
        // more than the 782 dp there are, so the fit is checked above the floor alone.
        if (got > 0.5f) EXPECT_LE(c.leftDp + 448.8f * got, c.width / c.ratio - 6.0f + 0.01f) << c.why;
    }
}

TEST(CatalogueRules, ViewTextHelpers) {
    EXPECT_EQ(plainText("  Cura <b>500</b>\tde\nvida > tudo "), "Cura 500 de vida tudo");
    // ÷ sits among the lower-case accented letters in Unicode, 0x20 above ×, so a plain shift of
    // that range would turn it into ×.
    EXPECT_EQ(upperPt("ação ÷ é"), "AÇÃO ÷ É");
    std::string t;
    appendDotted(t, "");
    appendDotted(t, "a");
    appendDotted(t, "b");
    EXPECT_EQ(t, "a · b");
    // endsInText measures against the current time, so the ends are built from the real clock. The
    // extra 30 seconds keep a slow run from dropping a minute: 90 s still reads 1min. Once days
    // are shown the minutes are left out.
    const double now = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    EXPECT_EQ(endsInText(now + 90'000), "Termina em 1min");
    EXPECT_EQ(endsInText(now + 26 * 3'600'000.0 + 30'000), "Termina em 1d 2h");
    EXPECT_EQ(endsInText(now + 2 * 3'600'000.0 + 5 * 60'000 + 30'000), "Termina em 2h 5min");
    EXPECT_EQ(endsInText(now - 1000), "");
    EXPECT_EQ(endsInText(0), "");
}

TEST(CatalogueRules, OldPriceOnlyForARealDiscount) {
    // An old price needs an active promotion and a base above the price now asked, in the currency
    // marketCurrency picks.
    MarketEntry e;
    e.gold = 100;
    e.baseGold = 150;
    EXPECT_EQ(marketOldPrice(e), 0.0);  // no promotion
    e.promoActive = true;
    EXPECT_EQ(marketOldPrice(e), 150.0);
    e.baseGold = 0;
    e.basePoint = 120;
    EXPECT_EQ(marketOldPrice(e), 120.0);  // gold falls back to the bonus base
    e.point = 200;                        // now priced in bonus: 120 is not above 200
    EXPECT_EQ(marketOldPrice(e), 0.0);
}

}  // namespace
}  // namespace qz
