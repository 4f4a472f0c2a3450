#pragma once
// A game signed in to the fake service as the bot, in its first map with the
// loading screen gone; frames pass undrawn until a condition holds.
#include <gtest/gtest.h>
#include <SDL.h>

#include <functional>

#include "game/Game.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {

class SignedInMapTest : public GameTest {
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
    // Undrawn frames until `done` holds; the wall-clock limit only guards a
    // reply that never comes.
    bool pumpUntil(const std::function<bool()>& done) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 60000;
        while (SDL_GetTicks64() < giveUpAt) {
            stepUndrawn(0.25);
            if (done()) return true;
            SDL_Delay(2);
        }
        return done();
    }
    FakeService service;
};

}  // namespace qz::test
