#pragma once
// A game against the fake service that signs in as the bot; frames pass
// undrawn until a condition holds. SignedInMapTest is signed in already, in
// its first map with the loading screen gone.
#include <gtest/gtest.h>
#include <SDL.h>

#include <functional>

#include "game/Game.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {

class SignedInTest : public GameTest {
protected:
    // The game made against the service, signing in with the bot's account.
    void signIn() {
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        makeGame(service.baseUrl());
    }
    // On the map, its loading screen gone.
    bool inMap() const { return game->screenState == kScreenMap && !game->world->panels.loading.active; }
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

class SignedInMapTest : public SignedInTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        signIn();
        ASSERT_TRUE(pumpUntil([&] { return inMap(); }));
    }
};

}  // namespace qz::test
