// An opponent standing under the chat's log at 800x600, the log full of
// lines: the mouse, through the event queue and the shell's routing, presses
// Atacar and clicks the figure where only the log's lines cover it, then
// clicks it again at the pet's prompt. Both clicks choose that opponent (the
// service receives the two attacks on it) and the log stays where it was;
// the log's empty area takes nothing a click on the battle field asks for.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "tests/battle/bcore/BattleFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test::battle_under_the_chat {
namespace {

using json = nlohmann::json;

constexpr int kUnderTheChat = 9;  // the back row's last place, low on the left

class BattleUnderTheChatTest : public BattleTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }
    std::string serverUrl() const override { return service.baseUrl(); }
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        BattleTest::SetUp();
    }
    // A battle frame after the game's update, as the application runs one.
    void step() {
        advance(1.0 / 30.0);
        battleFrame();
    }
    std::vector<json> commandsSent() {
        std::vector<json> out;
        for (const json& body : rpcsUpToMarker(*game, service))
            if (body.value("method", "") == "battleUpdateCmd") out.push_back(body["args"]);
        return out;
    }

    FakeService service;
};

TEST_F(BattleUnderTheChatTest, AClickOnTheFigureUnderTheLogChoosesIt) {
    enterWithHotbar(json::array());
    if (game->loginDoc) ui.hideDocument(game->loginDoc);
    ASSERT_TRUE(passLoadingScreen());
    ASSERT_TRUE(game->hud->chat.chatOpen);
    for (int i = 0; i < 30; ++i) game->addChatLine(1, "Ana", "linha " + std::to_string(i), 0, 0);

    // Ten opponents: the last of the back row stands under the chat.
    json fighters = usualFighters();
    for (int p = 2; p < 10; ++p)
        fighters[std::to_string(p)] = {{"type", 1}, {"name", "Slime " + std::to_string(p)}, {"hp", 50}, {"hpMax", 50}};
    startBattle(fighters);
    cmdReady(1);
    passIntro();
    step();
    ASSERT_TRUE(game->battleCanCommand());

    Rml::Element* log = game->hudDoc->GetElementById("clog");
    ASSERT_TRUE(log && log->IsVisible(true));
    ASSERT_GT(log->GetScrollHeight(), log->GetClientHeight() + 40.0f) << "the log overflows, so a press there arms its drag";

    // A point of the figure that lies on the log and nothing else of the
    // HUD: no link, no tab, no button.
    const float d = std::max(ui.dpRatio(), 0.0001f);
    SDL_FPoint at{-1.0f, -1.0f};
    for (const BattleHitBox& box : b().battleHitBoxes) {
        if (box.position != kUnderTheChat) continue;
        for (float fy = 0.95f; fy > 0.05f && at.x < 0.0f; fy -= 0.05f) {
            const SDL_FPoint p{(box.x + box.width / 2.0f) * d, (box.y + box.height * fy) * d};
            bool inChat = false;
            if (!chatLinkAt(*game, p.x, p.y, &inChat) && inChat && !ui.context()->GetElementAtPoint({p.x, p.y})) at = p;
        }
    }
    ASSERT_GE(at.x, 0.0f) << "no part of the figure lies under the log's lines alone";
    const float top = log->GetScrollTop();

    QueuedMouse mouse(ui, *game, [&] { step(); });
    Rml::Element* attack = b().battleDoc->QuerySelector("[data-act=\"b-attack\"]");
    ASSERT_NE(attack, nullptr);
    const ScreenBox button = screenBox(attack);
    mouse.click({(button.left + button.right) / 2.0f, (button.top + button.bottom) / 2.0f});
    ASSERT_EQ(b().choiceMode, 1) << "Atacar asks for a target";

    // The player's target, then the pet's at its prompt.
    mouse.click(at);
    EXPECT_EQ(b().choiceTarget, kUnderTheChat);
    EXPECT_TRUE(b().petPhase) << "the pet's prompt follows the player's choice";
    mouse.click(at);
    step();
    EXPECT_NEAR(log->GetScrollTop(), top, 0.5f) << "a click scrolls nothing";
    const json onIt{{"tid", kUnderTheChat}, {"action", -10}, {"id", 0}, {"level", 0}, {"lockTarget", true}, {"turn", 1}};
    EXPECT_EQ(commandsSent(), (std::vector<json>{json::array({nullptr, json::array({onIt, onIt})})}));
}

}  // namespace
}  // namespace qz::test::battle_under_the_chat
