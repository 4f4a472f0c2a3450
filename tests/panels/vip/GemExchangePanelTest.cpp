// The gem exchange: stacks offered from the bag, the four stones of the
// same grade, the silver check and the question, the exchange call and its
// result, the selection kept in step with the bag, and the busy state.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/VipPanels.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "support/ShellMouse.h"
#include "tests/game/PanelFixture.h"
#include "tests/panels/vip/VipBagServiceFixture.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Answers the list choice (row value - 1) and every question at once.
class ModalAnswers {
public:
    explicit ModalAnswers(const char* value) {
        setenv("QZ_MODAL_AUTO", value, 1);
        reloadTestHooksForTest();
    }
    ~ModalAnswers() {
        unsetenv("QZ_MODAL_AUTO");
        reloadTestHooksForTest();
    }
};

class GemExchangePanelTest : public PanelFixture<GemExchangePanel> {
protected:
    GemExchangePanelTest() : PanelFixture("gem-exchange") {}
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
    }
    GemExchangePanel& open() {
        EXPECT_TRUE(game->openSysPanel("gem-exchange"));
        view();
        return *panel();
    }
    void bag(const json& items) { push("qz:inventory", json{{"inventory", {{"items", items}}}}); }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    }
    // Game time passing through the game's own frames, the view run after
    // each, long enough for the view's selection check to run again. Only
    // while no exchange is unanswered: this game holds no session at the
    // service, whose refusal would otherwise cross the test's results.
    void later() {
        const double until = game->gameTime + 0.62;
        while (game->gameTime < until) {
            stepUndrawn(0.1);
            view();
        }
    }
};

// Signed in at the service, whose bag holds the stones and whose exchange
// trades them: its answers and the open bag's reloads come in with the
// game's frames.
class GemExchangeServiceTest : public VipBagServiceTest<GemExchangePanel> {
protected:
    GemExchangeServiceTest()
        : VipBagServiceTest("gem-exchange", R"({"op": "vip-stones", "stones": [[57, 3]]})", 57, 0.1) {}
    void TearDown() override {
        service.control(R"({"op": "game-rpc-hold", "method": "pmJewelExchage", "hold": false})");
        VipBagServiceTest::TearDown();
    }
    void holdExchangeReplies(bool hold) {
        service.control(json{{"op", "game-rpc-hold"}, {"method", "pmJewelExchage"}, {"hold", hold}}.dump());
    }
};

TEST_F(GemExchangePanelTest, NamesAndSlots) {
    EXPECT_EQ(exchangeItemName(3318), "Estrela quebrada de Gemini");
    EXPECT_EQ(exchangeItemName(70), "Pedra 70");
    EXPECT_EQ(exchangeItemName(55), "Pedra de Hp - Pura");
    EXPECT_EQ(exchangeItemName(60), "Pedra de HP - Perfeita");
    EXPECT_EQ(exchangeSlot(49, 142, "", 0, "", "", ""), "<div class=\"slot\" style=\"left:49.00dp; top:142.00dp;\"></div>");
    EXPECT_EQ(exchangeSlot(1, 2, "c", 3, "in", "", "img/x.png"),
              "<div class=\"slot hit\" data-act=\"in\" data-id=\"\" style=\"left:1.00dp; top:2.00dp;\"><img "
              "src=\"img/x.png\"/><div class=\"num\">3</div></div>");
}

