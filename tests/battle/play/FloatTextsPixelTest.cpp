// The floating battle texts the battle window writes, drawn headless by the
// interface through the real renderer with the battle document's styles: a damage
// number shows in its red and a heal in its green over the battle screen
// while they live, and both are gone once their time is over.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "tests/battle/bcore/BattleFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class FloatTextsPixels : public BattleTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }

    // Pixels of the last frame near a colour of the texts' palette.
    struct Counts {
        int red = 0, green = 0;
    };
    // The interface alone over black: the battle document the program shows,
    // with the markup its battle window wrote.
    void drawWindow() {
        ui.update();
        renderer.beginFrame();
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, 800, 600, 0, 0, 1, 1, 0xff000000u);
        renderer.endFrame();
    }
    Counts countColours() {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        Counts c;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            const int r = px[i], g = px[i + 1], b = px[i + 2];
            if (r > 235 && g > 40 && g < 75 && b > 40 && b < 75) ++c.red;          // #ff3838
            if (r > 50 && r < 95 && g > 235 && b > 105 && b < 140) ++c.green;      // #47ff7b
        }
        return c;
    }
};

TEST_F(FloatTextsPixels, DamageAndHealShowInTheirColoursWhileTheyLive) {
    startBattle(usualFighters());
    cmdReady(1);
    game->syncBattle();
    ASSERT_NE(b().battleDoc, nullptr);
    drawWindow();
    const Counts before = countColours();
    playList(json::array({json::array({{{"bid", 5}, {"sid", 0}, {"tid", 10}, {"sSObj", {{"status", {{"text", "-35"}}}}}},
                                       {{"bid", 6}, {"sid", 10}, {"tid", 15}, {"sSObj", {{"rHp", 120}}}}})}));
    game->syncBattle();
    ASSERT_EQ(b().playback.battleTexts.size(), 2u);
    // Full opacity from 0.06 s on; the battle window writes the texts, the next frames draw them.
    advance(0.08);
    game->syncBattle();
    drawWindow();
    const Counts during = countColours();
    EXPECT_GT(during.red, before.red + 15) << "the damage number in #ff3838";
    EXPECT_GT(during.green, before.green + 15) << "the heal in #47ff7b";
    advance(1.0);
    game->syncBattle();
    drawWindow();
    const Counts after = countColours();
    EXPECT_LT(after.red, before.red + 5);
    EXPECT_LT(after.green, before.green + 5);
}

}  // namespace
}  // namespace qz::test
