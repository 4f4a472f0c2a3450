// The crystal shop: the catalogue kept only when it has goods, a tab's order
// and its pages, the tabs and pages kept inside the catalogue, the card of a
// good, the purchase question and what each result shows and reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/InventoryState.h"
#include "panels/vip/CrystalShopPanel.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The position is taken as JSON rather than a number so that a test can pass a text such as "4" or
// "x". The limit type of 0 is the one whose card shows the text for no limit.
json good(int creditId, int tab, const json& position, int cost = 30, const char* name = "Poção", int quality = 1) {
    return {{"creditId", creditId}, {"tab", tab}, {"position", position}, {"cost", cost}, {"limitType", 0},
            {"item", {{"name", name}, {"quality", quality}, {"iconCode", "4030200100014"}}}};
}

// Seven goods in tab 1 (two pages), one in tab 2, one in no tab.
json catalogue() {
    json items = json::array();
    // Ids 100 to 106 at positions 0 to 6. Six fill the first page and 106 is alone on the second.
    for (int i = 0; i < 7; ++i) items.push_back(good(100 + i, 1, i));
    items.push_back(good(200, 2, 1, 45, "Manto"));
    // Built for tab 1 at position 0 and then stripped of its tab. If a missing tab were read as
    // the first one, this good would show up on the first page.
    json loose = good(300, 1, 0);
    loose.erase("tab");
    items.push_back(loose);
    // The third tab label is a number on purpose: the tab still counts as a tab, but its label
    // reads as empty.
    return {{"items", items}, {"tabs", {"Consumíveis", "Especiais", 7}}, {"balance", 1688}, {"scoreLabel", "Pedras: "},
            {"hint", "Dica"}, {"howTo", "Das missões."}};
}

