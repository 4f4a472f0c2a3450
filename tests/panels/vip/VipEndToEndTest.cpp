// The real program against the fake service's membership: the HUD's "VIP"
// button opens the panel on a player without membership (every level
// diamond unlit), "Comprar" on the season card is confirmed and goes out,
// the panel redraws with the first two levels lit, and the daily benefit
// is claimed and shown as received. "Orvel Mall" then opens the members'
// shop, where a showcase purchase asks for the security password and goes
// out again with it; the bag is fetched again after the sale. In a run of
// its own, once the card is bought, the member's "Aberto" on the gem
// exchange right opens the exchange, a stack of stones from the bag is
// traded for another stone and the bag reloads; the star exchange's
// "Aberto" converts broken Aries stars into Leo ones. In a third, the
// crystal shop sells one good for its stones and shows the new balance.
// (The three in one run took near 20 s on two cores.) Another run opens the rest from the systems window: the activity
// exchange delivers the materials its "Preencher" chose; the privilege
// cards: the monthly card is bought, its first hour of gold paper claimed,
// and offline mining armed with copper through the material and start pages
// up to the good-night screen; then one pull of the update kit's crane
// machine, and the mining choice's second page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::vip_e2e {
namespace {

using json = nlohmann::json;

class VipEndToEndTest : public EndToEndTest<>, public ::testing::WithParamInterface<const char*> {
protected:
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "vip-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    // Nothing the run logged says an exception was swallowed or a document failed to load.
    void expectCleanLog() {
        const std::string text = log();
        EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
        EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    }
    // How many times the bag was asked for (the service's game log).
    long inventoryRequests() {
        const json games = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        long n = 0;
        if (games.is_object() && games["log"].is_array())
            for (const json& e : games["log"]) n += e.value("path", "") == "/api/bootstrap/inventory" ? 1 : 0;
        return n;
    }
};

// Pixels near a colour in the screen's middle band, from its left edge to
// five sixths of its width (where the panel is: centred, or moved left off
// the HUD's side column it would cover).
long pixelsNear(const std::vector<unsigned char>& px, int w, int h, int r, int g, int b, int tolerance) {
    long n = 0;
    for (int y = h / 6; y < h * 5 / 6; ++y)
        for (int x = 0; x < w * 5 / 6; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
                ++n;
        }
    return n;
}

TEST_P(VipEndToEndTest, TheHudOpensVipACardIsBoughtAndABenefitClaimed) {
    const std::string window = GetParam();
    writeLeanSettings();
    service.setValue("iconArt", "true");
    service.control(R"({"op": "vip-stones", "stones": [[57, 3]], "stars": [[3316, 4]]})");
    // Shot N is taken before step N (counted from 0): 3 shows the panel as
    // opened, 5 after the purchase, 7 after the claim, 9 the shop, 11 the
    // password prompt, 14 the shop after the sale. The game clock runs
    // eight times as fast: every step whose picture or button comes with a
    // reply follows a wait for that panel's replies (and its pictures), not
    // a number of steps.
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", "QZ_WINDOW=" + window,
                       "QZ_OPEN_SEQ=nada,hud:VIP,wait:vip,pact:vip:buy:2,wait:vip,pact:vip:get:7,wait:vip,"
                       "pact:vip:mall,wait:vip-shop,pact:vip-shop:buy:0,wait:modal:go,mset:m-in=807092,"
                       "press:modal:go,wait:vip-shop,nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> before, bought, claimed;
    int w = 0, h = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(shot(3, before, w, h)) << log();
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), window);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("buyPm").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("buyPm"), std::vector<json>({json::array({nullptr, 2})}));
    ASSERT_TRUE(shot(5, bought, w2, h2)) << log();
    ASSERT_EQ(w2, w);
    // The service's text of the purchase, less its tag.
    EXPECT_NE(log().find("[say]  Diamante ativado!"), std::string::npos) << log();
    // Lit now: the green diamond of level 2 and the greeting in its colour;
    // before, green showed only on the season card.
    const long greenBefore = pixelsNear(before, w, h, 0x00, 0xff, 0x00, 40);
    const long greenAfter = pixelsNear(bought, w, h, 0x00, 0xff, 0x00, 40);
    EXPECT_GT(greenAfter, greenBefore * 2 + 10) << greenBefore << " -> " << greenAfter;
    // The purchase asked for the state again, and the claim went out.
    EXPECT_GE(callsOf("initPmData").size(), 2u);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("doPmOperation").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("doPmOperation"), std::vector<json>({json::array({nullptr, 7})}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say]  Benefício recebido.") != std::string::npos; }, 120))
        << log();
    // The claimed benefit's button turned red.
    ASSERT_TRUE(shot(7, claimed, w3, h3)) << log();
    EXPECT_GT(pixelsNear(claimed, w, h, 0x6b, 0x2a, 0x22, 12), pixelsNear(bought, w, h, 0x6b, 0x2a, 0x22, 12) + 30);

    // The shop: the first purchase call has no password, the second has it.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("buyVipShopItem").size() >= 2; }, 180)) << log();
    const long bagBefore = inventoryRequests();
    const json first = {{"shopSlotId", 301}, {"buyNum", 1}, {"bagCurrency", "normal"}};
    json second = first;
    second["securityPassword"] = "807092";
    EXPECT_EQ(callsOf("buyVipShopItem"), std::vector<json>({json::array({nullptr, first}), json::array({nullptr, second})}));
    EXPECT_EQ(callsOf("getVipShopConfig").front(), json::array({nullptr, {{"mall", 1}}}));
    ASSERT_TRUE(client.waitUntil(
        [&] { return log().find("[say] Compra feita! O item foi para a Bolsa.") != std::string::npos; }, 120))
        << log();
    EXPECT_TRUE(client.waitUntil([&] { return inventoryRequests() > bagBefore; }, 60)) << "the bag was not reloaded";
    std::vector<unsigned char> shop, sold;
    ASSERT_TRUE(shot(9, shop, w3, h3)) << log();
    ASSERT_TRUE(shot(14, sold, w3, h3)) << log();
    // The sold-out tag of the first card is drawn in its red.
    EXPECT_GT(pixelsNear(sold, w, h, 0x6b, 0x2a, 0x22, 14), pixelsNear(shop, w, h, 0x6b, 0x2a, 0x22, 14) + 30);

    expectCleanLog();
    keepShotsOf("vip-" + window, {3, 5, 7, 9, 11, 14});
}

