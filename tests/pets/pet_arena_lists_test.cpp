// The pet arena's list views drawn from the service's documents: the two
// rankings, the fight history with its replay areas, the shop and the rules,
// and the scroll each list holds to its content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PetArenaFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Ranks count up from firstRank: rows(2, 10) holds ranks 10 and 11, which the ranking view prints
// as 11 and 12. Every row carries the same combo of 3.
json rows(int n, int firstRank = 0) {
    json out = json::array();
    for (int i = 0; i < n; ++i)
        out.push_back({{"rank", firstRank + i}, {"tName", "Equipe" + std::to_string(i)}, {"name", "Mestre"},
                       {"level", 80}, {"combo", 3}});
    return out;
}

class PetArenaListsTest : public PetArenaFixture {
protected:
    // A drag of the list far upwards: the view then holds the scroll to its content.
    float dragToTheEnd(float x, float y) {
        // The three calls share one x and differ in their first argument, 0, 1 and 2, for press,
        // move and release. The 2000 dp drag goes far past the largest bound tested here, 357, so
        // what comes back is the limit and not the distance dragged. The view is drawn before
        // scrollY is read, because the drawing is what pulls the scroll back into range.
        panel()->pointer(0, x, y);
        panel()->pointer(1, x, y - 2000);
        panel()->pointer(2, x, y - 2000);
        view();
        return panel()->scrollY;
    }
    std::size_t at(const std::string& text) { return dyn().find(text); }
    // Back to the home view with the shop closed.
    void home() {
        // The list tests call this before each case, so that a shop opened by one case does not
        // stay over the view the next one opens.
        act("tback");
        act("back");
    }
};

TEST_F(PetArenaListsTest, RankingsNumberTheirRowsAndSkipEmptyOnes) {
    act("rank");
    result("getPetArenaRank", true,
           {{"r", rows(3)},
            {"c", json::array({{{"rank", 5}, {"tName", "C1"}, {"combo", 7}}, json::object(), 4,
                               {{"rank", 3}, {"tName", "C2"}}, {{"rank", 9}, {"tName", "C3"}}})}});
    // Ranks 0, 1, 2 read as 1, 2, 3; the combo list counts its drawn rows.
    for (const char* n : {">1<", ">2<", ">3<"}) EXPECT_EQ(count(n), 2u) << n;
    // C1 carries rank 5, which would read as 6 under the ranking's plus-one rule. Finding no 6
    // shows that the combo list takes its numbers from the row's place and not from the document's
    // rank.
    EXPECT_EQ(count(">6<"), 0u);
    EXPECT_EQ(count(">7<"), 1u);  // the combo of C1
    // C2 takes the place of the skipped elements: the second row, no stripe, at 22.
    EXPECT_NE(at("top:22.00dp; width:96.00dp; height:22.00dp;line-height:22.00dp; font-size:10.00dp; color:#f4ead2; "
                  "text-align:left; font-weight:normal; white-space:nowrap; overflow:hidden;\">C2"),
              std::string::npos);
    EXPECT_EQ(count("class=\"rk\" style=\"left:0.00dp;"), 4u);  // rows 1 and 3 of each list
    EXPECT_TRUE(has("data-act=\"last\""));
    EXPECT_TRUE(has("* Na virada da semana o ranking é registrado e os combos zeram."));
}

