// The NPC shop window: its page rules and markup, opening and closing with
// the bag, the events that bring shop data, the actions and the list drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/WindowDrag.h"
#include "hud/settings/Settings.h"
#include "inventory/InventoryState.h"
#include "market/MarketCatalogue.h"
#include "market/NpcShopView.h"
#include "rml/Rml.h"
#include "inventory/BagGeometry.h"
#include "inventory/BagState.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/market/npc/NpcFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

std::vector<MarketEntry> entries(int n, int hiddenAt = -1) {
    std::vector<MarketEntry> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<std::size_t>(i)].name = "Item " + std::to_string(i);
        out[static_cast<std::size_t>(i)].shopSlotId = 100 + i;
        out[static_cast<std::size_t>(i)].gold = 10 + i;
        if (i == hiddenAt) out[static_cast<std::size_t>(i)].sellType = 5;
    }
    return out;
}

TEST(NpcShopPageRules, PagesByTable) {
    struct Case {
        const char* name;
        int entries, hiddenAt, page;
        float scroll;
        int expectPage, shownPages, count;
        float scrollMax;
    };
    const Case cases[] = {
        {"empty", 0, -1, 3, 10, 0, 1, 0, 0},
        {"13 entries, page 2", 13, -1, 1, 0, 1, 2, 1, 0},
        {"page past the end is clamped", 13, -1, 9, 0, 1, 2, 1, 0},
        {"negative page is clamped", 13, -1, -4, 0, 0, 2, 12, 0},
        // Four rows: 4 x 39.6 + 4.6 - 165 is negative, so every page fits.
        {"full page never scrolls", 12, -1, 0, 30, 0, 1, 12, 0},
        {"hidden entry does not count", 13, 5, 0, 0, 0, 1, 12, 0},
    };
    for (const Case& c : cases) {
        const NpcShopPage p = npcShopPage(entries(c.entries, c.hiddenAt), c.page, c.scroll);
        EXPECT_EQ(p.page, c.expectPage) << c.name;
        EXPECT_EQ(p.shownPages, c.shownPages) << c.name;
        EXPECT_EQ(p.count, c.count) << c.name;
        EXPECT_FLOAT_EQ(p.scrollMax, c.scrollMax) << c.name;
        EXPECT_FLOAT_EQ(p.scroll, 0.0f) << c.name;
    }
}

TEST(NpcShopPageRules, HiddenEntryKeepsItsIndex) {
    const std::vector<MarketEntry> list = entries(4, 1);
    const NpcShopPage p = npcShopPage(list, 0, 0);
    ASSERT_EQ(p.list, (std::vector<int>{0, 2, 3}));
    const std::string grid = npcShopGridRml(list, p, true);
    EXPECT_NE(grid.find(R"(data-act="card" data-id="2")"), std::string::npos);
    EXPECT_EQ(grid.find(R"(data-id="1")"), std::string::npos);
    EXPECT_EQ(grid.find("Item 1<"), std::string::npos);
}

TEST(NpcShopPageRules, GridMarkupOfOneCard) {
    std::vector<MarketEntry> list(1);
    list[0].name = "Espada <curta>";
    list[0].shopSlotId = 71;
    list[0].itemId = 20011;
    list[0].money = 800;
    list[0].color = 12;  // out of range: the last colour
    list[0].stock = 20;
    const std::string grid = npcShopGridRml(list, npcShopPage(list, 0, 0), true);
    EXPECT_NE(grid.find(R"(<div class="card" style="left:4.7dp; top:4.6dp;">)"), std::string::npos) << grid;
    EXPECT_NE(grid.find("border-color:#FFAE17;"), std::string::npos) << grid;
    EXPECT_NE(grid.find("border-color:#FFAE17aa;"), std::string::npos) << grid;
    EXPECT_NE(grid.find("Espada &lt;curta&gt;"), std::string::npos) << grid;
    EXPECT_NE(grid.find(">Estoque " + intText(20) + "<"), std::string::npos) << grid;
    const MarketPrice price = marketCurrency(list[0]);
    EXPECT_NE(grid.find(">" + intText(price.price) + "<"), std::string::npos) << grid;
    EXPECT_NE(grid.find("src=\"" + price.icon + "\""), std::string::npos) << grid;
    EXPECT_NE(grid.find(R"(data-act="buy" data-id="0" style="left:104.7dp; top:19.6dp; width:39.5dp; height:19.3dp;")"),
              std::string::npos)
        << grid;
    EXPECT_NE(grid.find("data-link="), std::string::npos) << grid;
}

