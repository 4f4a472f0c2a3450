// The catalogue, the market's lists and the buy dialog driven through the
// game's own event path: shop documents, call results, the inventory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "hud/settings/Settings.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "support/ModalClicks.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives a whole game through handleEvent, as the service's messages would, then looks straight
// into its market state. The helpers build the few events these tests need.
class MarketFlowTest : public GameTest {
protected:
    // The base fixture must be set up before makeGame, and each helper below dereferences the game
    // it makes.
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // Shop 0 matches no shop-number rule, so a slot's category comes from its own fields unless a
    // test passes another shop.
    void shopDoc(const json& slots, int shopId = 0) {
        game->handleEvent({"qz:shop", json{{"ok", true}, {"shop", {{"shopId", shopId}, {"slots", slots}}}}});
    }
    // The outer "ok" says that the call itself was answered; the service's verdict is in "result".
    // A result of false is therefore a refusal, not a failed call.
    void rpcResult(const std::string& method, const json& result) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", true}, {"result", result}}});
    }
    // The text is kept as the last thing said and is read as the reason when a call's result
    // arrives, so a test must say it before rpcResult.
    void say(const std::string& text) { game->handleEvent({"onSystemSay", json::array({text})}); }
    // Sends an empty bag, as the purchases here depend on the currencies alone.
    void wallet(const json& currencies) {
        game->handleEvent({"qz:inventory", json{{"inventory", {{"items", json::array()}, {"currencies", currencies}}}}});
    }
    // Opens the buy dialog of a 100 gold-paper tonic (slot 55) and confirms it.
    void confirmTonic(double goldPaper) {
        // The order matters: the slot must be listed before index 0 can be bought, and the balance
        // known before the confirmation weighs it against the price of 100. With 1000 the purchase
        // is sent; with 50 the dialog stays open.
        shopDoc(json::array({{{"id", 55}, {"name", "Tônico"}, {"goldBind", 100}}}));
        wallet({{"goldBind", goldPaper}});
        game->openMarket();
        game->marketBuySlot(0);
        game->marketBuyAction("go", "");
    }
    // This is the live list, so a reference taken into it must not be used after another document
    // has been handled.
    const std::vector<MarketEntry>& entries() const { return game->marketState->catalogue.marketEntries; }
    MarketState& market() { return *game->marketState; }
    // The toast's text as drawn now: every run a player can read in its
    // document, spaces as one.
    std::string toastOnScreen() {
        // The HUD's state must reach the document and the document be updated before its text is
        // read, or the runs would be those of an earlier toast.
        game->refreshHud();
        ui.update();
        std::string text;
        // A wrapped toast comes as several runs, so a space is put between them to rebuild the
        // sentence.
        for (const ReadText& run : readableTexts(game->hud->toastDoc)) text += run.text + " ";
        std::string out;
        // A space is dropped at the start or after another space, and the loop below trims the
        // end: " a  b " becomes "a b".
        for (char c : text)
            if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
};

