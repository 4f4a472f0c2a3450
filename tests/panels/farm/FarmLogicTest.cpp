// The farm's rules that need no game: durations, the tap geometry, growth
// stages, the scene signature, walkers, the shared document readers and the
// fair helpers. Documents reach the panel through its answer handling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/farm/Fazenda.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Only the two largest units are shown, so 3725 loses its 5 seconds and 90061 becomes 25 hours and
// 1 minute, with no days. Fractions are cut, not rounded: 59.99 must not read "60s". Negative and
// NaN inputs both give "0s".
TEST(FarmDuration, FormatsHoursMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3725, "1h02m"}, {125, "2m05s"}, {59, "59s"}, {-5, "0s"}, {3600, "1h00m"},
                 {60, "1m00s"},   {59.99, "59s"}, {0, "0s"},   {NAN, "0s"}, {90061, "25h01m"}};
    for (const auto& c : cases) EXPECT_EQ(fmtFarmDuration(c.seconds), c.text) << c.seconds;
}

TEST(FarmGeometry, EveryPlotCentreFallsInItsOwnTileOnly) {
    // Checks every centre against every tile, not just its own. If two tiles overlapped at a
    // centre, one tap there would match two plots.
    for (int i = 0; i < kFarmPlotSlots; ++i)
        for (int j = 0; j < kFarmPlotSlots; ++j)
            EXPECT_EQ(farmQuadContains(farmPlotSlots[j].corners, farmPlotSlots[i].cx, farmPlotSlots[i].cy), i == j)
                << "centre of " << i << " in tile " << j;
}

TEST(FarmGeometry, EvenOddTestOnTheFirstTile) {
    const auto& c = farmPlotSlots[0].corners;  // left 380.7,242.1  bottom 470,283.7  right 558.2,236.9  top 468,196
    // Most points lie one or two units inside or outside a corner. The last two, 400,210 and
    // 540,270, are within the tile's bounding box but beyond its slanted edges, so a plain
    // rectangle test would wrongly accept them.
    const struct {
        float x, y;
        bool inside;
    } cases[] = {{469, 239, true},     {382, 242.1f, true}, {557, 237, true},  {468, 197, true},
                 {469, 283, true},     {379, 242.1f, false}, {560, 237, false}, {468, 195, false},
                 {470, 285, false},    {400, 210, false},   {540, 270, false}};
    for (const auto& k : cases) EXPECT_EQ(farmQuadContains(c, k.x, k.y), k.inside) << k.x << "," << k.y;
}

// The unit square maps onto a four-sided pen that is no parallelogram. Adding the two edges from
// the first corner would put (1, 1) at x = 1172 + 1196 - 978 = 1390, but the layout has 1418, so
// all four corners have to take part in the mapping.
TEST(FarmGeometry, PenCornersLieWhereTheLayoutPutsThem) {
    const struct {
        float x, y, sx, sy;
    } cases[] = {{0, 0, 978, 612}, {1, 0, 1172, 520}, {0, 1, 1196, 752}, {1, 1, 1418, 660}};
    for (const auto& c : cases) {
        const FarmPoint p = farmPenPoint(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.sx);
        EXPECT_FLOAT_EQ(p.y, c.sy);
    }
}

// A panel without a game: its clock stays at 0, so server time is the
// document's "now".
class FarmDocTest : public ::testing::Test {
protected:
    // Takes the document by value so that it can add the default time. Only objects may come
    // through here: writing a string key into a JSON array throws, so the array answer below goes
    // straight to applyResult.
    void load(json doc) {
        if (!doc.contains("now")) doc["now"] = 100000;
        farm.applyResult(doc, false);
    }
    // GoogleTest builds a new fixture for each test, so every test starts with an untouched panel
    // and a freshly seeded generator.
    Fazenda farm;
};

