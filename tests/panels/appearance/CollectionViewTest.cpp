// The costume collection as it is drawn: the markup the panel writes for an
// album pushed by the service (offers per tab, the total bonus, the page
// list and the selected page's pieces or level), and the same frame drawn
// headless through the real renderer, where the selected tab and row and a
// finished page's faded button show in their own colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/appearance/CollectionPanel.h"
#include "rml/Rml.h"
#include "tests/panels/appearance/PanelPixels.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::collection_view_test {
namespace {

using json = nlohmann::json;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

json piece(const char* name, const json& owned) {
    return {{"owned", owned}, {"name", name}, {"iconCode", "2060130"}, {"tip", {{"name", name}}}};
}

json levels(int n) {
    json out = json::array();
    for (int k = 1; k <= n; ++k) out.push_back({{"lev", k}, {"cost", 10 * k}, {"props", {{1, 50 * k}, {8, k}}}});
    return out;
}

// Page 11 is not activated and lists four pieces (the second one not in
// the bag), page 12 is at level 4, page 13 at the top level 10 and page 14,
// at level 0, needs no piece at all.
json album() {
    const json pages = json::array(
        {{{"tid", 11}, {"lev", 0}, {"name", "Brisa <de> Verão"},
          {"pieces", {piece("Chapéu", true), piece("Vestido", false), piece("Sandália", true), piece("Laço", true)}},
          {"levels", levels(10)}},
         {{"tid", 12}, {"lev", 4}, {"name", "Noite Estrelada"}, {"pieces", json::array()}, {"levels", levels(10)}},
         {{"tid", 13}, {"lev", 10}, {"name", "Guarda Real"}, {"pieces", json::array()}, {"levels", levels(10)}},
         {{"tid", 14}, {"lev", 0}, {"name", "Vazia"}, {"pieces", json::array()}, {"levels", json::array()}}});
    return {{"tc", 1},
            {"lt", 5},
            {"lt2", 3},
            {"lt3", 2},
            {"lt4", 1},
            {"view",
             {{"offers",
               {{"1", {{"qty", 10}, {"price", 100}}},
                {"2", {{"qty", 20}, {"price", 300}}},
                {"3", {{"qty", 5}, {"price", 50}}},
                {"4", {{"qty", 30}, {"price", 1e30}}}}},
              {"itemIcon", "2060130"},
              {"itemTip", {{"name", "Tinta mágica"}}},
              {"total", {{1, 12.5}, {8, 12}, {"x", 3}, {4}}},
              {"pages", pages},
              {"props", {{1, "Vida"}, {8, "Ataque"}, {5, "Defesa"}}}}}};
}

class CollectionViewTest : public SignedInPanelTest<Collection> {
protected:
    CollectionViewTest() : SignedInPanelTest("collection") {}