TEST_F(MarketFlowTest, SlotsAndOffersFollowTheirReadingRules) {
    // Covers loose input: a number sent as text, a colour past either end of 0 to 8, an entry with
    // no name, and a bundle where quantity 0 counts as 1 and a member with item 0 is left out. The
    // bare text is no slot, so two slots and two offers make the four entries.
    shopDoc(json::parse(R"([
        {"itemId": 7, "id": 0, "shopSlotId": 41, "sellType": "2", "color": 12, "gold": 10,
         "bundle": [{"itemId": 3, "qty": 0, "name": "Erva"}, {"itemId": 0, "name": "Nada"}, {"itemId": 9, "qty": 2}]},
        {"id": 50, "shopSlotId": 99, "name": "Espada", "sellType": true, "color": -1, "managerAdded": 1},
        "texto solto"])"));
    // "b" is written before "a" on purpose: the JSON object keeps its keys sorted, so "a" comes
    // first in the list. The slotData of "a" is no object, and its fields are read from the offer
    // itself.
    rpcResult("getLimitShopConfig", json::parse(R"({
        "b": {"slotData": {"id": 9001, "point": 30, "type": 19}, "extra": 5},
        "a": {"shopSlotId": 9002, "itemName": "Coroa", "gold": 300, "slotData": "x"}})"));
    ASSERT_EQ(entries().size(), 4u);
    const MarketEntry& s0 = entries()[0];
    EXPECT_EQ(s0.source, 0);
    EXPECT_EQ(s0.name, "Item 7");
    EXPECT_EQ(s0.shopSlotId, 41);
    EXPECT_EQ(s0.sellType, 2);
    EXPECT_EQ(s0.color, 8);
    EXPECT_EQ(s0.bundleText, "1x Erva, 2x Item 9");
    EXPECT_EQ(s0.bundleCount, 2);
    const MarketEntry& s1 = entries()[1];
    EXPECT_EQ(s1.shopSlotId, 50);  // a non-zero "id" wins
    EXPECT_EQ(s1.sellType, 1);
    EXPECT_EQ(s1.color, 0);
    // managerAdded marks the entry hot but does not feature it.
    EXPECT_TRUE(s1.hot);
    EXPECT_FALSE(s1.featured);
    // Offers after the slots, in key order.
    const MarketEntry& a = entries()[2];
    EXPECT_EQ(a.source, 1);
    EXPECT_EQ(a.name, "Coroa");
    EXPECT_EQ(a.shopSlotId, 9002);
    EXPECT_EQ(a.sellType, 3);
    const MarketEntry& b = entries()[3];
    EXPECT_EQ(b.name, "Item limitado");
    // The offer gives just a point price, which fills goldBind as well. As point outranks goldBind
    // in the currency rules, it is still priced in Bônus.
    EXPECT_EQ(b.goldBind, 30.0);
    EXPECT_EQ(b.point, 30.0);
    EXPECT_EQ(marketCurrency(b).name, "Bônus");
    // Award type 19 decides here, as the fallback name holds no category word.
    EXPECT_EQ(b.category, "fashion");
    EXPECT_EQ(b.raw.value("extra", 0), 5);  // the offer's plain members join the slot data
    EXPECT_EQ(b.raw.value("id", 0), 9001);
}