// The stage comes from (now - at) / (ready - at) with now at 100000. 90000..150000 gives 0.17 and
// stage 0, 80000..180000 gives 0.2 and stage 1, and 50000..150000 gives 0.5 and stage 2. Once now
// reaches ready the stage is 3, which also covers 100000..100000, where the share would divide by
// zero.
TEST_F(FarmDocTest, CropStagesFollowTheShareOfGrowthTime) {
    load({{"plots", json::array()}});
    const struct {
        double at, ready;
        int stage;
    } cases[] = {{100000, 100000, 3}, {0, 99999, 3},  {90000, 150000, 0}, {80000, 180000, 1},
                 {50000, 150000, 2},  {0, 0, 3},      {100000, 200000, 0}, {70000, 170000, 1}};
    for (const auto& c : cases) {
        const json plot = {{"crop", "trigo"}, {"at", c.at}, {"ready", c.ready}};
        EXPECT_EQ(farm.cropStage(plot), c.stage) << c.at << ".." << c.ready;
    }
    EXPECT_EQ(farm.cropStage(json{{"crop", "trigo"}}), 3) << "a crop without ready counts as ripe";
}

// The last eight characters are the four plots and then the four animals. "x30x" is a plot without
// a crop, a ripe one, one at stage 0 and an entry that is no object. "HDPH" is an animal without a
// ready time, one whose time has passed, one still waiting and again an entry that is no object.
// Odd entries keep their place, so positions still match the document.
TEST_F(FarmDocTest, SignatureHasOneCharacterPerPlotAndAnimal) {
    load({{"plots", json::array({json{{"open", true}}, json{{"crop", "trigo"}, {"at", 0}, {"ready", 100}},
                                 json{{"crop", "trigo"}, {"at", 95000}, {"ready", 200000}}, 7})},
          {"animals", json::array({json{{"k", "galinha"}}, json{{"k", "galinha"}, {"ready", 50}},
                                   json{{"k", "vaca"}, {"ready", 500000}}, "x"})}});
    EXPECT_EQ(farm.signature(), "|||100000x30xHDPH");
    // The open tab is part of the signature, so switching tabs changes it even when the document
    // stays the same.
    farm.action("tab", "store");
    EXPECT_EQ(farm.signature(), "store|||100000x30xHDPH");
}

TEST_F(FarmDocTest, WalkersFollowTheAnimalsAndDrawFromTheSeededGenerator) {
    const json three = json::array({json{{"k", "a"}}, json{{"k", "b"}}, json{{"k", "c"}}});
    load({{"plots", json::array()}, {"animals", three}});
    ASSERT_EQ(farm.walkers.size(), 3u);
    // The first three draws from 12345.
    std::uint32_t s = 12345;
    // Repeats the panel's generator: unsigned arithmetic wraps at 32 bits, and bits 8 to 23 are
    // scaled to 0..1. The order of the draws matters too, as each walker takes x, then y, then the
    // time of its next move. A change to the seed, the constants or that order must be made here
    // as well.
    float r[3];
    for (float& v : r) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>((s >> 8) & 0xFFFFu) / 65535.0f;
    }
    // 0.15 + 0.7 * r keeps a walker between 0.15 and 0.85 of the pen, away from its edges.
    EXPECT_FLOAT_EQ(farm.walkers[0].x, 0.15f + 0.7f * r[0]);
    EXPECT_FLOAT_EQ(farm.walkers[0].y, 0.15f + 0.7f * r[1]);
    EXPECT_DOUBLE_EQ(farm.walkers[0].nextMove, 2.0 * r[2]);
    // Copied by value, because the loads below shrink and regrow the walker list.
    const FarmWalker kept = farm.walkers[1];
    load({{"plots", json::array()}, {"animals", json::array({three[0], three[1]})}});
    ASSERT_EQ(farm.walkers.size(), 2u);
    EXPECT_FLOAT_EQ(farm.walkers[1].x, kept.x) << "an animal keeps its walker";
    load({{"plots", json::array()}, {"animals", three}});
    ASSERT_EQ(farm.walkers.size(), 3u);
    // The third walker was dropped and made anew. Its draws come from wherever the generator now
    // stands, so only the range is checked.
    for (float v : {farm.walkers[2].x, farm.walkers[2].y}) {
        EXPECT_GE(v, 0.15f);
        EXPECT_LE(v, 0.85f);
    }
}

