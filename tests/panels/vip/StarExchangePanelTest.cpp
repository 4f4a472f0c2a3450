// The star exchange: the sign grid, the quantity rules, the conversion
// question and call, the result that keeps the stack selected, and the
// stack read again from the bag the service reloads after a conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/VipPanels.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"
#include "tests/panels/vip/VipBagServiceFixture.h"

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
    // Game time passing through the game's own frames, the view run after
    // each. Only while no call is unanswered: this game holds no session at
    // the service, whose refusals would otherwise cross the test's replies.
    void later(double seconds) {
        const double until = game->gameTime + seconds;
        while (game->gameTime < until) {
            stepUndrawn(0.1);
            view();
        }
    }
};

// Signed in at the service, whose bag holds the stars and whose exchange
// converts them: its answers and bag reloads come in with the game's frames.
class StarExchangeServiceTest : public VipBagServiceTest<StarExchangePanel> {
protected:
    StarExchangeServiceTest()
        : VipBagServiceTest("star-exchange", R"({"op": "vip-stones", "stars": [[3316, 5]]})", 3316, 1.0 / 30.0) {}
    // Converts the quantity chosen into the sign and waits for the answer;
    // the game time it came in at.
    double convertInto(int target) {
        act("target", std::to_string(target));
        act("go");
        EXPECT_TRUE(clickModal(*game, "go"));
        EXPECT_TRUE(panel()->busy);
        EXPECT_TRUE(settle([&] { return !panel()->busy; }));
        return game->gameTime;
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
    push("onSystemSay", json::array({"[Troca] Estrelas demais."}));
    result("pmStarExchage", false, nullptr);
    EXPECT_EQ(toast(), " Estrelas demais.");
    bag(json::array());
    act("in");
    EXPECT_EQ(toast(), "Você não tem estrelas quebradas na Bolsa.");
}

// A control whose click has nothing to change carries the disabled mark:
// without a stack the quantity buttons, the signs and the exchange; with one,
// minus at one, plus at the whole stack, the sign chosen already, and the
// exchange into the stack's own sign.
TEST_F(StarExchangePanelTest, ControlsWithNothingToChangeAreMarkedInert) {
    StarExchangePanel& p = open();
    const auto inert = [&](const char* act, const char* id) {
        Rml::Element* e =
            p.document->QuerySelector(std::string("[data-act=\"") + act + "\"][data-id=\"" + id + "\"]");
        EXPECT_NE(e, nullptr) << act << ":" << id;
        return e && e->HasAttribute("disabled");
    };
    const auto offButtons = [&] {
        long n = 0;
        const std::string m = p.markup();
        for (std::size_t at = m.find("<button disabled=\"\" class=\"btn off\""); at != std::string::npos;
             at = m.find("<button disabled=\"\" class=\"btn off\"", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(offButtons(), 2) << "minus and plus without a stack";
    EXPECT_TRUE(inert("target", "3320")) << "no stack to convert";
    EXPECT_TRUE(inert("go", ""));
    EXPECT_FALSE(inert("in", ""));
    bag(json::array({{{"instanceId", 70}, {"templateId", 3316}, {"stackNum", 3}}}));
    act("put", "3316");
    ASSERT_EQ(p.quantity, 3);
    EXPECT_EQ(offButtons(), 0);
    EXPECT_TRUE(inert("plus", "")) << "the whole stack";
    EXPECT_FALSE(inert("minus", ""));
    EXPECT_FALSE(inert("target", "3320"));
    EXPECT_FALSE(inert("go", "")) << "without a target it says which to click";
    act("target", "3320");
    EXPECT_TRUE(inert("target", "3320")) << "the sign chosen";
    EXPECT_FALSE(inert("target", "3321"));
    EXPECT_FALSE(inert("go", ""));
    act("target", "3316");
    EXPECT_TRUE(inert("go", "")) << "the stack's own sign";
    act("minus");
    act("minus");
    ASSERT_EQ(p.quantity, 1);
    EXPECT_TRUE(inert("minus", ""));
    EXPECT_FALSE(inert("plus", ""));
}

// After a conversion the stack is read again from the reloaded bag only
// 0.8 s after the answer: what is left of it stays selected, and a stack
// converted whole leaves the grid.
TEST_F(StarExchangeServiceTest, TheConvertedStackIsReadAgainFromTheReloadedBag) {
    StarExchangePanel& p = [&]() -> StarExchangePanel& {
        EXPECT_TRUE(game->openSysPanel("star-exchange"));
        view();
        return *panel();
    }();
    act("put", "3316");
    ASSERT_NE(p.selInstanceId, 0);
    const std::int64_t stack = p.selInstanceId;
    EXPECT_EQ(p.quantity, 5);
    for (int i = 0; i < 3; ++i) act("minus");
    ASSERT_EQ(p.quantity, 2);
    const double answered = convertInto(3320);
    EXPECT_EQ(toast(), "Resgatou com sucesso 2, Estrela quebrada de Leo");
    EXPECT_EQ(p.selInstanceId, stack);
    EXPECT_EQ(p.selCount, 5) << "not read again at once";
    ASSERT_TRUE(settle([&] { return p.selCount == 3; })) << p.selCount;
    EXPECT_GE(game->gameTime + 1e-9, answered + 0.8) << "read again only 0.8 s after the answer";
    EXPECT_EQ(stackOf(3316), 3);
    EXPECT_EQ(stackOf(3320), 2);
    EXPECT_EQ(p.selInstanceId, stack) << "what is left stays selected";
    EXPECT_EQ(p.quantity, 2);
    EXPECT_NE(p.markup().find("Quantidade existente: 3"), std::string::npos);

    act("plus");
    ASSERT_EQ(p.quantity, 3);
    const double answeredAgain = convertInto(3327);
    EXPECT_EQ(toast(), "Resgatou com sucesso 3, Estrela quebrada de Pisces");
    EXPECT_EQ(p.selInstanceId, stack) << "the selection waits for the bag";
    ASSERT_TRUE(settle([&] { return p.selInstanceId == 0; }));
    EXPECT_GE(game->gameTime + 1e-9, answeredAgain + 0.8);
    EXPECT_EQ(stackOf(3316), 0);
    EXPECT_NE(p.markup().find("Quantidade existente: 0"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
