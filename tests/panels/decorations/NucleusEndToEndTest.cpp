// The real program, headless at 1920 x 1080, against the fake service: the
// nucleus panel opens on its menu, a priced core is bought after the gold
// question, the fortification grows and a scroll is bought, each call as the
// service's model takes it and each outcome told; the shop and the
// fortification show the selected core's effect in its attribute's colours
// beside the player's figure.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace nucleus_e2e {

using json = nlohmann::json;

// Strongly red, green and pink pixels of a picture: the strength,
// vitality and wisdom cores' colours.
struct Ink {
    long red = 0, green = 0, pink = 0;
};
Ink inkOf(const std::vector<unsigned char>& px) {
    Ink ink;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const int r = px[i], g = px[i + 1], b = px[i + 2];
        if (r > 200 && g < 140 && b < 120) ++ink.red;
        if (g > 200 && r < 150 && b < 170) ++ink.green;
        if (r > 180 && g < 110 && b > 110) ++ink.pink;
    }
    return ink;
}

class NucleusEndToEnd : public EndToEndTest<> {};

TEST_F(NucleusEndToEnd, BuysACoreGrowsTheFortificationAndBuysAScroll) {
    writeSettings(R"({"quality":1,"fxLevel":2,"fps":30,"fpsPc":1})");
    ASSERT_TRUE(start({"QZ_WINDOW=1920x1080", "QZ_SYSPANEL=nucleus", "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1",
                       "QZ_SYSPANEL_DO=menu:loja;cat:aura-farmer;waitimg:SABEDORIA_pink_sheet_alpha;do:2;back;menu:fort;fgrow:1;back;"
                       "menu:hab;sdo:patk;nada",
                       shotsEnv()}))
        << client.error();
    std::vector<unsigned char> px, menu, shop, aura, fort;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(11, px, w, h)) << "the steps did not run\n" << log();
    ASSERT_TRUE(shot(1, menu, w, h)) << log();
    ASSERT_TRUE(shot(2, shop, w, h)) << log();
    // The aura's sheet is downloaded after the category's reply: its
    // picture is the one taken once every cell of it is in the image store.
    ASSERT_TRUE(shot(4, aura, w, h)) << log();
    ASSERT_TRUE(shot(7, fort, w, h)) << log();
    client.stop();

    // The shop opens on the owned strength core, drawn red over the menu's
    // picture; the bought vitality core is then the selected one, drawn
    // green over the fortification.
    const Ink onMenu = inkOf(menu), onShop = inkOf(shop), onFort = inkOf(fort);
    EXPECT_GT(onShop.red - onMenu.red, 300) << "no red core over the shop";
    EXPECT_GT(onFort.green - onMenu.green, 300) << "no green core over the fortification";
    EXPECT_LT(onFort.red - onMenu.red, 100) << "the fortification still draws the first core";
    // The aura category's wisdom core is drawn pink from its sprite sheet,
    // whose cells the service was asked for.
    EXPECT_GT(inkOf(aura).pink - onShop.pink, 3000) << "no pink aura after choosing its category";
    const json art = json::parse(service.control(R"({"op": "deco-log"})"), nullptr, false);
    bool sheetAsked = false;
    for (const json& p : art.value("log", json::array()))
        sheetAsked = sheetAsked || (p.is_string() && p.get<std::string>().find("super_aura_pack") != std::string::npos &&
                                    p.get<std::string>().find("SABEDORIA_pink_sheet_alpha.png") != std::string::npos);
    EXPECT_TRUE(sheetAsked) << art.dump();

    const json log = json::parse(service.control(R"({"op": "nucleus-log"})"), nullptr, false);
    ASSERT_TRUE(log.is_object()) << "no answer from the service";
    std::map<std::string, std::vector<json>> calls;
    for (const json& c : log.value("calls", json::array())) calls[c.value("method", "")].push_back(c["args"]);
    EXPECT_EQ(calls["buyNucleus"], std::vector<json>{json::array({nullptr, "2", "vitality"})}) << log.dump();
    EXPECT_EQ(calls["nucleusFortGrow"], std::vector<json>{json::array({nullptr, 1})}) << log.dump();
    EXPECT_EQ(calls["buyNucleusScroll"], std::vector<json>{json::array({nullptr, "patk"})}) << log.dump();
    EXPECT_GE(calls["initNucleusFort"].size(), 2u);
    EXPECT_GE(calls["initNucleusScrolls"].size(), 2u);
    const std::string text = this->log();
    EXPECT_NE(text.find("[say] Sol Poente VIT comprado e ativado."), std::string::npos) << text;
    EXPECT_EQ(text.find("[say] Nao foi possivel"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
}

}  // namespace nucleus_e2e
}  // namespace qz::test
