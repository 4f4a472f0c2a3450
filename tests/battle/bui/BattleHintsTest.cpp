// The hints of an attack choice on a whole battle screen: the game in a map
// with a chat full of lines, a fight against two opponents begun through the
// start event, the attack command chosen as a click on its button would.
// The toast that asks for the target lies clear of every other text the
// screen then reads (the target prompt, the chat, the command bar, the
// fighters' names), and so do the pet bar's caption and the turn countdown
// once the pet chooses, at the window sizes players use.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class BattleHintsTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101}}});
        ASSERT_TRUE(passLoadingScreen(0.25));
        for (int i = 0; i < 8; ++i)
            game->handleEvent(NetEvent{"onSystemSay", json::array({"Linha de aviso numero " + std::to_string(i)})});
    }
    void event(const std::string& name, const json& payload) { game->handleEvent({name, payload}); }
    // A fight against two opponents, the intro played, the first turn open.
    void fightTwo() {
        event("onBattleStart",
              json::array({{{"battleFieldId", "b-1"},
                            {"cList",
                             {{"0", {{"type", 1}, {"name", "Goblin"}, {"hp", 60}, {"hpMax", 60}}},
                              {"1", {{"type", 1}, {"name", "Slime"}, {"hp", 50}, {"hpMax", 50}}},
                              {"10", {{"type", 2}, {"id", 101}, {"cid", 101}, {"name", "Heroi"}, {"hp", 500},
                                      {"hpMax", 500}, {"frontLine", 0}}},
                              {"15", {{"type", 39}, {"id", 7001}, {"name", "Lobinho"}, {"hp", 100}}}}}}}));
        ASSERT_TRUE(game->battle->battleOpen);
        for (int i = 0; i < 60; ++i) frame(0.05);  // the intro plays out
        event("onCmdReady", json::array({1, -1, json::array()}));
        frame();
    }
    // The texts lying over a text whose element path holds `where`.
    std::vector<std::string> textsUnder(const std::string& where) {
        std::vector<std::string> clashes;
        const std::vector<ReadText> texts = screenTexts();
        for (const ReadText& mine : texts)
            if (mine.where.find(where) != std::string::npos)
                for (const ReadText& other : texts)
                    if (&other != &mine && overlaps(mine.box, other.box))
                        clashes.push_back("\"" + other.text + "\" (" + other.where + ")");
        return clashes;
    }

    // Every text the player reads now: the HUD's (the chat), the toast's, the battle's.
    std::vector<ReadText> screenTexts() {
        std::vector<ReadText> all;
        for (Rml::ElementDocument* doc : {game->hudDoc, game->hud->toastDoc, game->battle->battleDoc})
            if (doc && doc->IsVisible())
                for (ReadText& t : readableTexts(doc)) all.push_back(std::move(t));
        return all;
    }
};

TEST_P(BattleHintsTest, TheToastOfAnAttackChoiceLiesClearOfEveryOtherText) {
    ASSERT_NO_FATAL_FAILURE(fightTwo());
    game->battleAction("b-attack", "");
    ASSERT_EQ(game->battle->choiceMode, 1);
    for (int i = 0; i < 3; ++i) frame();

    const std::vector<ReadText> texts = screenTexts();
    bool promptSeen = false;
    std::vector<const ReadText*> toast;
    for (const ReadText& t : texts) {
        promptSeen = promptSeen || t.text.find("o alvo de") != std::string::npos;
        if (t.element->GetOwnerDocument() == game->hud->toastDoc) toast.push_back(&t);
    }
    ASSERT_FALSE(toast.empty());
    EXPECT_EQ(toast.front()->text, "Clique no inimigo que deseja atacar.");
    EXPECT_TRUE(promptSeen);
    std::vector<std::string> clashes;
    for (const ReadText* mine : toast)
        for (const ReadText& other : texts)
            if (other.element->GetOwnerDocument() != game->hud->toastDoc && overlaps(mine->box, other.box))
                clashes.push_back("\"" + other.text + "\" (" + other.where + ")");
    EXPECT_EQ(clashes, std::vector<std::string>{}) << "under the toast";
}

// The target picked, the pet's turn to choose: its bar's caption and the turn
// countdown above the bar both read clearly.
TEST_P(BattleHintsTest, ThePetBarCaptionLiesClearOfTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(fightTwo());
    game->battleAction("b-attack", "");
    game->battleAction("t-pick", "1");
    ASSERT_TRUE(game->battle->petPhase);
    for (int i = 0; i < 3; ++i) frame();
    Rml::Element* caption = game->battle->battleDoc->QuerySelector("#petbar .pt");
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(caption->IsVisible(true));
    ASSERT_TRUE(game->battle->battleDoc->GetElementById("timer")->IsVisible(true));
    EXPECT_EQ(textsUnder("div.pt"), std::vector<std::string>{}) << "under the pet bar's caption";
    EXPECT_EQ(textsUnder("div#timer"), std::vector<std::string>{}) << "under the countdown";
}

// The pet's target prompt leaves the hotbar shown: its buttons stand above
// the hotbar as both are drawn, so that neither covers the other's pictures
// or takes its clicks.
TEST_P(BattleHintsTest, ThePetsTargetButtonsStandClearOfTheHotbar) {
    ASSERT_NO_FATAL_FAILURE(fightTwo());
    game->battleAction("b-attack", "");
    game->battleAction("t-pick", "1");
    ASSERT_TRUE(game->battle->petPhase);
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_TRUE(game->battle->battleDoc->GetElementById("prompt")->IsVisible(true));
    Rml::Element* bar = game->hudDoc->GetElementById("b-hotbar");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsVisible(true));
    // The bar is its first row, as drawn.
    Rml::Element* row = game->hudDoc->GetElementById("core1");
    ASSERT_NE(row, nullptr);
    const ScreenBox hotbar = screenBox(row);
    ASSERT_GT(hotbar.bottom, hotbar.top);
    std::vector<Rml::Element*> buttons;
    game->battle->battleDoc->QuerySelectorAll(buttons, "#icons [data-act=t-pick]");
    ASSERT_EQ(buttons.size(), 2u);
    for (Rml::Element* b : buttons) {
        const ScreenBox card = screenBox(b);
        EXPECT_LE(card.bottom, hotbar.top) << "target " << b->GetAttribute("data-id", std::string()) << " reaches "
                                           << card.bottom << ", the hotbar's top is " << hotbar.top;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BattleHintsTest, ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720},
                                                                            SDL_Point{1920, 1080}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace qz::test