// Opens the shop with a catalogue and reads the result from the markup, above all which goods have
// a buy button and in what order.
class CrystalShopPanelTest : public PanelFixture<CrystalShop> {
protected:
    CrystalShopPanelTest() : PanelFixture("crystal-shop") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns only from there, so the map must not be
        // entered after it.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 40);
    }
    // The view runs once before the catalogue is delivered, so the panel first passes through its
    // loading state. A test that needs to look at that state opens the panel by hand instead.
    CrystalShop& open(const json& shop = catalogue()) {
        EXPECT_TRUE(game->openSysPanel("crystal-shop"));
        view();
        result("getCrystalShopData", true, shop);
        return *panel();
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // Collects the ids of the buy buttons in the order they stand in the markup, so goods on
    // another page or tab are absent.
    std::vector<int> shownIds() {
        std::vector<int> ids;
        const std::string text = dyn();
        const std::string key = "data-act=\"buy\" data-id=\"";
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            ids.push_back(std::atoi(text.c_str() + at + key.size()));
        return ids;
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

TEST_F(CrystalShopPanelTest, OpeningAsksAndOnlyACatalogueWithGoodsIsKept) {
    ASSERT_TRUE(game->openSysPanel("crystal-shop"));
    view();
    EXPECT_EQ(calls("getCrystalShopData"), (std::vector<json>{json::array({nullptr})}));
    EXPECT_TRUE(has(dyn(), "Carregando a Loja de Cristal...")) << dyn();
    EXPECT_TRUE(has(dyn(), "data-act=\"close\""));
    // The catalogue may come inside a "_result" object and is unwrapped before it is checked for
    // goods.
    result("getCrystalShopData", true, {{"_result", catalogue()}});
    EXPECT_TRUE(has(dyn(), "Pedras: 1.688")) << dyn();
    // The last of these has tabs but no goods, so tabs alone are not enough to replace the
    // catalogue already held.
    for (const json& bad : {json{{"items", "x"}}, json::array(), json("items"), json(nullptr), json{{"tabs", {"A"}}}}) {
        SCOPED_TRACE(bad.dump());
        result("getCrystalShopData", true, bad);
        EXPECT_TRUE(has(dyn(), "Pedras: 1.688"));
    }
    // A valid catalogue with another balance, so that the failed call is the sole reason for
    // refusing it.
    json other = catalogue();
    other["balance"] = 5;
    result("getCrystalShopData", false, other);
    EXPECT_TRUE(has(dyn(), "Pedras: 1.688")) << "a failed call changes nothing";
    panel()->action("close", "");
    EXPECT_FALSE(panel()->open);
    // The NPC's "Loja de Cristal" opens it again.
    game->runNpcFunc("crystal-shop");
    EXPECT_TRUE(panel()->open);
    // One request for each of the two openings; none of the replies in between, good or bad, led
    // to another.
    EXPECT_EQ(calls("getCrystalShopData").size(), 2u);
}

TEST_F(CrystalShopPanelTest, ATabIsOrderedByPositionThenCreditKeepingTies) {
    // The positions read as 2, 1, 1, 4 and 0 in this order, so ids 3 and 9 tie and the credit id
    // settles it.
    json items = json::array({good(7, 1, 2), good(9, 1, 1), good(3, 1, 1), good(5, 1, "4"), good(4, 1, "x")});
    // Same position and same credit id as the earlier good 3, differing only in name. It must stay
    // behind it, which needs a stable sort.
    json twin = good(3, 1, 1, 30, "Segunda");
    items.push_back(twin);
    CrystalShop& p = open({{"items", items}, {"tabs", {"A"}}});
    // Id and name are joined because the id alone cannot tell the twins apart.
    std::vector<std::string> order;
    for (const json& e : p.tabItems())
        order.push_back(std::to_string(e["creditId"].get<int>()) + e["item"]["name"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"4Poção", "3Poção", "3Segunda", "9Poção", "7Poção", "5Poção"}))
        << "a position that is no number reads 0; a numeric text is read";
    // Six goods just fit on one page, so the buttons show the complete order.
    EXPECT_EQ(shownIds(), (std::vector<int>{4, 3, 3, 9, 7, 5}));
}

TEST_F(CrystalShopPanelTest, PagesAndTabsStayInsideTheCatalogue) {
    CrystalShop& p = open();
    struct Step {
        const char* act;
        const char* id;
        std::vector<int> shown;
        const char* pager;
    };
    // The value of "page" is a step from the current page, while that of "tab" is a tab number
    // starting at 1. Values outside the range go to the nearest end: 9 lands on the third tab and
    // -4 on the first. Every row continues from the one before.
    const Step steps[] = {
        {"page", "-1", {100, 101, 102, 103, 104, 105}, "1/2"},  // 300 is in no tab
        {"page", "1", {106}, "2/2"},
        {"page", "1", {106}, "2/2"},
        {"tab", "2", {200}, "1/1"},
        {"page", "-1", {200}, "1/1"},
        {"tab", "1", {106}, "2/2"},  // each tab keeps its own page
        {"tab", "9", {}, "1/1"},     // the third tab has no goods
        {"tab", "-4", {106}, "2/2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.act) + " " + s.id);
        act(s.act, s.id);
        EXPECT_EQ(shownIds(), s.shown);
        EXPECT_TRUE(has(dyn(), std::string(">") + s.pager + "<")) << dyn();
    }
    // The tab is still 1 after the -4, so the clamped number is what the panel stores, not just
    // what it draws.
    EXPECT_EQ(p.tab, 1);
    // Page 2 shows its one card at the first place; "<" is live there and ">"
    // is off, and the other way round on page 1.
    const std::string page2 = dyn();
    // The place on screen follows from the position within the page, not within the tab: good 106
    // is the seventh but sits where the first card goes.
    EXPECT_TRUE(has(page2, "class=\"dark\" style=\"left:25.00dp; top:105.00dp; width:235.00dp; height:80.00dp;\""));
    EXPECT_TRUE(has(page2, "<button class=\"pg hit\" data-act=\"page\" data-id=\"-1\" style=\"left:212.50dp;"));
    // The button that is off carries no action at all, so a click on it has nothing to send.
    EXPECT_TRUE(has(page2, "<button class=\"pg off\" style=\"left:290.50dp;"));
    act("page", "-1");
    EXPECT_TRUE(has(dyn(), "<button class=\"pg off\" style=\"left:212.50dp;"));
    EXPECT_TRUE(has(dyn(), "<button class=\"pg hit\" data-act=\"page\" data-id=\"1\" style=\"left:290.50dp;"));
    // A smaller catalogue pulls the tab and the page back.
    act("tab", "3");
    json small = catalogue();
    // The goods keep their tab numbers and only the labels go. The panel falls back from tab 3 to
    // tab 1, whose seven goods still make two pages.
    small["tabs"] = json::array();
    result("getCrystalShopData", true, small);
    EXPECT_EQ(p.tab, 1);
    EXPECT_FALSE(has(dyn(), "data-act=\"tab\"")) << "no tab buttons without tabs";
    EXPECT_TRUE(has(dyn(), ">1/2<"));
    // A tab's label is escaped and one that is no text is empty.
    result("getCrystalShopData", true, catalogue());
    EXPECT_TRUE(has(dyn(), "class=\"tab hit\" data-act=\"tab\" data-id=\"3\" title=\"\""));
}

TEST_F(CrystalShopPanelTest, ACardShowsTheGoodItsPriceAndItsLimit) {
    json items = json::array();
    struct Case {
        int quality;
        const char* colour;
    };
    // The colours cover both ends of the range and a value beyond each: -2 and 9 give white, like
    // 0.
    const Case cases[] = {{-2, "#FFFFFF"}, {0, "#FFFFFF"}, {3, "#CC00FF"}, {5, "#FF0000"}, {9, "#FFFFFF"}};
    for (int i = 0; i < 5; ++i) items.push_back(good(i + 1, 1, i, 30, "Poção", cases[i].quality));
    // The loop below leaves this good out of the no-limit check, as its card must have no such
    // line.
    items[1]["limitType"] = 1;
    // Markup in a name would become real elements if it were put in unescaped.
    items[2]["item"]["name"] = "<b>\"Poção\"</b> & Cia muito longa demais";
    // The quote would end the src attribute and start a new one, so it has to be escaped there as
    // well.
    items[3]["item"]["iconCode"] = "img/x\" onload=\"y.png";
    // The item is now a text, which also discards its quality of 9. The card must still show
    // white, the price and the button.
    items[4]["item"] = "nada";
    CrystalShop& p = open({{"items", items}, {"tabs", {"A"}}, {"noLimitText", "Sem limite"}});
    const std::vector<json> entries = p.tabItems();
    ASSERT_EQ(entries.size(), 5u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // The slot is passed in rather than taken from the good, so every card here is drawn at
        // the same place and can be checked against one position.
        const std::string card = p.itemCard(entries[i], 1);
        EXPECT_TRUE(has(card, std::string("color:") + cases[i].colour)) << card;
        EXPECT_TRUE(has(card, ">30 Pedra de Cristal da Sabedoria<"));
        EXPECT_TRUE(has(card, "left:275.00dp; top:115.00dp;")) << "slot 1 is the right column";
        EXPECT_EQ(has(card, ">Sem limite<"), i != 1) << "a good with a limit has no line";
        EXPECT_TRUE(has(card, "data-act=\"buy\" data-id=\"" + std::to_string(i + 1) + "\" style="));
        EXPECT_TRUE(has(card, ">Trocar agora</button>"));
    }
    EXPECT_FALSE(has(p.itemCard(entries[2], 0), "<b>")) << "the name is escaped";
    EXPECT_TRUE(has(p.itemCard(entries[2], 0), "&lt;b&gt;&quot;Poção&quot;&lt;")) << p.itemCard(entries[2], 0);
    EXPECT_TRUE(has(p.itemCard(entries[3], 0), "src=\"img/x&quot; onload=&quot;y.png\""));
    EXPECT_FALSE(has(p.itemCard(entries[4], 0), "<img")) << "no item, no icon";
    // Two cards to a row, so slot 4 is the left one of the third. The rows are 85 apart: 105 + 2 ×
    // 85 = 275.
    EXPECT_TRUE(has(p.itemCard(entries[0], 4), "left:25.00dp; top:275.00dp; width:235.00dp;")) << "slot 4 is the third row";
}

TEST_F(CrystalShopPanelTest, APurchaseAsksFirstAndBuysOne) {
    open();
    act("buy", "999");
    EXPECT_EQ(modalMessage(*game), "") << "a good no longer in the catalogue asks nothing";
    // The question is built from the catalogue's own cost and name. Cancelling it must send
    // nothing, which is checked before the next purchase is begun.
    act("buy", "103");
    EXPECT_EQ(modalMessage(*game), "Tem certeza de que quer consumir 30 Pedra de Cristal da Sabedoria por 1 Poção?");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_TRUE(calls("exchangeItem").empty());
    act("buy", "200");
    EXPECT_TRUE(has(modalMessage(*game), "consumir 45 Pedra de Cristal da Sabedoria por 1 Manto?"));
    ASSERT_TRUE(clickModal(*game, "go"));
    // The arguments are the credit id and a quantity, which is 1.
    EXPECT_EQ(calls("exchangeItem"), (std::vector<json>{json::array({200, 1})}));
    act("howto");
    EXPECT_EQ(modalMessage(*game), "Das missões.");
    ASSERT_TRUE(clickModal(*game, "go"));
}

TEST_F(CrystalShopPanelTest, EachPurchaseResultShowsItsTextAndAsksAgain) {
    CrystalShop& p = open();
    struct Case {
        bool ok;
        json reply;
        const char* toast;
        const char* balance;
        bool reload;
    };
    // The rows share one panel, so the balance of 120 from the first stays through the others. The
    // 5 and the 7 in refused replies are ignored, and a success without a balance leaves the
    // figure alone.
    const Case cases[] = {
        {true, {{"ok", true}, {"balance", 120}}, "Troca feita.", "Pedras: 120", true},
        {true, {{"ok", 1}, {"balance", 5}}, "Não foi possível trocar.", "Pedras: 120", false},
        {true, {{"ok", false}, {"message", "Pedras insuficientes."}}, "Pedras insuficientes.", "Pedras: 120", false},
        {false, {{"ok", true}, {"balance", 7}}, "Não foi possível trocar.", "Pedras: 120", false},
        {true, {{"_result", {{"ok", true}, {"message", "Comprado!"}}}}, "Comprado!", "Pedras: 120", true},
        {true, json("lixo"), "Não foi possível trocar.", "Pedras: 120", false},
        {true, json(nullptr), "Não foi possível trocar.", "Pedras: 120", false},
    };
    // Counted after opening, so the request made by the opening is not taken for one caused by a
    // purchase.
    std::size_t asked = calls("getCrystalShopData").size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        // Lowered before each row, since a flag left up by an earlier success would hide a row
        // that wrongly asks for the bag.
        game->inventoryState->inventoryReloadPending = false;
        result("exchangeItem", c.ok, c.reply);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(has(dyn(), c.balance)) << dyn();
        EXPECT_EQ(game->inventoryState->inventoryReloadPending, c.reload);
        // Exactly one more request per result, refused ones included, while the bag is reloaded
        // after a success alone.
        EXPECT_EQ(calls("getCrystalShopData").size(), ++asked) << "the catalogue is asked again";
        // Answers the new request as failed, so the catalogue and its balance stay as the purchase
        // left them for the next row.
        result("getCrystalShopData", false, json());
    }
    EXPECT_EQ(p.data["balance"], 120);
}

TEST_F(CrystalShopPanelTest, HostileValuesInTheCatalogueAreReadWithDefaults) {
    const json values[] = {json("abc"), json(1e300), json(-1e300), json(nullptr), json::array({1}), json::object(),
                           json(true), json("9999999999999999999999")};
    CrystalShop& p = open();
    for (const json& v : values) {
        SCOPED_TRACE(v.dump());
        json shop = catalogue();
        for (const char* key : {"balance", "scoreLabel", "hint", "howTo", "howToLabel", "title", "noLimitText"})
            shop[key] = v;
        for (json& e : shop["items"])
            for (const char* key : {"creditId", "position", "cost", "limitType"}) e[key] = v;
        // Comes after the loop because setting a key throws on a text, a number or an array. The
        // panel then has to cope with an entry that need not be a good.
        shop["items"].push_back(v);
        shop["items"][0]["item"]["quality"] = v;
        shop["items"][1]["item"]["name"] = v;
        result("getCrystalShopData", true, shop);
        EXPECT_FALSE(dyn().empty());
        act("page", "1");
        act("buy", "0");
        // Whether a question opens depends on whether some good's id reads as 0 for this value. If
        // one did, it has to be dismissed, or the how-to step would meet the wrong box.
        if (!modalMessage(*game).empty()) ASSERT_TRUE(clickModal(*game, "cancel"));
        act("howto");
        ASSERT_TRUE(clickModal(*game, "go")) << "the how-to box opens whatever its texts";
        // The tab is unchanged: a broken catalogue does not move the player to another one.
        EXPECT_EQ(p.tab, 1);
    }
}

}  // namespace
}  // namespace qz::test
