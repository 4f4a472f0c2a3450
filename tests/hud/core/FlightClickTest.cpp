// The side menu's "Voar" clicked with the mouse against the fake service:
// the character takes off, and a second click lands it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "game/Game.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ShellMouse.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

class FlightClickTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap && !game->world->panels.loading.active; }));
    }
    bool pumpUntil(const std::function<bool()>& done) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 60000;  // only a reply that never comes
        while (SDL_GetTicks64() < giveUpAt) {
            stepUndrawn(0.25);
            if (done()) return true;
            SDL_Delay(2);
        }
        return done();
    }
    // The side menu opened if folded, then its button with that action clicked.
    bool clickSide(const char* act) {
        Rml::Element* button = game->hudDoc->QuerySelector(std::string("[data-act=\"") + act + "\"]");
        if (button && !button->IsVisible(true)) shellClickElement(ui, *game, game->hudDoc->QuerySelector("[data-act=\"side-toggle\"]"));
        stepUndrawn();
        return shellClickElement(ui, *game, button);
    }
    FakeService service;
};

TEST_F(FlightClickTest, VoarTakesOffAndLandsTheCharacter) {
    ASSERT_FALSE(game->player.isFlying);
    ASSERT_TRUE(clickSide("Voar"));
    EXPECT_TRUE(pumpUntil([&] { return game->player.isFlying; }));
    ASSERT_TRUE(clickSide("Voar"));
    EXPECT_TRUE(pumpUntil([&] { return !game->player.isFlying; }));
}

}  // namespace
}  // namespace qz::test
