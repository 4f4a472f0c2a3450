// The star exchange: the sign grid, the quantity rules, the conversion
// question and call, and the result that keeps the stack selected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/VipPanels.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class StarExchangePanelTest : public PanelFixture<StarExchangePanel> {
protected:
    StarExchangePanelTest() : PanelFixture("star-exchange") {}
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
    }
    StarExchangePanel& open() {
        EXPECT_TRUE(game->openSysPanel("star-exchange"));
        view();
        return *panel();
    }
    void bag(const json& items) { push("qz:inventory", json{{"inventory", {{"items", items}}}}); }
    void later(double seconds) {
        for (double t = 0; t < seconds; t += 0.3) {
            game->gameTime += 0.31;
            view();
        }
    }
};

TEST_F(StarExchangePanelTest, GridQuantityAndConversion) {
    StarExchangePanel& p = open();
    std::string markup = p.markup();
    EXPECT_NE(markup.find("left:33.00dp; top:136.00dp;"), std::string::npos) << "Aries' label";
    EXPECT_NE(markup.find("data-id=\"3316\" style=\"left:43.00dp; top:151.00dp;\""), std::string::npos);
    EXPECT_NE(markup.find("data-id=\"3327\" style=\"left:193.00dp; top:267.00dp;\""), std::string::npos);
    act("target", "3320");
    EXPECT_EQ(p.targetTemplateId, 0) << "no target before a stack";
    bag(json::array({{{"instanceId", 70}, {"templateId", 3316}, {"stackNum", 5}},
                     {{"instanceId", 71}, {"templateId", 55}, {"stackNum", 5}}}));
    act("put", "3316");
    EXPECT_EQ(p.quantity, 5);
    for (int i = 0; i < 10; ++i) act("minus");
    EXPECT_EQ(p.quantity, 1);
    for (int i = 0; i < 10; ++i) act("plus");
    EXPECT_EQ(p.quantity, 5);
    // The bag's count clamps the quantity.
    bag(json::array({{{"instanceId", 70}, {"templateId", 3316}, {"stackNum", 3}}}));
    later(0.4);
    EXPECT_EQ(p.quantity, 3);
    act("minus");
    bag(json::array({{{"instanceId", 70}, {"templateId", 3316}, {"stackNum", 4}}}));
    later(0.4);
    EXPECT_EQ(p.quantity, 2);
    act("go");
    EXPECT_EQ(toast(), "Clique na estrela que você quer receber.");
    act("target", "3316");
    act("go");
    EXPECT_EQ(modalMessage(*game), "") << "the same sign asks nothing";
    act("target", "3320");
    EXPECT_NE(p.markup().find("<div class=\"chk\" style=\"left:45.00dp; top:211.00dp;\"></div>"), std::string::npos);
    act("go");
    EXPECT_NE(modalMessage(*game).find(
                  "Tem certeza que deseja converter 2, de Estrela quebrada de Aries em Estrela quebrada de Leo?"),
              std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("pmStarExchage"), std::vector<json>({json::array({nullptr, 70, 3320, 2, false})}));
    EXPECT_TRUE(p.busy);
    act("plus");
    EXPECT_EQ(p.quantity, 2) << "busy: nothing but closing";
    result("pmStarExchage", true, {{"flag", 1}, {"finalNum", 2}, {"finalNme", "Estrela quebrada de Leo"}});
    EXPECT_EQ(toast(), "Resgatou com sucesso 2, Estrela quebrada de Leo");
    EXPECT_EQ(p.selInstanceId, 70) << "the stack stays selected";
    EXPECT_EQ(p.targetTemplateId, 0);
    // The stack is read again only 0.8 s later; then a vanished stack goes.
    bag(json::array());
    later(0.5);
    EXPECT_EQ(p.selInstanceId, 70);
    later(0.6);
    EXPECT_EQ(p.selInstanceId, 0);
    push("onSystemSay", json::array({"[Troca] Estrelas demais."}));
    result("pmStarExchage", false, nullptr);
    EXPECT_EQ(toast(), " Estrelas demais.");
    act("in");
    EXPECT_EQ(toast(), "Você não tem estrelas quebradas na Bolsa.");
}

}  // namespace
}  // namespace qz::test