TEST_F(MarketFlowTest, MalformedDocumentsEndOnlyTheirOwnHandling) {
    LogCapture log;
    shopDoc(json::array({{{"id", 1}, {"name", "Um"}}}));
    ASSERT_EQ(entries().size(), 1u);
    // Three malformed shapes in a row: a document that is a bare text, a shop that is a number and
    // offers sent as an array. Each is logged and dropped, and the slot listed before them stays.
    game->handleEvent({"qz:shop", json("lixo")});
    game->handleEvent({"qz:shop", json{{"shop", 5}}});
    rpcResult("getLimitShopConfig", json::array({1, 2}));
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_TRUE(log.contains("[loja] documento de loja invalido"));
    EXPECT_TRUE(log.contains("[loja] ofertas limitadas: resposta invalida"));
    // A document whose "slots" is no array lists no slots; the offers still follow.
    game->handleEvent({"qz:shop", json{{"shop", {{"shopId", 0}, {"slots", {{"id", 1}}}}}}});
    EXPECT_TRUE(entries().empty());
    // The array sent earlier was rejected, so no configuration was held yet and this one is taken.
    rpcResult("getLimitShopConfig", json{{"k", {{"shopSlotId", 5}}}});
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].source, 1);
    // A later configuration is ignored while one is held.
    rpcResult("getLimitShopConfig", json{{"k", {{"shopSlotId", 6}}}, {"l", {{"shopSlotId", 7}}}});
    EXPECT_EQ(entries().size(), 1u);
    // A refusal keeps the catalogue and shows the service's text as the notice.
    say("Loja fechada.");
    // The text said just before becomes the notice, and the offer already listed is not removed.
    rpcResult("getLimitShopConfig", false);
    EXPECT_EQ(market().marketNotice, "Loja fechada.");
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(MarketFlowTest, ListsOfTheTabs) {
    // The expected lists below hold positions in this array, from 0, not slot ids.
    shopDoc(json::parse(R"([
        {"id": 1, "name": "Poção Mágica", "highlight": 1},
        {"id": 2, "name": "Gema", "sellType": 2, "sourceShopId": 36},
        {"id": 3, "name": "Oculto", "sellType": 5, "highlight": 1},
        {"id": 4, "name": "Novo", "sellType": 4, "leftNum": 2},
        {"id": 5, "name": "Pacote", "bundle": [{"itemId": 8, "name": "Erva"}]},
        {"id": 6, "name": "Pacote promo", "placement": "promo", "bundle": [{"itemId": 8}]}])"));
    using V = std::vector<int>;
    // Entry 2 is highlighted but has sellType 5, which keeps it out of every list here. Entry 4 is
    // featured for being a bundle, while entry 5, also a bundle, is placed in promo and so leaves
    // this tab.
    EXPECT_EQ(game->marketList("destaque"), (V{0, 4}));
    // Bundles are left out of "all", which is why 4 and 5 are missing.
    EXPECT_EQ(game->marketList("all"), (V{0, 1, 3}));
    // Two ways lead into promo: sellType 2 for entry 1 and the placement for entry 5.
    EXPECT_EQ(game->marketList("promo"), (V{1, 5}));
    EXPECT_EQ(game->marketList("new"), (V{3}));
    EXPECT_EQ(game->marketList("limit"), (V{3}));
    EXPECT_EQ(game->marketList("gem"), (V{1}));
    // With nothing typed the search lists nothing, rather than everything.
    EXPECT_EQ(game->marketList("search"), V{});
    // What the player types in the search field: accents folded, bundle contents read.
    game->openMarket();
    ASSERT_NE(market().marketDoc, nullptr);
    Rml::Element* q = market().marketDoc->GetElementById("q");
    ASSERT_NE(q, nullptr);
    // Sends the event that typing would cause, so the field's own listener stores the query. The
    // query then narrows the other tabs too, not just the search.
    q->DispatchEvent("change", {{"value", "POCAO"}});
    EXPECT_EQ(game->marketList("search"), (V{0}));
    EXPECT_EQ(game->marketList("all"), (V{0}));
    // Matches entry 4 by the name of what it contains. Entry 5 holds the same item 8 but its
    // bundle gives no name, so it is not found.
    q->DispatchEvent("change", {{"value", "erva"}});
    EXPECT_EQ(game->marketList("search"), (V{4}));
    EXPECT_EQ(game->marketList("destaque"), (V{4}));
}

// One run of the dialog: what the slot and the wallet hold, the acts performed in order as pairs
// of act and id, and the quantity left at the end.
struct PadCase {
    const char* name;
    // 0 means that no stock is sent.
    double stock;
    double balance;  // gold paper
    std::vector<std::pair<const char*, const char*>> acts;
    int qty;
};

class BuyDialogPadTest : public MarketFlowTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(BuyDialogPadTest, QuantityAfterTheActs) {
    const PadCase& c = GetParam();
    json slot = {{"id", 77}, {"name", "Tônico"}, {"goldBind", 100}};
    // The field is left out when there is no limit, so that the dialog sees an entry without stock
    // figures instead of one with 0 left.
    if (c.stock > 0) slot["leftNum"] = c.stock;
    shopDoc(json::array({slot}));
    // The same balance is given in gold and in gold paper.
    wallet({{"goldBind", c.balance}, {"gold", c.balance}});
    game->openMarket();
    game->marketBuySlot(0);
    ASSERT_NE(market().buyDoc, nullptr);
    // The acts take the same entry point as the dialog's buttons, and the quantity is read from
    // the state, before any confirmation corrects it.
    for (const auto& [act, id] : c.acts) game->marketBuyAction(act, id);
    EXPECT_EQ(market().buyQty, c.qty);
}