TEST(NpcShopPageRules, EmptyListSaysSoOnlyOnceTheDocumentArrived) {
    const std::vector<MarketEntry> none;
    EXPECT_NE(npcShopGridRml(none, npcShopPage(none, 0, 0), true).find(">Loja vazia.<"), std::string::npos);
    EXPECT_EQ(npcShopGridRml(none, npcShopPage(none, 0, 0), false).find("Loja vazia."), std::string::npos);
}

TEST(NpcShopPageRules, PagerByTable) {
    struct Case {
        int page, shown;
        bool prev, next;
        const char* text;
    };
    const Case cases[] = {{0, 1, false, false, ">1 / 1<"}, {1, 2, true, false, ">2 / 2<"}, {0, 2, false, true, ">1 / 2<"}};
    for (const Case& c : cases) {
        const std::string pager = npcShopPagerRml(c.page, c.shown);
        EXPECT_EQ(pager.find(R"(data-id="prev")") != std::string::npos, c.prev) << pager;
        EXPECT_EQ(pager.find(R"(data-id="next")") != std::string::npos, c.next) << pager;
        EXPECT_NE(pager.find(c.prev ? "npcshop-subir-on" : "npcshop-subir-off"), std::string::npos) << pager;
        EXPECT_NE(pager.find(c.next ? "npcshop-descer-on" : "npcshop-descer-off"), std::string::npos) << pager;
        EXPECT_NE(pager.find(c.text), std::string::npos) << pager;
        EXPECT_NE(pager.find(R"(data-act="reload")"), std::string::npos) << pager;
    }
}

class NpcShopTest : public NpcGameTest {
protected:
    NpcShopState& shop() { return game->marketState->npcShop; }
    MarketState& market() { return *game->marketState; }
    Rml::ElementDocument* window() { return shop().npcShopWindow; }
    void shopDocument(int id, const json& slots) {
        game->handleEvent({"qz:shop", {{"shop", {{"shopId", id}, {"slots", slots}}}}});
    }
    static json slots(int n) {
        json out = json::array();
        for (int i = 0; i < n; ++i) out.push_back({{"id", 70 + i}, {"itemId", 20000 + i}, {"name", "Item " + std::to_string(i)}, {"gold", 5}});
        return out;
    }
    std::string rml(const char* id) {
        Rml::Element* e = window()->GetElementById(id);
        return e ? e->GetInnerRML() : "<missing>";
    }
};

TEST_F(NpcShopTest, ServerEventOpensTheShopNamedAfterTheLastNpc) {
    pushNpc(501, "Ferreiro Bruno", 600, 400, 1);
    game->walkToNpc(game->world->sceneNpcs.at(501), false);  // near: opens at once
    game->handleEvent({"onShop", json::array({3001})});
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(market().npcShopMode);
    EXPECT_EQ(market().npcShopId, 3001);
    EXPECT_EQ(shop().npcShopTitle, "Ferreiro Bruno");
    EXPECT_TRUE(game->inventoryState->bagOpen);
    EXPECT_TRUE(shop().npcShopOpenedBag);
    stepUndrawn();
    EXPECT_TRUE(ui.isDocumentVisible(window()));
    EXPECT_EQ(rml("title"), "Ferreiro Bruno");
    EXPECT_EQ(rml("grid").find("Loja vazia."), std::string::npos);  // still awaited

    shopDocument(3002, slots(3));  // another shop's late document
    EXPECT_TRUE(market().catalogue.marketEntries.empty());
    EXPECT_TRUE(market().catalogue.npcShopDoc.is_null());
    shopDocument(3001, json::array());
    stepUndrawn();
    EXPECT_NE(rml("grid").find(">Loja vazia.<"), std::string::npos);
    game->npcShopAction("close", "");
    stepUndrawn();
    EXPECT_FALSE(market().npcShopMode);
    EXPECT_FALSE(ui.isDocumentVisible(window()));
    EXPECT_FALSE(game->inventoryState->bagOpen);  // the shop opened it
    EXPECT_FALSE(shop().npcShopOpenedBag);
}

// With the bag already open, the shop leaves it open when it closes.
TEST_F(NpcShopTest, BagThePlayerOpenedStaysOpen) {
    game->openBag();
    game->openNpcShop(3001, "Loja");
    EXPECT_FALSE(shop().npcShopOpenedBag);
    stepUndrawn();
    game->npcShopAction("close", "");
    stepUndrawn();
    EXPECT_TRUE(game->inventoryState->bagOpen);
}