// The fair is held apart from the document. An answer with plots replaces the document whole,
// while the fair changes only when the answer brings an object under "feira".
TEST_F(FarmDocTest, AnswersReplaceTheDocumentAndKeepTheFairUnlessOneCame) {
    load({{"plots", json::array()}, {"feira", {{"max", 4}}}, {"coins", 5}});
    EXPECT_EQ(farm.fair, json({{"max", 4}}));
    load({{"plots", json::array()}, {"feira", "nada"}});
    EXPECT_EQ(farm.fair, json({{"max", 4}})) << "a fair that is no object keeps the last one";
    EXPECT_FALSE(farm.data.contains("coins")) << "replaced whole, never merged";
    farm.applyResult(json{{"coins", 9}}, false);
    EXPECT_FALSE(farm.data.contains("coins")) << "an answer without plots keeps the document";
    farm.applyResult(json::array({json{{"plots", json::array()}, {"coins", 7}}}), false);
    EXPECT_EQ(farm.data.value("coins", 0), 7) << "a one-element array is unwrapped";
}

// Wheat keeps its built-in picture although the document names another. Other goods use the
// document's icon, but a path with ".." in it is dropped for the one made from the key. An empty
// name is kept as it is, and only goods the document does not know show their key.
TEST_F(FarmDocTest, GoodsNamesIconsAndPenCapacity) {
    load({{"plots", json::array()},
          {"goods", {{"trigo", {{"name", "Trigo"}, {"icon", "img/outro.png"}}},
                     {"ovo", {{"name", "Ovo"}, {"icon", "img/ovo.png"}, {"item", 3}}},
                     {"mel", {{"name", ""}, {"icon", "img/../../segredo.png"}}}}},
          {"pens", json::array({json{{"t", "galinheiro"}}, json{{"t", ""}, {"cap", 9}},
                                json{{"t", "curral"}, {"cap", 3}}, 5})}});
    EXPECT_EQ(farm.goodsIcon("trigo"), "img/fazenda/ref/trigo.png");
    EXPECT_EQ(farm.goodsIcon("ovo"), "img/ovo.png");
    EXPECT_EQ(farm.goodsIcon("xyz"), "img/fazenda/prod/xyz.png");
    EXPECT_EQ(farm.goodsIcon("../../x"), "img/fazenda/prod/ovo.png") << "a key that is no code makes no path";
    EXPECT_EQ(farm.goodsIcon("mel"), "img/fazenda/prod/mel.png");
    EXPECT_EQ(farm.goodsName("ovo"), "Ovo");
    EXPECT_EQ(farm.goodsName("mel"), "");
    EXPECT_EQ(farm.goodsName("xyz"), "xyz");
    EXPECT_EQ(farm.goodsToBag("ovo"), 3);
    EXPECT_EQ(farm.goodsToBag("trigo"), 0);
    // 2 for the pen without a "cap" plus 3 for the "curral" make 5. The pen with an empty "t" is
    // left out with its 9, and so is the entry that is no object.
    EXPECT_EQ(farm.penCapacity(), 5);
}

// Capacities at the edge of what a reply can give add up without overflow,
// held to the largest int; one below zero counts as none.
TEST_F(FarmDocTest, PenCapacityAtTheEdgesOfItsType) {
    struct Case {
        json caps;
        int total;
    };
    // The first row holds numbers far beyond an int, the second overflows only in the sum. In the
    // third, counting the negatives would give 2 instead of 4.
    const Case cases[] = {{json::array({1e308, 1e308, 1e308}), std::numeric_limits<int>::max()},
                          {json::array({2147483647, 2147483647}), std::numeric_limits<int>::max()},
                          {json::array({-1, -1, 4}), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caps.dump());
        json pens = json::array();
        // Each pen needs a non-empty "t", or its capacity would not be counted at all.
        for (const json& cap : c.caps) pens.push_back({{"t", "curral"}, {"cap", cap}});
        load({{"plots", json::array()}, {"pens", pens}});
        EXPECT_EQ(farm.penCapacity(), c.total);
    }
}