TEST_P(VipEndToEndTest, AMemberTradesStonesAndStarsOnTheExchanges) {
    const std::string window = GetParam();
    writeLeanSettings();
    service.setValue("iconArt", "true");
    service.control(R"({"op": "vip-stones", "stones": [[57, 3]], "stars": [[3316, 4]]})");
    // The season card bought first, as above, makes the player a member.
    // Shot 11 shows the gem exchange after the trade, 17 the star exchange
    // after the conversion (each the step after its wait).
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", "QZ_WINDOW=" + window,
                       "QZ_OPEN_SEQ=nada,hud:VIP,wait:vip,pact:vip:buy:2,wait:vip,"
                       "pact:vip:open:18,wait:gem-exchange,pact:gem-exchange:in,"
                       "pact:gem-exchange:target:56,pact:gem-exchange:go,wait:gem-exchange,pact:vip:open:25,"
                       "wait:star-exchange,pact:star-exchange:in,pact:star-exchange:target:3320,"
                       "pact:star-exchange:go,wait:star-exchange,nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("buyPm").empty(); }, 180)) << log();
    // The gem exchange: the stack of three strength stones for intelligence ones.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("pmJewelExchage").empty(); }, 180)) << log();
    const long bagBeforeTrade = inventoryRequests();
    const json trade = callsOf("pmJewelExchage").front();
    ASSERT_TRUE(trade.is_array() && trade.size() == 4) << trade.dump();
    EXPECT_GT(trade[1].get<long long>(), 0);
    EXPECT_EQ(trade[2], 56);
    EXPECT_EQ(trade[3], false);
    EXPECT_EQ(callsOf("gemExchangeInfo").front(), json::array({nullptr}));
    ASSERT_TRUE(client.waitUntil(
        [&] { return log().find("[say] Troca feita: 3 Pedra de Inteligência - Pura") != std::string::npos; }, 120))
        << log();
    EXPECT_TRUE(client.waitUntil([&] { return inventoryRequests() > bagBeforeTrade; }, 60)) << "no bag reload";
    std::vector<unsigned char> traded;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(11, traded, w, h)) << log();
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), window);
    // The star exchange: the whole stack of four, Aries into Leo.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("pmStarExchage").empty(); }, 180)) << log();
    const json stars = callsOf("pmStarExchage").front();
    ASSERT_TRUE(stars.is_array() && stars.size() == 5) << stars.dump();
    EXPECT_EQ(stars[2], 3320);
    EXPECT_EQ(stars[3], 4);
    ASSERT_TRUE(client.waitUntil(
        [&] { return log().find("[say] Resgatou com sucesso 4, Estrela quebrada de Leo") != std::string::npos; }, 120))
        << log();
    std::vector<unsigned char> converted;
    ASSERT_TRUE(shot(17, converted, w, h)) << log();
    expectCleanLog();
    keepShotsOf("vip-exchange-" + window, {11, 17});
}