TEST_F(NpcShopTest, ShopDocumentFillsThePagesOfTheOpenShop) {
    game->openNpcShop(3001, "Loja");
    shopDocument(3001, slots(13));
    // The catalogue's building rules belong to the market; without them no
    // entry is built and there is nothing to page through.
    ASSERT_EQ(market().catalogue.marketEntries.size(), 13u);
    stepUndrawn();
    EXPECT_NE(rml("grid").find("Item 11"), std::string::npos);
    EXPECT_EQ(rml("grid").find("Item 12"), std::string::npos);
    EXPECT_NE(rml("dyn").find(">1 / 2<"), std::string::npos);

    game->npcShopAction("page", "next");
    stepUndrawn();
    EXPECT_NE(rml("grid").find("Item 12"), std::string::npos);
    EXPECT_NE(rml("dyn").find(">2 / 2<"), std::string::npos);
    EXPECT_NE(rml("dyn").find("npcshop-descer-off"), std::string::npos);

    // A second shop replaces id, title and list; the first one's late document is ignored.
    game->openNpcShop(3002, "Outra");
    shopDocument(3001, slots(5));
    EXPECT_TRUE(market().catalogue.marketEntries.empty());
    stepUndrawn();
    EXPECT_EQ(rml("title"), "Outra");
}

// However the shop ends, the market gets its own catalogue back: the NPC
// shop's slots are neither listed nor bought through the next market.
TEST_F(NpcShopTest, EndingTheShopGivesTheMarketItsOwnCatalogue) {
    struct Case {
        const char* name;
        void (*end)(Game&);
    };
    const Case cases[] = {
        {"leaving the map", [](Game& g) { g.setScreenState(kScreenCharacters); }},
        {"closing every window", [](Game& g) { closeAllWindows(g, false); }},
        {"a battle closing the windows", [](Game& g) { closeAllWindows(g, true); }},
    };
    json global = json::array();
    for (int i = 0; i < 2; ++i) global.push_back({{"id", 900 + i}, {"itemId", 30000 + i}, {"name", "Global " + std::to_string(i)}, {"gold", 7}});
    shopDocument(0, global);
    ASSERT_EQ(market().catalogue.marketEntries.size(), 2u);
    for (const Case& c : cases) {
        enterMap(1001, 500, 400);
        game->openNpcShop(3001, "Loja");
        shopDocument(3001, slots(5));
        stepUndrawn();
        ASSERT_EQ(market().catalogue.marketEntries.size(), 5u) << c.name;
        c.end(*game);
        stepUndrawn();
        EXPECT_FALSE(market().npcShopMode) << c.name;
        const std::vector<MarketEntry>& list = market().catalogue.marketEntries;
        ASSERT_EQ(list.size(), 2u) << c.name;
        EXPECT_EQ(list[1].name, "Global 1") << c.name;
        EXPECT_EQ(list[1].shopSlotId, 901) << c.name;
    }
}

TEST_F(NpcShopTest, MalformedEventsEndOnlyTheirHandling) {
    for (const json& bad : {json(nullptr), json::array(), json::array({"3001"}), json::array({nullptr}), json("x")}) {
        game->handleEvent({"onShop", bad});
        game->handleEvent({"onOpenShop", bad});
        game->handleEvent({"npcFuncInit", bad});
        EXPECT_FALSE(market().npcShopMode) << bad.dump();
        EXPECT_FALSE(quests().npcOpen) << bad.dump();
    }
    for (const json& bad : {json(nullptr), json::object(), json{{"shop", 5}}, json{{"shop", json::array()}}})
        game->handleEvent({"qz:shop", bad});
    EXPECT_TRUE(market().catalogue.marketEntries.empty());
    game->openNpcShop(0, "x");
    game->openNpcShop(-3, "x");
    EXPECT_FALSE(market().npcShopMode);
}

TEST_F(NpcShopTest, QuantityFieldKeepsOnlyPositiveNumbers) {
    game->openNpcShop(3001, "");
    EXPECT_EQ(shop().npcShopTitle, "loja global");
    struct Case {
        const char* typed;
        int qty;
    };
    const Case cases[] = {{"5", 5}, {"0", 5}, {"-2", 5}, {"abc", 5}, {"12x", 12}, {"1234567", 99999}};
    Rml::Element* qty = window()->GetElementById("qty");
    ASSERT_NE(qty, nullptr);
    for (const Case& c : cases) {
        Rml::Dictionary params;
        params["value"] = std::string(c.typed);
        qty->DispatchEvent("change", params);
        EXPECT_EQ(shop().npcShopQty, c.qty) << c.typed;
    }
    game->npcShopAction("close", "");
    game->openNpcShop(3001, "Loja");
    EXPECT_EQ(qty->GetAttribute("value"), "99999");
}