TEST_F(PetArenaListsTest, ListsHoldTheirScrollToTheirContent) {
    struct Case {
        const char* name;
        const char* act;
        const char* method;
        // The answer is sent after the view is opened. The drag then starts at (x, y), a point
        // inside the list, and bound is the scrollY in dp at which it has to stop.
        json answer;
        float x, y;
        float bound;
    };
    json history = json::array();
    for (int i = 0; i < 10; ++i) history.push_back({{"result", "win"}, {"oppName", "R"}, {"hasReplay", 1}, {"bid", i}});
    json items = json::array();
    for (int i = 0; i < 7; ++i) items.push_back({{"itemId", 3300 + i}, {"price", 10}});
    // The fights show how a bound comes about: rows are 64 dp apart, so ten take 640 dp, and the
    // window from 55 to 338 shows 283 of them, which leaves 357. In the ranking case the longer
    // list decides: 15 rows of 22 dp take 330 dp, while 8 combos take only 176. The shop sets
    // three items to a row, so seven items need three rows. An empty list must not scroll at all.
    const Case cases[] = {
        {"ranking 15 and combos 8", "rank", "getPetArenaRank", {{"r", rows(15)}, {"c", rows(8)}}, 100, 300, 103},
        {"ten fights", "history", "getPetArenaHistory", history, 100, 300, 357},
        {"seven items", "shop", "getPetArenaShop", {{"items", items}, {"points", 50}}, 100, 380, 147.2f},
        {"no rows", "rank", "getPetArenaRank", {{"r", json::array()}}, 100, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home();
        act(c.act);
        result(c.method, true, c.answer);
        EXPECT_NEAR(dragToTheEnd(c.x, c.y), c.bound, 0.01);
    }
}

TEST_F(PetArenaListsTest, LastWeekShowsTheChosenGroupsRows) {
    // The group id arrives before the ranking view is opened and must outlive the opening, because
    // last week's view uses it to choose its first tab.
    result("getPetArenaRank", true, {{"rid", 3}});
    act("rank");
    act("last");
    // The answer maps group ids, written as text, to their rows. Group 3 holds ranks 10 and 11,
    // shown as 11 and 12, so those numbers can only come from the chosen group and not from group
    // 0, whose five ranks read 1 to 5.
    result("getLastPetArenaRank", true, {{"3", rows(2, 10)}, {"0", rows(5)}});
    EXPECT_TRUE(has(">11<"));
    EXPECT_TRUE(has(">12<"));
    EXPECT_EQ(count("class=\"rk you\""), 1u);
    EXPECT_TRUE(has("class=\"rk you\" style=\"left:231.00dp;"));  // "Grupo D (115-134)"
    EXPECT_TRUE(has("Grupo D (115-134)"));
    // The answer has no entry for group 4. The mark moves one tab to the right, from 231 to 314
    // dp, and the list is empty under its header.
    act("ltab", "4");
    EXPECT_TRUE(has("class=\"rk you\" style=\"left:314.00dp;"));
    EXPECT_TRUE(has("Nome do mestre"));  // the header stays without rows
    EXPECT_EQ(count("class=\"rk\" style=\"left:0.00dp;"), 0u);
    EXPECT_EQ(count("data-act=\"ltab\""), 6u);
}

TEST_F(PetArenaListsTest, HistoryRowsShowOutcomePointsAndReplayAreasCutToTheWindow) {
    act("history");
    EXPECT_FALSE(has("Nenhuma luta hoje ainda."));  // nothing arrived yet
    result("getPetArenaHistory", true, json::array());
    EXPECT_TRUE(has("Nenhuma luta hoje ainda. Vá para a arena e lute!"));

    json fights = json::array({{{"result", "win"}, {"oppName", "Bruno"}, {"pnt", 0}, {"hasReplay", 1}, {"bid", 71},
                                {"rounds", 4}, {"time", "10:02"}},
                               {{"result", "lose"}, {"oppName", ""}, {"pnt", -3}, {"hasReplay", 0}}});
    // These follow the two fights above, so the fifth row is the one with i = 2 and bid 82. Of the
    // five rows that reach into the window, the second has no replay, which leaves four click
    // areas.
    for (int i = 0; i < 8; ++i) fights.push_back({{"result", "win"}, {"hasReplay", 1}, {"bid", 80 + i}});
    result("getPetArenaHistory", true, fights);
    EXPECT_TRUE(has(">Vitória<"));
    EXPECT_TRUE(has(">Derrota<"));
    EXPECT_TRUE(has(">+0 pts<"));
    EXPECT_TRUE(has(">-3 pts<"));
    // The text searched for is three question marks, shown for the empty opponent name. The
    // backslashes keep the last two and the "<" from forming a trigraph, which older language
    // modes would turn into a brace.
    EXPECT_TRUE(has(">?\?\?<"));
    EXPECT_TRUE(has(">4 rounds • 10:02<"));
    EXPECT_TRUE(has(">—<"));
    EXPECT_TRUE(has("web/pa-g-play.png"));
    // Rows below the window get no area.
    EXPECT_EQ(count("data-act=\"replay\""), 4u);
    // The fifth row's area is cut by the window's bottom: 55 + 256 + 8 to 338.
    EXPECT_TRUE(has("data-act=\"replay\" data-id=\"82\" style=\"left:585.90dp; top:319.00dp; width:99.10dp; "
                    "height:19.00dp;\""));
    // A replay area starts 8 dp into its row and is 42 dp high. Scrolled by 45, the first one ends
    // at 55 + 8 + 42 - 45 = 60, which is 5 dp inside the window; one dp more and it is dropped.
    struct Case {
        float scroll;
        bool firstHasArea;
    };
    // The first row's area ends 5 dp, then 4 dp, below the window's top.
    for (const Case& c : {Case{45, true}, Case{46, false}}) {
        act("history");
        result("getPetArenaHistory", true, fights);
        panel()->pointer(0, 100, 200);
        panel()->pointer(1, 100, 200 - c.scroll);
        panel()->pointer(2, 100, 200 - c.scroll);
        view();
        EXPECT_EQ(has("data-id=\"71\""), c.firstHasArea) << c.scroll;
    }
    act("hback");
    EXPECT_EQ(panel()->mode, kArenaHome);
}

TEST_F(PetArenaListsTest, ShopItemsShowTheirPriceAndOnlyAffordableOnesSell) {
    act("shop");
    // The points match the first price exactly and miss the second by one, so the two items sit on
    // either side of the limit: a price equal to the points can still be bought. The third item
    // has no name and is shown by its id instead.
    result("getPetArenaShop", true,
           {{"points", 80},
            {"items", json::array({{{"itemId", 1}, {"name", "Pílula"}, {"price", 80}, {"iconCode", "4030200060005"}},
                                   {{"itemId", 2}, {"name", "Pedra"}, {"price", 81}},
                                   {{"itemId", 3}, {"price", 5}},
                                   {{"itemId", 4}, {"name", "Quarto"}, {"price", 1}}})}});
    EXPECT_EQ(count("data-act=\"buy\""), 3u);
    EXPECT_TRUE(has("data-act=\"buy\" data-id=\"1\""));
    EXPECT_FALSE(has("data-act=\"buy\" data-id=\"2\""));
    EXPECT_TRUE(has("color:#ff8a7a; text-align:center; font-weight:bold; white-space:nowrap; overflow:hidden;\">81 pts"));
    EXPECT_EQ(count(" opacity:0.55;"), 1u);
    EXPECT_TRUE(has(">Item 3<"));
    // The fourth item starts the second row.
    EXPECT_TRUE(has("web/pas-item.png\" style=\"left:-1.00dp; top:171.10dp;"));
    EXPECT_TRUE(has("data-act=\"back\""));

    result("getPetArenaShop", true, {{"items", json::array()}, {"points", 80}});
    EXPECT_TRUE(has("Loja sem itens disponíveis."));
    act("back");
    EXPECT_FALSE(panel()->shopOpen);
}

TEST_F(PetArenaListsTest, HelpListsTheEightRules) {
    act("help");
    for (const char* rule : {"1. Salvar a equipe inscreve você no ranking da sua faixa de nível.",
                             "5. 20 desafios por dia (25 com VIP Azul; até 30) e 10 minutos de recarga.",
                             "8. O prêmio da semana passada (top 200) pode ser recebido 1 vez."})
        EXPECT_TRUE(has(rule)) << rule;
    // The loop above reads only three of the rules. This count of wrapped texts covers the rest.
    EXPECT_EQ(count("white-space:normal"), 8u);
    EXPECT_TRUE(has("data-act=\"rback\""));
}

TEST_F(PetArenaListsTest, DocumentsOfTheWrongShapeDrawEmptyLists) {
    struct Case {
        const char* act;
        const char* method;
        json answer;
    };
    // A braced list of pairs that start with a string becomes a JSON object, so "c" and "items"
    // are objects here where the panel expects arrays. The other cases give arrays without a
    // single object in them, or numbers far beyond any integer.
    const Case cases[] = {
        {"rank", "getPetArenaRank", {{"r", "x"}, {"c", {{"a", 1}}}}},
        {"rank", "getPetArenaRank", {{"r", json::array({1e308, nullptr, "{}"})}, {"c", 3}}},
        {"shop", "getPetArenaShop", {{"items", {{"a", 1}}}, {"points", "muitos"}}},
        {"shop", "getPetArenaShop", {{"items", json::array({1, "x", nullptr})}, {"points", 1e308}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        home();
        act(c.act);
        result(c.method, true, c.answer);
        EXPECT_TRUE(panel()->open);
        EXPECT_EQ(count("class=\"rk\" style=\"left:0.00dp;"), 0u);
    }
    // Items that are not objects are still cells, with a name from nothing.
    EXPECT_EQ(count("web/pas-item.png"), 3u);
    // The panel still shows the last case of the loop, whose items are 1, "x" and null. None of
    // them has an id to read, so each is named with id 0.
    EXPECT_EQ(count(">Item 0<"), 3u);
}

}  // namespace
}  // namespace qz::test
