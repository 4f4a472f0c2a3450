// The members' shop: showcase cards, struck prices, sold-out offers and the
// purchase log; the purchase with its password round (the password goes out
// once and is not kept); refusals with the service's text; the catalogue's
// pages; the scheduled renewal; and the market's answer of the same method.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/VipPanels.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the members' shop as a player and the service would: it opens the panel on a signed-in
// character, feeds it replies, fires its actions, and checks the markup, toasts, dialogs and
// recorded calls. Most tests start with open() and then config(), which delivers a shop state as
// the answer to getVipShopConfig. Later steps build on the state left by earlier ones, so the
// order within a test matters. The panel reference stays in use after later replies, to read
// fields that the markup doesn't show.
class VipShopPanelTest : public PanelFixture<VipShopPanel> {
protected:
    VipShopPanelTest() : PanelFixture("vip-shop") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the map would be entered on a fixture that is not ready.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
    }
    VipShopPanel& open() {
        EXPECT_TRUE(game->openSysPanel("vip-shop"));
        view();
        return *panel();
    }
    void config(const json& state) { result("getVipShopConfig", true, state); }
    // A missing element gives a marker text instead of a null access, so the comparison fails with
    // something readable.
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Prices are given as the price asked and then the full price; only the sold state has a default.
json offer(int id, const char* name, int gold, int full, bool sold = false) {
    return {{"id", id}, {"itemName", name}, {"gold", gold}, {"priceAll", full}, {"itemColor", 4},
            {"soldOutFlag", sold}, {"iconCode", "4030200180301"}};
}