TEST_F(GemExchangePanelTest, StacksTargetsSilverAndTheExchange) {
    GemExchangePanel& p = open();
    EXPECT_EQ(calls("gemExchangeInfo"), std::vector<json>({json::array({nullptr})}));
    bag(json::array({{{"instanceId", 0}, {"templateId", 57}, {"stackNum", 9}},
                     {{"instanceId", 801}, {"templateId", 70}, {"stackNum", 9}},
                     {{"instanceId", 802}, {"templateId", 57}, {"stackNum", "3"}},
                     {{"instanceId", 803}, {"templateId", 60}, {"count", 0}}}));
    const std::vector<ExchangePanel::Stack> stacks = p.bagStacks();
    ASSERT_EQ(stacks.size(), 2u) << "no instance or another template: not listed";
    EXPECT_EQ(stacks[0].count, 3);
    EXPECT_EQ(stacks[1].count, 1) << "a count of 0 counts as one";
    {
        ModalAnswers pick("1");
        act("in");
    }
    EXPECT_EQ(p.selInstanceId, 802);
    std::string markup = dyn();
    const std::size_t t55 = markup.find("data-id=\"55\""), t56 = markup.find("data-id=\"56\""),
                      t58 = markup.find("data-id=\"58\""), t59 = markup.find("data-id=\"59\"");
    ASSERT_NE(t55, std::string::npos) << markup;
    EXPECT_NE(markup.find("data-act=\"target\" data-id=\"55\" style=\"left:49.00dp;"), std::string::npos);
    EXPECT_NE(markup.find("data-act=\"target\" data-id=\"56\" style=\"left:221.00dp;"), std::string::npos);
    EXPECT_NE(markup.find("data-act=\"target\" data-id=\"58\" style=\"left:107.00dp;"), std::string::npos);
    EXPECT_NE(markup.find("data-act=\"target\" data-id=\"59\" style=\"left:160.00dp;"), std::string::npos);
    EXPECT_TRUE(t56 != std::string::npos && t58 != std::string::npos && t59 != std::string::npos);
    EXPECT_EQ(markup.find("data-id=\"57\""), std::string::npos);
    // Without silver news the defaults refuse; then the service's figures decide.
    act("go");
    EXPECT_EQ(toast(), "Clique na pedra que você quer receber.");
    act("target", "56");
    EXPECT_NE(p.markup().find("<div class=\"chk\" style=\"left:223.00dp; top:144dp;\"></div>"), std::string::npos);
    act("go");
    EXPECT_EQ(toast(), "Prata insuficiente: a troca custa 300.000.");
    push("onGemExchangeInfo", json::array({json("x"), {{"silverCost", "20000"}, {"silverOwned", 50000}}}));
    EXPECT_NE(dyn().find("color:#ff6b6b; text-align:center;\">Custo: 60.000 de prata<"), std::string::npos) << dyn();
    act("go");
    EXPECT_EQ(toast(), "Prata insuficiente: a troca custa 60.000.");
    push("onGemExchangeInfo", json::array({{{"silverOwned", 1}}}));  // no cost: ignored
    EXPECT_EQ(p.silverOwned, 50000);
    result("gemExchangeInfo", true, {{"silverCost", 15000}, {"silverOwned", 45000}});
    act("go");
    EXPECT_NE(modalMessage(*game).find("Tem certeza que deseja trocar 3 Pedra de Força - Pura por Pedra de "
                                       "Inteligência - Pura?"),
              std::string::npos)
        << modalMessage(*game);
    EXPECT_NE(modalMessage(*game).find("Custo: 45.000 de prata."), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("pmJewelExchage"), std::vector<json>({json::array({nullptr, 802, 56, false})}));
    EXPECT_TRUE(p.busy);
    EXPECT_NE(p.markup().find("class=\"btn off\""), std::string::npos) << "the button is off while busy";
    EXPECT_NE(dyn().find("Troca"), std::string::npos);
    // While busy nothing but closing acts, and a vanished stack stays selected.
    act("target", "58");
    act("put", "60");
    EXPECT_EQ(p.targetTemplateId, 56);
    result("pmJewelExchage", true, {{"flag", true}, {"finalNum", 3}, {"finalNme", "Pedra de Inteligência - Pura"}});
    EXPECT_FALSE(p.busy);
    EXPECT_EQ(toast(), "Troca feita: 3 Pedra de Inteligência - Pura");
    EXPECT_EQ(p.selInstanceId, 0);
    EXPECT_GE(calls("gemExchangeInfo").size(), 2u);
}

