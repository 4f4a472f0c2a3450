// Every offer the demo shows is bought as its window offers it, and a price
// the purse cannot cover is said inside the window before anything is asked.
// One sign-in of the real client against the fake service plays the table
// below with the mouse (each button pressed as a hand presses it, at its
// middle as drawn): a knock-out screen the client always lists, the pet
// refine panel's first material, a gift of the matchmaker's shop; then, with
// the gold spent down, the annual privilege card and the elf's silver
// training, whose buttons read that the balance is short and whose presses
// ask nothing and send nothing. The purse and the bag are read as the
// service holds them, which is what the client shows after its reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::offers_e2e {
namespace {

using json = nlohmann::json;

class OffersEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    json control(const std::string& op) { return json::parse(service.control(R"({"op": ")" + op + R"("})"), nullptr, false); }
    // The calls of that method in a module's log ("calls" of its "-log" op).
    std::vector<json> callsOf(const std::string& logOp, const std::string& method) {
        std::vector<json> out;
        const json log = control(logOp);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    // The purse of the signed-in character as the bag's document gives it.
    long long purse(const char* key) {
        const json log = control("market-log");
        const json w = log.is_object() ? log["wallets"].value("101", json::object()) : json::object();
        return w.is_object() && w[key].is_number() ? w[key].get<long long>() : -1;
    }
    // The count of the item of that name in the character's bag.
    long long inBag(const std::string& name) {
        const json log = control("bag-log");
        long long n = 0;
        const json inv = log.is_object() ? log["inventories"].value("101", json::object()) : json::object();
        if (inv.is_object() && inv["items"].is_array())
            for (const json& item : inv["items"])
                if (item.is_object() && item.value("name", "") == name) n += item.value("stackNum", 0LL);
        return n;
    }
    // The text runs the step "text:DOC" logged, the `nth` time (from 0) it ran for that document.
    std::vector<std::string> shownText(const std::string& doc, int nth) {
        const std::string text = log(), head = "OPEN-TEXT " + doc + ": ", end = "OPEN-TEXT " + doc + " fim";
        std::vector<std::string> out;
        std::size_t at = 0;
        for (int k = 0; k < nth; ++k) {
            at = text.find(end, at);
            if (at == std::string::npos) return out;
            at += end.size();
        }
        const std::size_t stop = text.find(end, at);
        for (std::size_t p = text.find(head, at); p != std::string::npos && p < stop; p = text.find(head, p + 1)) {
            const std::size_t eol = text.find('\n', p);
            out.push_back(text.substr(p + head.size(), eol == std::string::npos ? std::string::npos : eol - p - head.size()));
        }
        return out;
    }
    bool textDone(const std::string& doc, int times) {
        const std::string text = log(), end = "OPEN-TEXT " + doc + " fim";
        int n = 0;
        for (std::size_t at = text.find(end); at != std::string::npos; at = text.find(end, at + 1)) ++n;
        return n >= times;
    }
};

struct Bought {
    const char* what;
    const char* purseKey;  // what the purse pays it with
    long long price;
    const char* bagName;  // the item that comes into the bag (none for a screen)
};

TEST_P(OffersEndToEndTest, EveryOfferIsBoughtAndAShortPurseIsSaidInTheWindowBeforeAnythingIsAsked) {
    const std::string window = GetParam();
    writeLeanSettings();
    // 48.080 Ouro: the knock-out screen takes 1.500 of it, and the 46.580
    // left pay for the weekly and monthly cards but not the annual one
    // (98.000); 500 Prata do not pay the silver training (100.000). The
    // gifts are paid in silver paper, as the bag marks silver unless told.
    service.control(R"({"op": "market-set", "wallet": {"gold": 48080, "goldBind": 1000, "money": 500, "moneyBind": 5000}})");
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=8", "QZ_WINDOW=" + window, "QZ_SAY_LOG=1", shotsEnv(),
                       "QZ_OPEN_SEQ=nada,"
                       // The knock-out screen the client lists by itself: the gold question, then bought.
                       "systile:ko-skins,wait:ko-skins,press:ko-skins:do:buma,wait:modal:go,press:modal:go,"
                       "wait:ko-skins,nada,press:ko-skins:close,"
                       // The refine panel's first material, in gold paper.
                       "refine,wait:refine,press:refine:shop:0,wait:buy:go,press:buy:go,wait:refine,nada,"
                       "press:refine:close,"
                       // The matchmaker's gift shop: its first gift, in silver paper.
                       "marriage,wait:marriage,press:marriage:tab:1,wait:marriage:shop,press:marriage:shop,"
                       "wait:npcshop:buy:0,press:npcshop:buy:0,wait:buy:go,press:buy:go,nada,nada,"
                       // The privilege cards with 46.580 Ouro: the annual card's button.
                       "systile:time-cards,wait:time-cards,text:time-cards,press:time-cards:buy:a,nada,"
                       "text:time-cards,text:modal,press:time-cards:close,"
                       // The elf's growth page with 500 Prata: the silver training's button.
                       "elfo,wait:elfo,press:elfo:sub:grow,wait:elfo:grow:0,text:elfo,press:elfo:grow:0,nada,"
                       "text:elfo,nada"}))
        << client.error();

    const Bought table[] = {
        {"Tela de K.O. \"Gênio da Cápsula\"", "gold", 1500, nullptr},
        {"Refinar Mascote, Pílula básica", "goldBind", 88, "Pílula básica"},
        {"Loja de Presentes, Rosa Vermelha", "moneyBind", 2000, "Rosa Vermelha"},
    };
    // Each bought once: the purse paid its price and the bag holds it.
    ASSERT_TRUE(client.waitUntil([&] { return textDone("elfo", 2); }, 300)) << log();
    const json wallets = control("market-log");
    for (const Bought& b : table) {
        SCOPED_TRACE(b.what);
        if (b.bagName) EXPECT_EQ(inBag(b.bagName), 1) << control("bag-log").dump();
    }
    EXPECT_EQ(purse("gold"), 48080 - 1500) << wallets.dump();
    EXPECT_EQ(purse("goldBind"), 1000 - 88) << wallets.dump();
    EXPECT_EQ(purse("moneyBind"), 5000 - 2000) << wallets.dump();
    EXPECT_EQ(callsOf("growth-log", "buyKoSkin"), std::vector<json>{json::array({{{"theme", "buma"}}})});
    // No offer answered that it cannot be had, in a notice or in the chat.
    const std::string text = log();
    for (std::size_t at = text.find("indispon"); at != std::string::npos; at = text.find("indispon", at + 1)) {
        const std::size_t begin = text.rfind('\n', at) + 1;
        const std::string line = text.substr(begin, text.find('\n', at) - begin);
        EXPECT_TRUE(line.find("AVISO NA TELA") == std::string::npos && line.find("[chat]") == std::string::npos &&
                    line.find("[say]") == std::string::npos)
            << line;
    }

    // The annual card: its button reads that the balance is short, before and
    // after its press, which asks nothing and sends nothing.
    for (int nth : {0, 1}) {
        const std::vector<std::string> cards = shownText("time-cards", nth);
        const auto annual = std::find(cards.begin(), cards.end(), "98.000 Ouro");
        ASSERT_NE(annual, cards.end()) << ::testing::PrintToString(cards);
        // The annual card's runs: its price, its days, its title, its button.
        EXPECT_NE(std::find(annual, std::min(annual + 4, cards.end()), "Saldo insuficiente"), annual + 4)
            << "time cards, look " << nth << ": " << ::testing::PrintToString(cards);
        EXPECT_EQ(std::count(cards.begin(), cards.end(), "Saldo insuficiente"), 1)
            << "the cards the gold pays for are offered: " << ::testing::PrintToString(cards);
        EXPECT_EQ(std::count(cards.begin(), cards.end(), "Comprar"), 2) << ::testing::PrintToString(cards);
    }
    EXPECT_TRUE(shownText("modal", 0).empty()) << ::testing::PrintToString(shownText("modal", 0));
    EXPECT_TRUE(callsOf("vip-log", "timeCardBuy").empty());
    // The silver training likewise; its press sends no training and says why in the log.
    for (int nth : {0, 1}) {
        const std::vector<std::string> elf = shownText("elfo", nth);
        const auto general = std::find(elf.begin(), elf.end(), "Cultura geral");
        ASSERT_NE(general, elf.end()) << ::testing::PrintToString(elf);
        // Its title, price, description and button.
        EXPECT_NE(std::find(general, std::min(general + 4, elf.end()), "Saldo insuficiente"), general + 4)
            << "elf, look " << nth << ": " << ::testing::PrintToString(elf);
        EXPECT_EQ(std::count(elf.begin(), elf.end(), "Saldo insuficiente"), 1) << ::testing::PrintToString(elf);
    }
    EXPECT_TRUE(callsOf("fairies-log", "fairyGrowUp").empty());
    EXPECT_NE(text.find("ELFO: treino 0 recusado: faltam 99500 de prata"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    keepShotsOf("offers-" + window, {7, 13, 25, 30, 33, 40, 43});
}

INSTANTIATE_TEST_SUITE_P(Windows, OffersEndToEndTest, ::testing::Values("800x600", "1280x720"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "w" + name;
                         });

}  // namespace
}  // namespace qz::test::offers_e2e
