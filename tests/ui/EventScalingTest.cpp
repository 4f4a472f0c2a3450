// Event positions in pixels and the panels' wheel amount.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/ui/EventScaling.h"

namespace {

// Builds SDL events by hand, with no window or queue, and checks how qz turns them into pixel
// positions, scroll amounts and resize decisions. scaleEventToPixels edits the event in place, so
// each case fills a zeroed event, calls it once and reads the same event back. Wheel amounts and
// resize checks take their event as it stands and need no scaling first.
TEST(EventScaling, MousePositionsTimesDensityOthersUntouched) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 21;
    motion.motion.xrel = -3;
    motion.motion.yrel = 4;
    qz::scaleEventToPixels(motion, 2.0f);
    EXPECT_EQ(motion.motion.x, 20);
    EXPECT_EQ(motion.motion.y, 42);
    EXPECT_EQ(motion.motion.xrel, -6);
    EXPECT_EQ(motion.motion.yrel, 8);

    // Press and release must scale alike, or a click would start and end at different pixels. The
    // factor 1.5 gives 100 * 1.5 = 150 and brings in rounding, which the whole factor used for
    // motion can't.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event b{};
        b.type = type;
        b.button.x = 100;
        b.button.y = 33;
        b.button.button = SDL_BUTTON_RIGHT;
        qz::scaleEventToPixels(b, 1.5f);
        EXPECT_EQ(b.button.x, 150);
        EXPECT_EQ(b.button.y, 50);  // 49.5 rounds away from zero
        EXPECT_EQ(b.button.button, SDL_BUTTON_RIGHT);
    }

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.mouseX = 7;
    wheel.wheel.mouseY = 9;
    wheel.wheel.y = 1;
    qz::scaleEventToPixels(wheel, 2.0f);
    EXPECT_EQ(wheel.wheel.mouseX, 14);
    EXPECT_EQ(wheel.wheel.mouseY, 18);
    EXPECT_EQ(wheel.wheel.y, 1);  // the amount is not a position

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    SDL_Event before = key;
    qz::scaleEventToPixels(key, 2.0f);
    EXPECT_EQ(key.key.keysym.sym, before.key.keysym.sym);
}

// The precise amount counts when it isn't zero, so half a notch with y at 0 still gives 0.5 * -48
// = -24. With precise at 0 the whole notches are used: 3 * -48 = -144. A flipped direction changes
// the sign.
TEST(EventScaling, WheelAmountIsMinus48PerNotchReversedWhenFlipped) {
    struct Case { float precise; Sint32 y; Uint32 direction; float amount; };
    const Case cases[] = {
        {1.0f, 1, SDL_MOUSEWHEEL_NORMAL, -48.0f},  {-2.0f, -2, SDL_MOUSEWHEEL_NORMAL, 96.0f},
        {1.0f, 1, SDL_MOUSEWHEEL_FLIPPED, 48.0f},  {0.5f, 0, SDL_MOUSEWHEEL_NORMAL, -24.0f},
        {0.0f, 0, SDL_MOUSEWHEEL_NORMAL, 0.0f},    {0.0f, 3, SDL_MOUSEWHEEL_NORMAL, -144.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        SDL_MouseWheelEvent w{};
        w.preciseY = c.precise;
        w.y = c.y;
        w.direction = c.direction;
        EXPECT_FLOAT_EQ(qz::wheelScrollAmount(w), c.amount);
    }
}

TEST(EventScaling, ResizeEventsAreTheOnlyOnesRecognisedAsResize) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    EXPECT_TRUE(qz::isResizeEvent(e));
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_TRUE(qz::isResizeEvent(e));
    e.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(qz::isResizeEvent(e));
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(qz::isResizeEvent(e));
}

}  // namespace