// The exchange button carries the disabled mark while no stack is in the
// grid, where it has nothing to trade; a stack put in with the mouse takes
// the mark away and the button then says which stone to click.
TEST_F(GemExchangePanelTest, TheExchangeWithNoStackIsMarkedInert) {
    GemExchangePanel& p = open();
    bag(json::array({{{"instanceId", 802}, {"templateId", 57}, {"stackNum", 3}}}));
    ASSERT_TRUE(mapDrawn()) << "the loading screen lies over the window until the map is ready";
    const auto button = [&](const char* act) {
        view();
        frame(0);
        return p.document->QuerySelector(std::string("[data-act=\"") + act + "\"]");
    };
    const auto inert = [&](const char* act) {
        Rml::Element* e = button(act);
        EXPECT_NE(e, nullptr) << act;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("go")) << "no stack in the grid";
    EXPECT_FALSE(inert("in"));
    {
        ModalAnswers pick("1");
        ASSERT_TRUE(shellClickElement(ui, *game, button("in")));
        view();
    }
    ASSERT_EQ(p.selInstanceId, 802);
    EXPECT_FALSE(inert("go"));
    ASSERT_TRUE(shellClickElement(ui, *game, button("go")));
    view();
    EXPECT_EQ(toast(), "Clique na pedra que você quer receber.");
}

TEST_F(GemExchangePanelTest, RefusalsPerfectStonesAndTheBagInStep) {
    GemExchangePanel& p = open();
    bag(json::array({{{"instanceId", 901}, {"templateId", 60}, {"stackNum", 2}}}));
    act("put", "60");
    EXPECT_EQ(p.selInstanceId, 901);
    for (const char* id : {"61", "62", "63", "64"})
        EXPECT_NE(dyn().find(std::string("data-act=\"target\" data-id=\"") + id + "\""), std::string::npos) << id;
    // The count follows the bag; a vanished stack drops the selection.
    bag(json::array({{{"instanceId", 901}, {"templateId", 60}, {"stackNum", 5}}}));
    later();
    EXPECT_EQ(p.selCount, 5);
    bag(json::array());
    later();
    EXPECT_EQ(p.selInstanceId, 0);
    // Refused results: the pushed reason less its tag, else the fixed text.
    push("onSystemSay", json::array({"[Troca] Sem prata."}));
    result("pmJewelExchage", true, {{"flag", false}});
    EXPECT_EQ(toast(), " Sem prata.");
    result("pmJewelExchage", false, nullptr);
    EXPECT_EQ(toast(), "Troca falhou");
    // Nothing to offer: the empty message, no list.
    act("in");
    EXPECT_EQ(toast(), "Você não tem Pedra Pura nem Perfeita na Bolsa.");
    for (const json& bad : {json("x"), json::array({1, 2}), json::object(), json(nullptr)}) {
        push("onGemExchangeInfo", bad);
        result("gemExchangeInfo", true, bad);
    }
    EXPECT_EQ(p.silverCost, 100000);
}

// The exchange takes the stack at the service at once, and the open bag's
// next reload can come in before the exchange's answer: while that answer is
// awaited the stack stays selected, and the answer clears it.
TEST_F(GemExchangeServiceTest, AStackGoneFromTheBagStaysSelectedUntilTheAnswer) {
    game->openBag();
    EXPECT_TRUE(game->openSysPanel("gem-exchange"));
    view();
    GemExchangePanel& p = *panel();
    ASSERT_TRUE(settle([&] { return p.silverCost == 20000; })) << "the service's cost came in";
    act("put", "57");
    const std::int64_t stack = p.selInstanceId;
    ASSERT_NE(stack, 0);
    EXPECT_EQ(p.selCount, 3);
    act("target", "56");
    holdExchangeReplies(true);
    act("go");
    ASSERT_TRUE(clickModal(*game, "go"));
    ASSERT_TRUE(p.busy);
    ASSERT_TRUE(settle([&] { return stackOf(57) == 0; })) << "the open bag reloads without the stack";
    EXPECT_EQ(stackOf(56), 3);
    // Long enough for the view's selection check to run on the new bag.
    const double reloaded = game->gameTime;
    ASSERT_TRUE(settle([&] { return game->gameTime > reloaded + 0.6; }));
    EXPECT_TRUE(p.busy);
    EXPECT_EQ(p.selInstanceId, stack) << "the stack stays selected while its exchange is unanswered";
    EXPECT_EQ(p.selCount, 3);
    holdExchangeReplies(false);
    ASSERT_TRUE(settle([&] { return !p.busy; }));
    EXPECT_EQ(toast(), "Troca feita: 3 Pedra de Inteligência - Pura");
    EXPECT_EQ(p.selInstanceId, 0);
}

}  // namespace
}  // namespace qz::test