    // Opened with the service's album, then the test's album pushed over it.
    Collection& openWithAlbum() {
        Collection& p = openPanel("getMYTCDataView");
        push("onMYTCData", json::array({album()}));
        return p;
    }
};

TEST_F(CollectionViewTest, BeforeAnyAlbumOnlyTheFrameTabsAndZeroTotalsShow) {
    script("getMYTCDataView", {{"ok", false}, {"error", "falhou"}, {"times", 1}});
    openPanel("getMYTCDataView");
    const std::string d = dyn();
    EXPECT_EQ(count(d, "data-act=\"close\""), 1);
    EXPECT_EQ(count(d, "data-act=\"tab\""), 4);
    for (const char* name : {">Pontos<", ">Ouro<", ">Papéis<", ">Colorido<"}) EXPECT_NE(d.find(name), std::string::npos) << name;
    EXPECT_EQ(count(d, "class=\"tabs\""), 1);
    EXPECT_NE(d.find("Bônus total:"), std::string::npos);
    // The sixteen attributes by their ids, each at 0.
    for (int id : {1, 4, 5, 6, 7, 11, 13, 31, 8, 9, 14, 61, 32, 58, 34, 72})
        EXPECT_NE(d.find(">" + std::to_string(id) + ": 0<"), std::string::npos) << id;
    EXPECT_NE(d.find("Desgrição das Regras"), std::string::npos);
    for (const char* absent : {"Comprar", "class=\"row", "data-act=\"page\"", "data-act=\"activate\"",
                               "data-act=\"levelup\"", "slotk", "data-act=\"prev\""})
        EXPECT_EQ(d.find(absent), std::string::npos) << absent;
}

TEST_F(CollectionViewTest, EachPurchaseTabShowsItsOfferCurrencyAndCount) {
    openWithAlbum();
    struct Case {
        const char* tab;
        const char* contains;
        const char* cost;
        const char* count;
    };
    const Case cases[] = {
        {"1", "Contém Tinta mágica * 10", "Custo: 100 pontos", "Restante: 5"},
        {"2", "Contém Tinta mágica * 20", "Custo: 300 ouro", "Restante: 3"},
        {"3", "Contém Tinta mágica * 5", "Custo: 50 papel de ouro", "Restante: 2"},
        // A price beyond the integer range saturates instead of wrapping (and is cut at the frame).
        {"4", "Contém Tinta mágica * 30", "Custo: 922337203", "Compra dia: 1/3"},
    };
    for (const Case& c : cases) {
        act("tab", c.tab);
        const std::string d = dyn();
        for (const char* text : {c.contains, c.cost, c.count})
            EXPECT_NE(d.find(std::string(">") + text), std::string::npos) << "tab " << c.tab << ": " << text;
        EXPECT_EQ(d.find("Custo: -"), std::string::npos) << c.tab;
        EXPECT_EQ(count(d, "class=\"tabs\""), 1) << c.tab;
        EXPECT_EQ(count(d, "data-act=\"buy\""), 1) << c.tab;
        // The ink's slot carries the ink's tooltip and the quantity as its count.
        EXPECT_EQ(count(d, "class=\"tipz\""), 1) << c.tab;
    }
}

// Every fixed label of the panel fits its box: none is cut short with "...".
TEST_F(CollectionViewTest, NoFixedLabelIsCutShort) {
    openWithAlbum();
    for (const char* page : {"11", "12", "13"})
        for (const char* tab : {"1", "2", "3"}) {
            act("page", page);
            act("tab", tab);
            EXPECT_EQ(dyn().find("..."), std::string::npos) << "page " << page << " tab " << tab << ": " << dyn();
        }
}

TEST_F(CollectionViewTest, TheTotalBonusNamesItsAttributesAndKeepsDecimals) {
    openWithAlbum();
    const std::string d = dyn();
    EXPECT_NE(d.find(">Vida: 12.5<"), std::string::npos);
    EXPECT_NE(d.find(">Ataque: 12<"), std::string::npos);
    EXPECT_NE(d.find(">Defesa: 0<"), std::string::npos) << "a named attribute the total lacks";
    EXPECT_NE(d.find(">4: 0<"), std::string::npos) << "an attribute without a name shows its id";
}

TEST_F(CollectionViewTest, ThePageListMarksTheSelectedPageAndActivatedLevels) {
    openWithAlbum();
    act("page", "12");
    const std::string d = dyn();
    EXPECT_EQ(count(d, "data-act=\"page\""), 4);
    EXPECT_EQ(count(d, "class=\"row sel\""), 1);
    EXPECT_EQ(count(d, "class=\"row\""), 3);
    EXPECT_NE(d.find("data-act=\"page\" data-id=\"12\""), std::string::npos);
    EXPECT_EQ(count(d, ">Lv: "), 2) << "only activated pages show their level";
    EXPECT_NE(d.find(">Lv: 10<"), std::string::npos);
    // Server text is escaped, never markup.
    EXPECT_NE(d.find("Brisa &lt;de&gt; Verão"), std::string::npos);
    EXPECT_EQ(d.find("<de>"), std::string::npos);
    // A tid no page has selects nothing and shows no details.
    act("page", "99");
    EXPECT_EQ(count(dyn(), "row sel"), 0);
    EXPECT_EQ(dyn().find("Atributos de nível"), std::string::npos);
}

TEST_F(CollectionViewTest, APageNotActivatedShowsAtMostThreePiecesAndTheActivation) {
    openWithAlbum();
    act("page", "11");
    std::string d = dyn();
    EXPECT_EQ(count(d, "class=\"slotk\""), 4) << "the ink's slot and the first three pieces";
    EXPECT_EQ(d.find(">Laço<"), std::string::npos) << "the fourth piece";
    EXPECT_EQ(count(d, "opacity: 0.3;"), 1) << "only the piece not in the bag is faded";
    EXPECT_EQ(count(d, ">O equipamento é embalado<"), 2);
    EXPECT_EQ(count(d, ">O equipamento não está na mochila<"), 1);
    EXPECT_NE(d.find(">Gaste 599 pontos para ativar<"), std::string::npos);
    EXPECT_EQ(d.find("data-act=\"levelup\""), std::string::npos);
    EXPECT_NE(d.find(">1Atributos de nível:<"), std::string::npos) << "a page at level 0 browses level 1";
    EXPECT_NE(d.find(">Vida: 50<"), std::string::npos);
    // No pieces: no piece slot, the activation button all the same.
    act("page", "14");
    d = dyn();
    EXPECT_EQ(count(d, "class=\"slotk\""), 1);
    EXPECT_EQ(count(d, "data-act=\"activate\""), 1);
    EXPECT_NE(d.find(">Vida: 0<"), std::string::npos) << "a page without levels gives nothing";
}

TEST_F(CollectionViewTest, AnActivatedPageShowsTheNextCostAndBrowsesItsLevels) {
    Collection& p = openWithAlbum();
    struct Step {
        const char* act;
        const char* id;
        const char* heading;  // the level line as drawn
        const char* value;    // the browsed level's first attribute
        const char* cost;     // the ink slot's count
        bool faded;           // the upgrade button half transparent
    };
    const Step steps[] = {
        {"page", "12", ">4Atributos de nível:(Nível atual)<", ">Vida: 200<", ">50<", false},
        {"next", "", ">5Atributos de nível:<", ">Vida: 250<", ">50<", false},
        {"prev", "", ">4Atributos de nível:(Nível atual)<", ">Vida: 200<", ">50<", false},
        {"page", "13", ">10Atributos de nível:(Nível atual)<", ">Vida: 500<", ">0<", true},
        {"next", "", ">10Atributos de nível:(Nível atual)<", ">Vida: 500<", ">0<", true},
    };
    for (const Step& s : steps) {
        act(s.act, s.id);
        const std::string d = dyn();
        const std::string at = std::string(s.act) + " " + s.id;
        EXPECT_NE(d.find(s.heading), std::string::npos) << at;
        EXPECT_NE(d.find(s.value), std::string::npos) << at;
        EXPECT_NE(d.find(s.cost), std::string::npos) << at;
        EXPECT_EQ(d.find("opacity: 0.5;") != std::string::npos, s.faded) << at;
        EXPECT_EQ(count(d, "data-act=\"levelup\""), 1) << at;
        EXPECT_EQ(count(d, "data-act=\"prev\"") + count(d, "data-act=\"next\""), 2) << at;
        EXPECT_EQ(d.find("data-act=\"activate\""), std::string::npos) << at;
    }
    EXPECT_NE(dyn().find("Guarda Real [10]级"), std::string::npos);
    EXPECT_EQ(p.levelView, 10);
}

// The drawn panel.
class CollectionPixelTest : public PanelPixelTest<Collection> {
protected:
    CollectionPixelTest() : PanelPixelTest("collection") {}
    Collection& openWithAlbum() {
        Collection& p = this->openPanel("getMYTCDataView");
        push("onMYTCData", json::array({album()}));
        return p;
    }
};

TEST_F(CollectionPixelTest, TheSelectedTabRowAndAFinishedPagesButtonDrawInTheirOwnColours) {
    openWithAlbum();
    act("page", "12");
    drawn();
    drawn();
    // Points inside the boxes clear of their labels.
    const Rgb tabOn = at(34, 75), tabOff = at(34 + 51, 75);
    const Rgb rowOn = at(243, 61 + 48 + 4), rowOff = at(243, 61 + 4);
    const Rgb button = at(544, 193), panelGround = at(740, 510);
    EXPECT_GE(distance(tabOn, tabOff), 60) << tabOn << " vs " << tabOff;
    EXPECT_GE(distance(rowOn, rowOff), 40) << rowOn << " vs " << rowOff;
    EXPECT_GE(distance(button, panelGround), 60) << "no upgrade button drawn: " << button;
    // The page at the top level: its button fades toward the ground behind it.
    act("page", "13");
    drawn();
    drawn();
    const Rgb faded = at(544, 193);
    EXPECT_GE(distance(faded, button), 30) << "the finished page's button is not faded: " << faded;
    EXPECT_GE(distance(at(243, 61 + 96 + 4), rowOff), 40) << "the selection did not move";
    EXPECT_LT(distance(at(243, 61 + 48 + 4), rowOff), 10) << "the old row stays marked";
}

}  // namespace
}  // namespace qz::test::collection_view_test
