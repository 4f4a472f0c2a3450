// The target cards of an attack choice: each card's name, cut as its rule
// cuts long names, is laid out whole inside the label's box at the window
// sizes players use (the label hides what passes its sides).
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "rml/core/ElementText.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class TargetCardNamesTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(TargetCardNamesTest, EachShortenedNameFitsItsLabel) {
    makeGame();
    game->handleEvent({"qz:entered", json{{"characterId", 101}}});
    ASSERT_TRUE(passLoadingScreen(0.25));
    // Names cut to seven bytes and "...", and a short one shown whole.
    const char* names[] = {"Goblin Guerreiro", "Esqueleto Antigo", "Cavaleiro Sombrio", "Lobo"};
    json list = json::object();
    for (int i = 0; i < 4; ++i) list[std::to_string(i)] = {{"type", 1}, {"name", names[i]}, {"hp", 60}, {"hpMax", 60}};
    list["10"] = {{"type", 2}, {"id", 101}, {"cid", 101}, {"name", "Heroi"}, {"hp", 500}, {"hpMax", 500}, {"frontLine", 0}};
    game->handleEvent({"onBattleStart", json::array({{{"battleFieldId", "b-1"}, {"cList", list}}})});
    ASSERT_TRUE(game->battle->battleOpen);
    for (int i = 0; i < 60; ++i) frame(0.05);  // the intro plays out
    game->handleEvent({"onCmdReady", json::array({1, -1, json::array()})});
    frame();
    game->battleAction("b-attack", "");
    for (int i = 0; i < 3; ++i) frame();

    std::vector<Rml::Element*> labels;
    game->battle->battleDoc->QuerySelectorAll(labels, "#icons [data-act=t-pick] .in");
    ASSERT_EQ(labels.size(), 4u);
    const float ratio = game->ui->dpRatio();
    for (Rml::Element* label : labels) {
        ASSERT_TRUE(label->IsVisible(true));
        ASSERT_EQ(label->GetNumChildren(), 1);
        Rml::Element* text = label->GetChild(0);
        ASSERT_TRUE(text->isText());
        const std::string shown = static_cast<Rml::ElementText*>(text)->GetText();
        // The floor a player reads: 9 px on a small window, 11 px on any larger one.
        EXPECT_GE(text->computed().fontSize + 0.05f, GetParam().x <= 800 ? 9.0f : 11.0f) << shown;
        const float boxLeft = label->GetAbsoluteLeft(), boxRight = boxLeft + label->GetClientWidth();
        const Rml::Vector2f at = text->GetAbsoluteOffset();
        ASSERT_FALSE(text->box().runs.empty()) << shown;
        for (const Rml::Layout::TextRun& run : text->box().runs) {
            const float left = at.x + run.position.x, right = left + run.width;
            EXPECT_GE(left, boxLeft - 0.5f) << "\"" << shown << "\" starts " << (boxLeft - left) / ratio
                                           << " dp before its label";
            EXPECT_LE(right, boxRight + 0.5f) << "\"" << shown << "\" ends " << (right - boxRight) / ratio
                                             << " dp past its label (" << label->GetClientWidth() / ratio << " dp)";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TargetCardNamesTest, ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace qz::test