TEST_F(FarmDocTest, FairListingPicksGoodQuantityAndPrice) {
    load({{"plots", json::array()},
          {"goods", {{"ovo", {{"sell", 3}}}, {"mel", {{"sell", 0}}}, {"leite", {{"sell", 20}}}}},
          {"store", {{"leite", 30}, {"mel", 2}, {"ovo", 4}, {"palha", 0}, {"zero", -1}, {"texto", "5"}}}});
    // Only goods with a positive numeric stock are listed: zero, a negative and the text "5" all
    // drop out. The keys come in alphabetical order, which fixes the first and last that "prev"
    // and "next" wrap between.
    EXPECT_EQ(farm.storeKeys(), (std::vector<std::string>{"leite", "mel", "ovo"}));
    // The range runs from the selling price to ten times it, and a price of zero or an unknown
    // good counts as 1.
    EXPECT_EQ(farm.fairPriceRange("ovo"), std::make_pair(3, 30));
    EXPECT_EQ(farm.fairPriceRange("mel"), std::make_pair(1, 10));
    EXPECT_EQ(farm.fairPriceRange("desconhecido"), std::make_pair(1, 10));
    farm.action("fPick", "ovo");
    EXPECT_EQ(farm.fairItem, "ovo");
    // Picking a good proposes twice its selling price and the whole stock, so "ovo" gets 6 and 4.
    // For "mel" twice zero is raised to the lowest allowed price, 1.
    EXPECT_EQ(farm.fairPrice, 6);
    EXPECT_EQ(farm.fairQty, 4);
    farm.action("fPick", "mel");
    EXPECT_EQ(farm.fairPrice, 1);
    farm.action("fPick", "leite");
    EXPECT_EQ(farm.fairQty, 10) << "at most 10";
    farm.action("fPick", "prev");
    EXPECT_EQ(farm.fairItem, "ovo") << "prev from the first wraps to the last";
    farm.action("fPick", "next");
    EXPECT_EQ(farm.fairItem, "leite") << "next from the last wraps to the first";
}

TEST_F(FarmDocTest, FairSteppersStayInsideStockAndRange) {
    load({{"plots", json::array()}, {"goods", {{"ovo", {{"sell", 3}}}}}, {"store", {{"ovo", 4}}}});
    farm.action("fPick", "ovo");
    const struct {
        const char* act;
        const char* id;
        int qty, price;
    } steps[] = {{"fQty", "-10", 1, 6},  {"fQty", "+10", 4, 6},   {"fQty", "-2", 2, 6},    {"fQty", "all", 4, 6},
                 {"fPrice", "22", 4, 28}, {"fPrice", "+10", 4, 30}, {"fPrice", "-100", 4, 3}, {"fPage", "prev", 4, 3}};
    for (const auto& s : steps) {
        farm.action(s.act, s.id);
        EXPECT_EQ(farm.fairQty, s.qty) << s.act << " " << s.id;
        EXPECT_EQ(farm.fairPrice, s.price) << s.act << " " << s.id;
    }
    EXPECT_EQ(farm.fairPage, 0);
}

// At level 5 the tiers for levels 0 and 3 are open and the one for 8 is not, so index 1 is chosen;
// it is kept as text.
TEST_F(FarmDocTest, SeedShopOpensOnTheLastReachableTier) {
    load({{"plots", json::array()},
          {"level", 5},
          {"seedTiers", json::array({json{{"lv", 0}}, json{{"lv", 3}}, json{{"lv", 8}}})}});
    farm.action("tab", "plant");
    EXPECT_EQ(farm.tab, "plant");
    EXPECT_EQ(farm.seedTier, "1");
    farm.action("go", "plant");
    EXPECT_EQ(farm.tab, "plant") << "go always opens";
    farm.action("tab", "plant");
    EXPECT_EQ(farm.tab, "") << "tab with the open tab's id closes it";
}