TEST_P(VipEndToEndTest, TheCrystalShopSellsAGoodForItsStones) {
    const std::string window = GetParam();
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // Shots 3 and 5: the crystal shop before and after its sale.
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", "QZ_WINDOW=" + window,
                       "QZ_OPEN_SEQ=nada,sysact:sys:crystal-shop,wait:crystal-shop,"
                       "pact:crystal-shop:buy:502,wait:crystal-shop,nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    int w = 0, h = 0, w3 = 0, h3 = 0;
    // The crystal shop: one mana potion for 45 of the 300 stones; the bag
    // reloads and the catalogue asked again shows the new balance.
    ASSERT_TRUE(client.waitUntil([&] { return log().find("CRISTAL: catálogo com 10 itens, saldo 300") != std::string::npos; }, 180)) << log();
    std::vector<unsigned char> crystal, crystalAfter;
    ASSERT_TRUE(shot(3, crystal, w, h)) << log();
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), window);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("exchangeItem").empty(); }, 180)) << log();
    const long bagBeforeCrystal = inventoryRequests();
    EXPECT_EQ(callsOf("exchangeItem"), std::vector<json>({json::array({502, 1})}));
    EXPECT_EQ(callsOf("getCrystalShopData").front(), json::array({nullptr}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Troca feita.") != std::string::npos; }, 120)) << log();
    EXPECT_TRUE(client.waitUntil([&] { return inventoryRequests() > bagBeforeCrystal; }, 60)) << "no bag reload";
    ASSERT_TRUE(client.waitUntil([&] { return log().find("CRISTAL: catálogo com 10 itens, saldo 255") != std::string::npos; }, 120)) << log();
    ASSERT_TRUE(shot(5, crystalAfter, w3, h3)) << log();
    ASSERT_EQ(w3, w);
    // Six cards with their gold "Trocar agora" buttons, before and after;
    // only the balance line changed.
    EXPECT_GT(pixelsNear(crystal, w, h, 0x8a, 0x6a, 0x2a, 6), 2000);
    EXPECT_GT(pixelsNear(crystalAfter, w, h, 0x8a, 0x6a, 0x2a, 6), 2000);
    EXPECT_NE(crystal, crystalAfter);
    expectCleanLog();
    keepShotsOf("vip-crystal-" + window, {3, 5});
}

TEST_P(VipEndToEndTest, TheActivityExchangeDeliversAndTheCranePulls) {
    const std::string window = GetParam();
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // The game clock runs eight times as fast: what a step needs from a
    // reply, it waits for.
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", "QZ_WINDOW=" + window,
                       "QZ_OPEN_SEQ=nada,sysact:sys:activity-exchange,wait:activity-exchange,"
                       "pact:activity-exchange:fill,pact:activity-exchange:confirm,wait:activity-exchange,nada,"
                       "sysact:sys:crane,wait:crane:do:crane.pull,pact:crane:do:crane.pull,wait:crane,nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    // The activity exchange: "Preencher" chooses, in list order, 2 ores and
    // 1 leather (90 of the week's 100 ativos; the rest is below a crystal's
    // 40), and "Entregar" delivers them for as much gold paper.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("activityExchange").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getActivityExchangeState").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("activityExchange"),
              std::vector<json>({json::array({json::array({{{"id", 7101}, {"qty", 2}}, {{"id", 7102}, {"qty", 1}}})})}));
    ASSERT_TRUE(client.waitUntil(
        [&] { return log().find("[say] Entrega feita: 90 Papel de Ouro.") != std::string::npos; }, 120))
        << log();
    // The crane machine: its state asked on opening, one pull sent and its
    // answer shown.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("runUpdateSystemAction").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getUpdateSystemsState").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("runUpdateSystemAction"),
              std::vector<json>({json::array({nullptr, "crane.pull", {{"times", 1}}})}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Puxou 1 vez(es): ") != std::string::npos; }, 120))
        << log();
    expectCleanLog();
}

TEST_P(VipEndToEndTest, APrivilegeCardIsBoughtItsGoldClaimedAndMiningArmed) {
    const std::string window = GetParam();
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // Twelve ores to mine: ten on the choice's first page, two on its second.
    ASSERT_EQ(json::parse(service.control(R"({"op": "tcard-materials", "count": 12})"), nullptr, false).value("ok", false),
              true);
    // Shot N is taken before step N (counted from 0): 3 and 5 the privilege
    // cards before and after the purchase, 11 the start page, 13 the
    // good-night screen, 20 and 23 the mining choice's two pages, opened
    // again. The game clock runs eight times as fast: what a step needs
    // from a reply, it waits for.
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", "QZ_WINDOW=" + window,
                       "QZ_OPEN_SEQ=nada,"
                       "sysact:sys:time-cards,wait:time-cards:buy:m,pact:time-cards:buy:m,wait:time-cards:claim,"
                       "pact:time-cards:claim,pact:time-cards:mine,wait:time-cards:pick:5002,"
                       "pact:time-cards:pick:5002,pact:time-cards:next,wait:time-cards:start,pact:time-cards:start,"
                       "wait:time-cards:goodnight,nada,pact:time-cards:goodnight,nada,sysact:sys:time-cards,"
                       "wait:time-cards:mine,pact:time-cards:mine,wait:time-cards:matpage:1,nada,"
                       "pact:time-cards:matpage:1,wait:time-cards,nada,nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    int w = 0, h = 0, w3 = 0, h3 = 0;
    // The privilege cards: bought (the ribbon of an owned card shows), the
    // gold paper claimed, copper chosen and mining armed; the good-night
    // screen is white over the panel.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("timeCardBuy").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("timeCardInfo").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("timeCardBuy"), std::vector<json>({json::array({nullptr, "m"})}));
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("timeCardClaim").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("timeCardClaim"), std::vector<json>({json::array({nullptr})}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[chat] [Cartão] Recebeu 50 Papel de Ouro.") != std::string::npos; }, 120))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("timeCardMineStart").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("timeCardMineStart"), std::vector<json>({json::array({nullptr, 5002})}));
    std::vector<unsigned char> unowned, owned, armedPage, night;
    ASSERT_TRUE(shot(3, unowned, w, h)) << log();
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), window);
    ASSERT_TRUE(shot(5, owned, w3, h3)) << log();
    ASSERT_TRUE(shot(11, armedPage, w3, h3)) << log();
    ASSERT_TRUE(shot(13, night, w3, h3)) << log();
    const long ribbonBefore = pixelsNear(unowned, w, h, 0x7f, 0xe0, 0x9a, 10);
    const long ribbonAfter = pixelsNear(owned, w, h, 0x7f, 0xe0, 0x9a, 10);
    EXPECT_GT(ribbonAfter, ribbonBefore + 40) << ribbonBefore << " -> " << ribbonAfter;
    const long whiteStart = pixelsNear(armedPage, w, h, 0xff, 0xff, 0xff, 3);
    const long whiteNight = pixelsNear(night, w, h, 0xff, 0xff, 0xff, 3);
    EXPECT_GT(whiteNight, whiteStart + static_cast<long>(w) * h / 10) << whiteStart << " -> " << whiteNight;
    // The mining choice again: its second page holds the two ores the first
    // could not (the dark ground of a material's box, counted before and after).
    std::vector<unsigned char> firstPage, secondPage;
    ASSERT_TRUE(shot(20, firstPage, w3, h3)) << log();
    ASSERT_TRUE(shot(23, secondPage, w3, h3)) << log();
    const long firstGround = pixelsNear(firstPage, w, h, 0x0d, 0x14, 0x1c, 3);
    const long secondGround = pixelsNear(secondPage, w, h, 0x0d, 0x14, 0x1c, 3);
    EXPECT_GT(firstGround, secondGround * 3 + 1000) << firstGround << " -> " << secondGround;
    EXPECT_GT(secondGround, 200) << "the second page shows its two ores";
    expectCleanLog();
    keepShotsOf("vip-cards-" + window, {3, 5, 9, 11, 13, 20, 23});
}

INSTANTIATE_TEST_SUITE_P(Windows, VipEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "w" + name;
                         });

}  // namespace
}  // namespace qz::test::vip_e2e