// A press in the item list that moves more than 6 dp is a drag: the click
// that ends it neither selects nor buys; the next press clears it.
TEST_F(NpcShopTest, DragCancelsTheClickThatEndsIt) {
    game->openNpcShop(3001, "Loja");
    stepUndrawn();
    const float r = ui.dpRatio();
    const float W = static_cast<float>(renderer.windowWidth) / r, H = static_cast<float>(renderer.windowHeight) / r;
    const float s = game->npcShopScale();  // the scale the window is drawn at
    const WindowOffset drag = windowDragOffset(window());
    // Window pixels of a point of the panel's design space.
    auto px = [&](float lx) { return ((lx - 224.4f) * s + W * 0.5f + drag.x) * r; };
    auto py = [&](float ly) { return ((ly - 121.1f) * s + H * 0.5f + drag.y) * r; };
    struct Case {
        const char* name;
        float pressX, pressY, moveDp;
        bool armed, dragging;
    };
    const Case cases[] = {
        // The slop is 6 dp of the panel; a move that lands on it exactly
        // goes through window pixels and back, so the cases stand either side.
        {"short move in the list is a click", 100, 100, 5.9f, true, false},
        {"move just past the slop is a drag", 100, 100, 6.1f, true, true},
        {"long move in the list is a drag", 100, 100, 10, true, true},
        {"press outside the list", 100, 200, 30, false, false},
    };
    for (const Case& c : cases) {
        game->npcShopPointer(0, px(c.pressX), py(c.pressY));
        EXPECT_EQ(shop().npcShopDragArmed, c.armed) << c.name;
        game->npcShopPointer(1, px(c.pressX), py(c.pressY + c.moveDp));
        game->npcShopPointer(2, px(c.pressX), py(c.pressY + c.moveDp));
        EXPECT_EQ(shop().npcShopDragging, c.dragging) << c.name;
        EXPECT_FALSE(shop().npcShopDragArmed) << c.name;
        EXPECT_FLOAT_EQ(shop().npcShopScroll, 0.0f) << c.name;  // a page always fits
        const int before = market().shopSelected;
        game->npcShopAction("card", "0");
        EXPECT_EQ(market().shopSelected != before, !c.dragging) << c.name;
        game->npcShopAction("tip-close", "");
    }
}


// The shop's drags as the player's mouse makes them, queued and routed by
// the shell, at the client's window sizes: a press on a card that moves
// past the slop before its release is a drag, whose release is no click on
// the card; an item of the bag dragged onto the shop asks whether to sell it.
class NpcShopShellDragTest : public NpcShopTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    SDL_FPoint centre(Rml::Element* e) {
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
};

TEST_P(NpcShopShellDragTest, ADragOnACardIsNoClickAndABagItemDroppedOnTheShopAsksToSell) {
    ASSERT_TRUE(passLoadingScreen());
    game->handleEvent({"qz:inventory", {{"inventory", {{"items", {{{"instanceId", 7001}, {"templateId", 21001},
                                                                    {"slotId", 2101}, {"name", "Erva"},
                                                                    {"stackNum", 1}}}}}}}});
    game->openNpcShop(3001, "Loja");
    shopDocument(3001, slots(3));
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_TRUE(game->inventoryState->bagOpen);
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    Rml::Element* card = window()->QuerySelector("[data-act=\"card\"][data-id=\"0\"]");
    ASSERT_NE(card, nullptr);
    const SDL_FPoint at = centre(card);
    // 10 dp of the shop down, still on the card.
    const float dp = game->npcShopScale() * ui.dpRatio();
    // The card under the pointer shows its tip; the release that ends the
    // drag must not take it away, as a click on the card does.
    mouse.drag(at, {at.x, at.y + 10.0f * dp});
    EXPECT_TRUE(shop().npcShopDragging);
    EXPECT_EQ(market().shopSelected, 0) << "the drag's release acted as a click";
    mouse.click({at.x, at.y + 10.0f * dp});
    EXPECT_EQ(market().shopSelected, -1) << "a click closes the tip";
    game->npcShopAction("tip-close", "");
    frame();

    // The herb from the bag's first cell onto the shop's window.
    const float d = std::max(ui.dpRatio(), 0.5f), s = game->bagScale();
    float ox = 0.0f, oy = 0.0f;
    game->bagWindowOrigin(ox, oy);
    const SDL_FPoint herb{(ox + (kBagGridLeft + 25.0f) * s) * d, (oy + (kBagGridTop + 25.0f) * s) * d};
    mouse.drag(herb, centre(window()->QuerySelector("[data-act=\"card\"][data-id=\"1\"]")));
    EXPECT_EQ(game->inventoryState->bagDialog, kBagDialogSell);
    EXPECT_EQ(game->inventoryState->bagDialogItem, 7001);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NpcShopShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test
