// The event callback on an application state without a window: quit ends the
// loop with success, everything else keeps it going, fingers are tracked.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/shell/AppCallbacks.h"
#include "app/shell/AppState.h"

namespace {

// Passes hand-built SDL events straight to SDL_AppEvent on a default AppState, then checks the
// returned result and, for fingers, what the state's touch tracker holds. Each test has its own
// state, so no finger carries over from one to the other.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(AppEvent, QuitEndsWithSuccessOtherEventsContinue) {
    qz::AppState app;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(SDL_AppEvent(&app, &quit), qz::AppResult::Success);

    // Each event has only its type set, so Continue has to come back from the type alone.
    const Uint32 others[] = {SDL_KEYDOWN, SDL_KEYUP, SDL_TEXTINPUT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN,
                             SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_WINDOWEVENT, SDL_APP_LOWMEMORY,
                             SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_USEREVENT};
    for (Uint32 type : others) {
        SCOPED_TRACE(type);
        SDL_Event e{};
        e.type = type;
        EXPECT_EQ(SDL_AppEvent(&app, &e), qz::AppResult::Continue);
    }
}

TEST(AppEvent, FingersReachTheTouchTracker) {
    qz::AppState app;
    // The ids tell the fingers apart: with 1 and 2 both down the tracker counts two and pinches.
    // Lifting 1 leaves 2 down, which is a count of one and no pinch.
    SDL_Event down1 = finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f);
    SDL_Event down2 = finger(SDL_FINGERDOWN, 2, 0.8f, 0.8f);
    SDL_Event up1 = finger(SDL_FINGERUP, 1, 0.2f, 0.2f);
    EXPECT_EQ(SDL_AppEvent(&app, &down1), qz::AppResult::Continue);
    EXPECT_EQ(SDL_AppEvent(&app, &down2), qz::AppResult::Continue);
    EXPECT_EQ(app.touch.fingerCount(), 2);
    EXPECT_TRUE(app.touch.pinching());
    EXPECT_EQ(SDL_AppEvent(&app, &up1), qz::AppResult::Continue);
    EXPECT_EQ(app.touch.fingerCount(), 1);
    EXPECT_FALSE(app.touch.pinching());
}

}  // namespace
