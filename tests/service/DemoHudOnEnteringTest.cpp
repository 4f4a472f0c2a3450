// The HUD's life and mana on entering the map: the program, in process,
// signs in to the fake service and enters; from the first frame on the map,
// before any window asked for the character's stats, the HP and MP bars are
// the character's own and the HP gauge's tooltip names its numbers. Entering
// plays no life gain over the hero: the bars start at the character's values
// rather than rising to them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "tests/game/GameFixture.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class DemoHudOnEnteringTest : public SignedInTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    // The width a bar's fill is given, in dp (-1 when it has none).
    float widthDp(const char* id) {
        Rml::Element* e = game->hudDoc ? game->hudDoc->GetElementById(id) : nullptr;
        const std::string w = e ? e->GetLocalProperty("width") : std::string();
        if (w.find("dp") == std::string::npos) return -1.0f;
        return std::stof(w);
    }
};

TEST_F(DemoHudOnEnteringTest, TheBarsShowTheCharactersLifeAndManaFromTheFirstFrameOnTheMap) {
    ASSERT_TRUE(service.running()) << service.error();
    // Figures of the character's sheet that no default of the client shares.
    const json stats = {{"hp", 321}, {"hpMax", 1000}, {"mp", 45}, {"mpMax", 300}};
    ASSERT_NE(service.control(json{{"op", "sheet-set"}, {"cid", 101}, {"props", stats}}.dump()).find("true"),
              std::string::npos);
    signIn();
    ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap; }));
    ASSERT_EQ(game->player.id, 101);
    // The frame that enters already drew the status block; one more to be
    // sure the layout has it.
    stepUndrawn();
    // Of the bars' 76 dp: 321 of 1000, 45 of 300.
    EXPECT_NEAR(widthDp("f-hp"), 24.4f, 0.051f);
    EXPECT_NEAR(widthDp("f-mp"), 11.4f, 0.051f);

    // The pointer over the HP gauge: its tooltip reads the numbers.
    Rml::Element* gauge = game->hudDoc->QuerySelector("[data-g=\"hp\"]");
    ASSERT_NE(gauge, nullptr);
    const ScreenBox box = screenBox(gauge);
    shellMouse(ui, *game, SDL_MOUSEMOTION, (box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f);
    Rml::Element* tip = game->hudDoc->GetElementById("gtip");
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tip->GetLocalProperty("display") == "block"; }));
    EXPECT_EQ(tip->GetInnerRML(), "HP: 321 / 1.000");

    // Once the rest of what entering pushes has come (the level and
    // experience), the hero still has no life gain playing over him.
    ASSERT_TRUE(pumpUntil([&] { return game->playerProps.contains("expSpan"); })) << game->playerProps.dump();
    stepUndrawn();
    EXPECT_EQ(game->characterState->fx.actorFx.count(game->player.id), 0u);
    EXPECT_EQ(jsonInt(game->playerProps, "hp", 0), 321);
}

}  // namespace
}  // namespace qz::test