TEST_F(VipShopPanelTest, ShowcaseCardsFollowTheOffersAndTheLog) {
    VipShopPanel& p = open();
    std::string markup = dyn();
    EXPECT_EQ(count(markup, "class=\"mcard\""), 6u) << "no showcase yet: six empty cards";
    EXPECT_NE(markup.find("Nenhuma compra ainda."), std::string::npos);
    // The keys 0, 2 and 5 have gaps on purpose. The panel packs the offers into positions 0, 1 and
    // 2, so "Asa" from key 2 is reached as data-id 1. A pmLevel of 0.9 still counts as no
    // membership, as the text and the dialog further down show.
    config({{"vipShop", {{"0", offer(11, "Pedra <b>", 8800, 11000)},
                         {"2", offer(12, "Asa", 500, 500, true)},
                         {"5", offer(13, "Ovo", 100, 90)}}},
            {"shopDynamic", {{"0", {{"cName", "Lia"}, {"itemName", "Asa"}, {"itemColor", 2}}},
                             {"1", {{"cName", "Davi"}, {"itemName", "Ovo"}}},
                             {"3", {{"cName", "Nunca"}, {"itemName", "X"}}}}},
            {"pmLevel", 0.9}, {"flag", true}});
    markup = dyn();
    EXPECT_EQ(p.showcaseItems().size(), 3u);
    // The closing quote in the pattern limits the count to cards without further classes, which
    // are the empty ones: six places less three offers.
    EXPECT_EQ(count(markup, "class=\"mcard\""), 3u);
    EXPECT_NE(markup.find("data-act=\"sel\" data-id=\"1\""), std::string::npos) << "positions follow the list";
    EXPECT_EQ(markup.find("data-id=\"5\""), std::string::npos);
    EXPECT_NE(markup.find(">11.000<"), std::string::npos) << markup;
    EXPECT_NE(markup.find("/> 8.800<"), std::string::npos) << markup;
    // Only 11000 against 8800 is struck; 500 against 500 and 90 against 100 are not.
    EXPECT_EQ(count(markup, "class=\"strike\""), 1u) << "only a full price above the price is struck";
    EXPECT_NE(markup.find("class=\"mcard hit sold\""), std::string::npos);
    EXPECT_EQ(count(markup, "Vendido"), 1u);
    // The sold offer has no buy button, which leaves two for three offers.
    EXPECT_EQ(count(markup, "data-act=\"buy\""), 2u);
    EXPECT_NE(markup.find("Pedra &lt;b&gt;"), std::string::npos);
    EXPECT_EQ(count(markup, " comprou "), 2u) << "the log stops at the first missing key";
    EXPECT_NE(markup.find("Só membros do diamante compram e atualizam"), std::string::npos);
    // A sold-out offer refuses before the membership check; a non-member gets the membership dialog.
    act("sel", "1");
    act("sel", "1");
    EXPECT_EQ(toast(), "Os itens só podem ser comprados uma vez!");
    // Position 0 is not sold, so this click gets as far as the membership check.
    act("buy", "0");
    EXPECT_NE(modalMessage(*game).find("apenas aos membros do diamante"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    auto vip = game->sysPanels.find("vip");
    EXPECT_TRUE(vip != game->sysPanels.end() && vip->second->open);
}

TEST_F(VipShopPanelTest, APurchaseGoesThroughThePasswordRound) {
    VipShopPanel& p = open();
    config({{"vipShop", {{"0", offer(301, "Pedra Pura", 1688, 2000)}}}, {"pmLevel", 4}, {"flag", true}});
    act("buy", "0");
    EXPECT_NE(modalMessage(*game).find("Deseja usar 1.688 moedas de ouro para comprar Pedra Pura?"), std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    // The call names the offer by its id 301, not by its position 0 in the showcase.
    const json first = {{"shopSlotId", 301}, {"buyNum", 1}, {"bagCurrency", "normal"}};
    ASSERT_EQ(calls("buyVipShopItem"), std::vector<json>({json::array({nullptr, first})}));
    // The call itself succeeds here, yet the reply asks for the password, so it must not be taken
    // for a finished purchase.
    result("buyVipShopItem", true, {{"needSecurityPassword", true}, {"message", ""}});
    Rml::Element* input = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(input, nullptr);
    input->SetAttribute("value", "segredo1");
    ASSERT_TRUE(clickModal(*game, "go"));
    // The repeat must carry the same arguments with the password added, or another purchase would
    // be confirmed than the one shown.
    json second = first;
    second["securityPassword"] = "segredo1";
    EXPECT_EQ(calls("buyVipShopItem"), std::vector<json>({json::array({nullptr, first}), json::array({nullptr, second})}));
    EXPECT_FALSE(p.pendingArgs.dump().find("segredo1") != std::string::npos) << "the password is not kept";
    // Success: the carried state, the toast, and the bag reload.
    push("onSystemSay", json::array({"[Loja] velho"}));
    // The reply carries a whole shop state, so the offer turns sold without another config answer.
    // The service text kept just before must not replace the success toast, and it is cleared so
    // that a later refusal can't show it.
    result("buyVipShopItem", true,
           {{"flag", true}, {"vipShop", {{"0", offer(301, "Pedra Pura", 1688, 2000, true)}}}, {"pmLevel", 4}});
    EXPECT_EQ(toast(), "Compra feita! O item foi para a Bolsa.");
    EXPECT_TRUE(p.systemSay.empty());
    EXPECT_NE(dyn().find("Vendido"), std::string::npos);
}

TEST_F(VipShopPanelTest, RefusalsShowTheServiceTextOnce) {
    VipShopPanel& p = open();
    config({{"vipShop", json::object()}, {"pmLevel", 2}, {"flag", true}});
    struct Case {
        const char* method;
        const char* kept;
        bool ok;
        json result;
        const char* toast;
    };
    // The bracketed prefix is cut but the space after it stays; without a closing bracket the
    // whole text is shown. The second row has no text of its own, so its default wording also
    // proves that the first row's text was used up. Both a false result and a failed call count as
    // refusals, and a flag sent as 1 counts as true.
    const Case cases[] = {
        {"buyVipShopItem", "[Loja] Sem ouro.", true, false, " Sem ouro."},
        {"buyVipShopItem", nullptr, true, false, "Compra recusada."},
        {"buyVipShopItem", "[sem fim", false, json::object(), "[sem fim"},
        {"getVipShopCharConfig", nullptr, true, {{"flag", false}}, "Não foi possível atualizar a loja."},
        {"getVipShopCharConfig", nullptr, true, {{"flag", 1}, {"vipShop", json::object()}}, "Vitrine atualizada!"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so a toast from the previous one can't satisfy the check.
        game->hud->toastText.clear();
        if (c.kept) push("onSystemSay", json::array({c.kept}));
        result(c.method, c.ok, c.result);
        EXPECT_EQ(toast(), c.toast) << c.method << " " << c.result.dump();
    }
    // The renewal asks with its cost and sends the currency.
    act("refresh");
    EXPECT_NE(modalMessage(*game).find("Você confirma gastar 5 moedas de ouro para atualizar o Mall?"),
              std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    // The rows above only fed replies in, so this is the one call recorded.
    EXPECT_EQ(calls("getVipShopCharConfig"), std::vector<json>({json::array({nullptr, {{"bagCurrency", "normal"}}})}));
    (void)p;
}

TEST_F(VipShopPanelTest, CataloguePagesAndKeptCatalogue) {
    VipShopPanel& p = open();
    json all = json::array();
    // With 20 rows to a page, 92 offers make five pages, the last holding 92 - 80 = 12. Six steps
    // forward from page 0 must therefore stop at index 4.
    for (int i = 0; i < 92; ++i) all.push_back(offer(i, "Item", 10, 10));
    config({{"vipShop", json::object()}, {"allItems", all}, {"flag", true}});
    act("tab", "1");
    for (int i = 0; i < 6; ++i) act("next");
    std::string markup = dyn();
    EXPECT_EQ(p.page, 4);
    EXPECT_EQ(count(markup, "class=\"mrow hit\""), 12u);
    EXPECT_NE(markup.find(">5/5<"), std::string::npos);
    EXPECT_NE(markup.find("class=\"btn off\" style=\"left:332.00dp;"), std::string::npos) << "no next on the last page";
    // A state without a catalogue keeps it; a shorter one clamps the page.
    config({{"vipShop", json::object()}, {"flag", true}});
    EXPECT_EQ(p.data["allItems"].size(), 92u);
    // One offer makes one page, so index 4 would point past the end and has to fall back to 0.
    config({{"vipShop", json::object()}, {"allItems", json::array({offer(1, "Só", 1, 1)})}, {"flag", true}});
    EXPECT_EQ(p.page, 0);
    EXPECT_NE(dyn().find(">1/1<"), std::string::npos);
    act("prev");
    EXPECT_EQ(p.page, 0);
    act("tab", "7");
    EXPECT_EQ(dyn().find(" on\""), std::string::npos) << "an unknown tab marks neither button";
}

TEST_F(VipShopPanelTest, ScheduledRenewalAndTheMarketsAnswer) {
    VipShopPanel& p = open();
    // Counted after the first opening, so the comparison at the end shows that opening again asks
    // the service again.
    const std::size_t asked = calls("getVipShopConfig").size();
    // The market's call of the same method answers without the shop open: no toast.
    p.open = false;
    view();
    game->hud->toastText.clear();
    config({{"vipShop", json::object()}, {"flag", false}});
    EXPECT_EQ(toast(), "");
    open();
    config({{"vipShop", json::object()}, {"flag", false}, {"reflashTime", 40000}, {"serverTime", 10000}});
    EXPECT_EQ(toast(), "Atividade temporariamente não aberta!");
    // The wait comes from the two service times, (40000 - 10000) / 1000 = 30 seconds, plus 2 more,
    // and is added to the game's own clock.
    EXPECT_NEAR(p.nextRefreshAt, game->gameTime + 32.0, 1e-6);
    // Equal times leave nothing to wait for, and 0 means that no renewal is scheduled.
    config({{"vipShop", json::object()}, {"reflashTime", 5}, {"serverTime", 5}, {"flag", true}});
    EXPECT_EQ(p.nextRefreshAt, 0.0);
    // Malformed answers change nothing and say nothing.
    const json kept = p.data;
    game->hud->toastText.clear();
    // The last value is an object with a true flag but no vipShop, so the flag alone doesn't make
    // an answer valid.
    for (const json& bad : {json("x"), json(nullptr), json::array({1, 2}), json{{"flag", true}}})
        config(bad);
    EXPECT_EQ(p.data, kept);
    EXPECT_EQ(toast(), "");
    EXPECT_GE(calls("getVipShopConfig").size(), asked + 1);
    EXPECT_EQ(calls("getVipShopConfig").back(), json::array({nullptr, {{"mall", 1}}}));
}

}  // namespace
}  // namespace qz::test