// The tonic costs 100, so a balance of 250 allows 2 and 150 allows 1; 50 allows none, yet max
// still gives 1. Four presses of q+ from 1 would reach 5, but a stock of 3 holds them. In
// freshPadReplaces the quantity is 3 when the pad opens, and the first key replaces it: 5, then
// 51, not 351. Clearing may show 0, which the confirmation turns into 1.
INSTANTIATE_TEST_SUITE_P(
    Pad, BuyDialogPadTest,
    ::testing::Values(
        PadCase{"typed", 0, 1e6, {{"q-num", ""}, {"k", "1"}, {"k", "2"}, {"k", "3"}}, 123},
        PadCase{"back", 0, 1e6, {{"q-num", ""}, {"k", "1"}, {"k", "2"}, {"k", "3"}, {"k-back", ""}}, 12},
        PadCase{"clearShowsZero", 0, 1e6, {{"q-num", ""}, {"k", "4"}, {"k-clear", ""}}, 0},
        PadCase{"freshPadReplaces", 0, 1e6, {{"q+", ""}, {"q+", ""}, {"q-num", ""}, {"k", "5"}, {"k", "1"}}, 51},
        PadCase{"stockCaps", 3, 1e6, {{"q+", ""}, {"q+", ""}, {"q+", ""}, {"q+", ""}}, 3},
        PadCase{"stockCapsMax", 3, 1e6, {{"max", ""}}, 3},
        PadCase{"maxOfBalance", 0, 250, {{"max", ""}}, 2},
        PadCase{"maxOfSmallBalance", 0, 150, {{"max", ""}}, 1},
        PadCase{"maxWhenShort", 0, 50, {{"max", ""}}, 1},
        PadCase{"notANumber", 0, 1e6, {{"q-num", ""}, {"k", "x"}}, 1},
        PadCase{"minusStopsAtOne", 0, 1e6, {{"q-", ""}, {"q-", ""}}, 1}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST_F(MarketFlowTest, ConfirmingSendsThePurchaseAndItsResultIsHandledOnce) {
    LogCapture log;
    shopDoc(json::array({{{"id", 55}, {"name", "Tônico"}, {"goldBind", 100}}}));
    wallet({{"goldBind", 1000}});
    game->openMarket();
    game->marketBuySlot(0);
    // With a gold-paper price the dialog starts in the matching pay mode, which gives the "paper"
    // values in the call logged below.
    EXPECT_EQ(market().buyPayMode, "gold-paper");
    for (const char* act : {"q-num", "k-clear"}) game->marketBuyAction(act, "");
    game->marketBuyAction("go", "");  // 0 on the pad buys 1
    EXPECT_TRUE(market().buyPending);
    // The whole call is compared as text. This is stable because the JSON object writes its keys
    // sorted.
    EXPECT_TRUE(log.contains(R"([loja] compra enviada: buySystemItemClient {"bagCurrency":{"gold":"paper","silver":"paper"},"buyNum":1,"shopSlotId":55})"))
        << log.all();
    game->marketBuySlot(0);  // no second purchase while one waits
    // The document still exists after the purchase is sent; it is hidden, not destroyed, so
    // visibility is what tells the two states apart.
    EXPECT_FALSE(ui.isDocumentVisible(market().buyDoc));

    say("Voce comprou 1x Tonico.");
    rpcResult("buySystemItemClient", json{{"ok", true}});
    EXPECT_FALSE(market().buyPending);
    EXPECT_TRUE(log.contains("[loja] compra concluida: buySystemItemClient"));
    // Success uses up the text said with it, so a later refusal cannot show it as its reason.
    EXPECT_EQ(game->characterState->lastSayText, "");
    // A repeated answer finds nothing pending and leaves the notice text alone.
    say("outra");
    // A refusal is sent as the repeat because, if it were handled, it would take "outra" as its
    // reason and the checks below would notice.
    rpcResult("buySystemItemClient", false);
    EXPECT_EQ(game->characterState->lastSayText, "outra");
    EXPECT_FALSE(game->isModalOpen());
}

// The player reads the service's reason, or, when the service gave none,
// that the balance does not cover the purchase: a toast over the map, no
// dialog to close.
TEST_F(MarketFlowTest, ARefusalShowsTheServicesReason) {
    // Toasts show over the map, with the HUD.
    game->handleEvent({"qz:entered",
                       {{"characterId", "101"},
                        {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                        {"state", {{"posX", 500}, {"posY", 400}}},
                        {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 3000}, {"height", 2000}}}}});
    ASSERT_EQ(game->screenState, kScreenMap);
    // The first round expects the service's words unchanged, the second the general text used when
    // nothing was said. Running both in one game also shows that the first reason is not reused in
    // the second round.
    for (const auto& [reason, shown] :
         {std::pair<std::string, std::string>{"Papel de Ouro insuficiente: faltam 5.", "Papel de Ouro insuficiente: faltam 5."},
          std::pair<std::string, std::string>{"", "Saldo insuficiente para esta compra."}}) {
        SCOPED_TRACE(shown);
        LogCapture log;
        confirmTonic(1000);
        // Without a pending purchase the refusal would be ignored and the toast checks would fail
        // for the wrong reason. The second round gets here because the first refusal released the
        // pending state.
        ASSERT_TRUE(market().buyPending);
        if (!reason.empty()) say(reason);
        rpcResult("buySystemItemClient", false);
        EXPECT_FALSE(market().buyPending);
        EXPECT_FALSE(game->isModalOpen()) << modalMessage(*game);
        EXPECT_EQ(toastOnScreen(), shown);
        EXPECT_TRUE(log.contains("[loja] compra recusada: " + shown)) << log.all();
    }
}

TEST_F(MarketFlowTest, TheServicesPasswordDemandAsksForIt) {
    LogCapture log;
    confirmTonic(1000);
    ASSERT_TRUE(market().buyPending);
    // The result is an object, not false, but it asks for a password. It must count neither as a
    // refusal nor as a completed purchase: the pending state ends and a modal opens to ask.
    rpcResult("buySystemItemClient", json{{"needSecurityPassword", true}, {"message", "Digite a senha."}});
    EXPECT_FALSE(market().buyPending);
    EXPECT_EQ(market().buyPassStage, 2);
    EXPECT_TRUE(game->isModalOpen());
    EXPECT_FALSE(market().securityPasswordOk);
    EXPECT_FALSE(log.contains("[loja] compra concluida"));
}

TEST_F(MarketFlowTest, ZoomOfThePanel) {
    game->openMarket();
    Rml::ElementDocument* doc = market().marketDoc;
    ASSERT_NE(doc, nullptr);
    Rml::Element* win = doc->GetElementById("win");
    // applyWinZoom keeps the last scale it applied in this variable, owned by the caller, and
    // compares the next one with it.
    float last = 0.0f;
    // A width of 400 less 24 of margins gives 376 / 448.8, which is 0.838 to three places.
    applyWinZoom(doc, shopPanelScale(400, 720), last);
    EXPECT_EQ(win->GetAttribute("data-zoom", std::string()), "0.838");
    EXPECT_TRUE(win->IsPropertyUnchanged("transform", "scale(0.838)"));
    applyWinZoom(doc, 1.0f, last);
    EXPECT_EQ(win->GetAttribute("data-zoom", std::string()), "1.000");
    // At a scale of 1 the transform is removed, not written as scale(1.000).
    EXPECT_TRUE(win->IsPropertyUnchanged("transform", "none"));
    applyWinZoom(doc, 1.0005f, last);  // below the step: nothing moves
    // The remembered scale stays at 1.0 and does not take 1.0005, so small changes still add up
    // until they pass the step.
    EXPECT_FLOAT_EQ(last, 1.0f);
}

// Closing every window (the back key, the HUD's close-all, a battle that
// starts) closes the buy dialog with the market: left over the map, its
// veil would take every click.
TEST_F(MarketFlowTest, ClosingEveryWindowClosesTheBuyDialog) {
    shopDoc(json::array({{{"id", 55}, {"name", "Tônico"}, {"goldBind", 100}}}));
    wallet({{"goldBind", 1000}});
    game->openMarket();
    game->marketBuySlot(0);
    ASSERT_NE(market().buyDoc, nullptr);
    // Visibility is required first; otherwise the check after closing would pass for a dialog that
    // never opened.
    ASSERT_TRUE(ui.isDocumentVisible(market().buyDoc));
    closeAllWindows(*game, false);
    EXPECT_FALSE(market().marketOpen);
    EXPECT_FALSE(ui.isDocumentVisible(market().buyDoc));
}

TEST_F(MarketFlowTest, AShortBalanceCannotConfirm) {
    // 50 does not cover the price of 100, so the confirmation sends nothing and leaves the dialog
    // open with the reason in it.
    confirmTonic(50);
    EXPECT_FALSE(market().buyPending);
    EXPECT_TRUE(ui.isDocumentVisible(market().buyDoc));
    EXPECT_NE(market().buyDoc->GetElementById("in")->GetInnerRML().find("Saldo insuficiente"), std::string::npos);
}

// "Saldo insuficiente" stays on its button, and both buttons inside the
// dialog: each label on one line within its button, clear of its rim (3 px
// a side, where its rounded corners and border are), each button within
// the box.
TEST_F(MarketFlowTest, TheShortBalanceLabelFitsItsButtonBesideCancel) {
    confirmTonic(50);
    ASSERT_TRUE(ui.isDocumentVisible(market().buyDoc));
    Rml::Element* box = market().buyDoc->GetElementById("in");
    ASSERT_NE(box, nullptr);
    // Edges are taken in absolute positions, so the box, its buttons and the text runs can be
    // compared directly. The half pixel allowed later absorbs rounding in the layout.
    const float boxLeft = box->GetAbsoluteOffset().x, boxRight = boxLeft + box->GetOffsetWidth();
    for (const char* selector : {".acts button.cancel", ".acts button.confirm"}) {
        Rml::Element* button = market().buyDoc->QuerySelector(selector);
        ASSERT_NE(button, nullptr) << selector;
        const float left = button->GetAbsoluteOffset().x, width = button->GetOffsetWidth();
        const float top = button->GetAbsoluteOffset().y, height = button->GetOffsetHeight();
        EXPECT_GE(left, boxLeft - 0.5f) << selector;
        EXPECT_LE(left + width, boxRight + 0.5f) << selector << " past the dialog's edge";
        ASSERT_GT(button->GetNumChildren(), 0) << selector;
        Rml::Element* label = button->GetChild(0);
        // The label's runs are read next, so the first child has to be a text node and not a
        // wrapper element.
        ASSERT_TRUE(label->isText()) << selector;
        // A run is one laid-out piece of the text; a broken label has more than one, and all are
        // checked.
        for (const auto& run : label->box().runs) {
            const float from = label->GetAbsoluteOffset().x + run.position.x;
            EXPECT_GE(from, left + 3.0f) << selector << ": \"" << run.text << "\"";
            EXPECT_LE(from + run.width, left + width - 3.0f) << selector << ": \"" << run.text << "\" runs out of its button";
            // On one line: a label broken in two hangs its second line below the button.
            const float baseline = label->GetAbsoluteOffset().y + run.position.y, size = label->computed().fontSize;
            // The run's y is its baseline, and the letters are taken to reach 0.8 of the font size
            // above it and 0.2 below. With a size of 10 and a baseline at 20, the text spans 12 to
            // 22.
            EXPECT_GE(baseline - 0.8f * size, top) << selector << ": \"" << run.text << "\" above its button";
            EXPECT_LE(baseline + 0.2f * size, top + height) << selector << ": \"" << run.text << "\" below its button";
        }
    }
}

TEST_F(MarketFlowTest, AnEntryWithoutSlotCannotBeBought) {
    // The slot has neither an id nor a shopSlotId, so it is listed but there is nothing a purchase
    // could name.
    shopDoc(json::array({{{"name", "Sem slot"}}}));
    game->marketBuySlot(0);
    // Positions past the end and below zero must be turned away before the list is indexed. As
    // none of the three calls opens a dialog, its document is never created and the pointer stays
    // null.
    game->marketBuySlot(5);
    game->marketBuySlot(-1);
    EXPECT_EQ(market().buyDoc, nullptr);
}

}  // namespace
}  // namespace qz::test