TEST_F(FarmDocTest, SceneLayersShowPlotsByState) {
    load({{"plots", json::array({
                        json{{"open", true}, {"straw", true}, {"crop", "trigo"}, {"ready", 200000}},  // straw wins
                        json{{"open", true}, {"crop", "trigo"}, {"at", 0}, {"ready", 100}},          // ripe
                        json{{"open", true}, {"crop", "tomate"}, {"at", 99000}, {"ready", 500000}, {"dry", true},
                             {"pests", json::array({"erva"})}},
                        json{{"open", true}, {"crop", "tomate"}, {"at", 0}, {"ready", 500000}, {"dry", true},
                             {"pests", json::array()}},
                        json{{"open", true}},
                        json{{"open", false}, {"lv", 4}},
                    })}});
    // The layers are strings built at the time of the call. After an action they must be built
    // again, as is done below for planting mode.
    Fazenda::SceneLayers s = farm.buildScene();
    EXPECT_NE(s.plots.find("img/fazenda/straw.png"), std::string::npos);
    EXPECT_NE(s.bubbles.find("b_palha.png"), std::string::npos);
    EXPECT_EQ(s.bubbles.find("id=\"tm0\""), std::string::npos) << "no timer under straw";
    EXPECT_NE(s.plots.find("ref/trigo.png"), std::string::npos) << "ripe wheat drawn";
    EXPECT_EQ(s.bubbles.find("id=\"tm1\""), std::string::npos) << "no timer on a ripe crop";
    EXPECT_NE(s.bubbles.find("b_pronto.png"), std::string::npos);
    EXPECT_NE(s.bubbles.find("b_erva.png"), std::string::npos) << "the first pest wins over dryness";
    EXPECT_NE(s.bubbles.find("b_seca.png"), std::string::npos) << "an empty pest list falls back to dryness";
    // The pest bubble does not push out the timer: a growing crop shows both.
    EXPECT_NE(s.bubbles.find("id=\"tm2\""), std::string::npos);
    EXPECT_NE(s.plots.find("lote/grama_5.png"), std::string::npos);
    EXPECT_NE(s.bubbles.find(">Nv 4</div>"), std::string::npos);
    EXPECT_EQ(s.plots.find("opacity: 0.55"), std::string::npos);
    farm.action("seed", "trigo");
    s = farm.buildScene();
    // Planting mode marks exactly the empty open plot.
    EXPECT_NE(s.plots.find("lote/sel_4.png\" style=\"left:377.00dp; top:182.50dp; width:93.00dp; height:48.50dp; "
                           "opacity: 0.55;\""),
              std::string::npos)
        << s.plots;
    // First and last match being the same means the mark occurs once. Both would also be equal
    // with no match at all, so the check above has to find it first.
    EXPECT_EQ(s.plots.find("opacity: 0.55"), s.plots.rfind("opacity: 0.55"));
}

// The cow has no ready time and so shows the hunger bubble, while the chicken's lies ahead of the
// clock and shows a timer. The bubble's place depends on the animal's size: 0.45 of 72 x 76 is
// 32.4 x 34.2, so left is -16.2 and top is -(63 + 34.2) = -97.2.
TEST_F(FarmDocTest, BigAnimalsAreDrawnLargerWithTheirBubbleHigher) {
    load({{"plots", json::array()},
          {"animalDefs", {{"vaca", {{"res", "2060100100001"}}}, {"galinha", {{"res", "2060100100002"}}}}},
          {"animals", json::array({json{{"k", "vaca"}}, json{{"k", "galinha"}, {"ready", 900000}}})}});
    EXPECT_EQ(farm.walkerSize(0), 150.0f);
    EXPECT_EQ(farm.walkerSize(1), 104.0f);
    const std::string pets = farm.buildScene().pets;
    // b_fome is 72 x 76: 0.45 of it centred on the wrapper, its bottom 0.42 x 150 = 63 dp up.
    EXPECT_NE(pets.find("b_fome.png\" style=\"left:-16.20dp; top:-97.20dp; width:32.40dp; height:34.20dp;"),
              std::string::npos)
        << pets;
    EXPECT_NE(pets.find("id=\"pt1\""), std::string::npos) << "a producing animal shows its timer";
}

}  // namespace
}  // namespace qz::test
