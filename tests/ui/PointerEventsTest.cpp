// The synthetic pointer events as SDL's queue hands them on: in order, for
// the game's window, at the window point holding the pixel asked for, and a
// double click's second press and release counted as the second.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/ui/EventScaling.h"
#include "app/ui/PointerEvents.h"

namespace {

// Pushes synthetic pointer events for a hidden window, takes them back from SDL's real queue and
// checks their order and fields. Each test pushes first and then calls queued() once, which
// empties the queue of pointer events and scales them, so the expected positions are in pixels.
// The window made in SetUp supplies both the id the events carry and the density used for scaling.
class PointerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is picked while the video subsystem starts, so the hint has to be set before
        // it. The offscreen driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("pointer", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Starting up and creating the window can queue events of their own. Dropping them leaves
        // the queue to what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so the window may still be null
        // here.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // The pointer events queued, in order, scaled to pixels as the routing scales them.
    std::vector<SDL_Event> queued() {
        // SDL_PeepEvents doesn't gather events by itself, so the pump comes first.
        SDL_PumpEvents();
        std::vector<SDL_Event> out;
        SDL_Event e;
        // The type range spans motion, button down, button up and wheel. Events of other types
        // stay in the queue and don't disturb the counts.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) == 1) {
            qz::scaleEventToPixels(e, qz::pixelDensity(window));
            out.push_back(e);
        }
        return out;
    }
    SDL_Window* window = nullptr;
};

// The five events are one motion and two press and release pairs. The point (79.6, 26.3) lies
// inside pixel (79, 26), so the fraction is dropped; rounding would give 80, the next pixel.
TEST_F(PointerEventsTest, ADoubleClickIsTwoPairsAtThePixelAskedFor) {
    qz::pushPointerMove(window, 79.6f, 26.3f);
    qz::pushPointerClick(window, 79.6f, 26.3f, 2);
    const std::vector<SDL_Event> events = queued();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, static_cast<Uint32>(SDL_MOUSEMOTION));
    EXPECT_EQ(events[0].motion.x, 79);
    EXPECT_EQ(events[0].motion.y, 26);
    // The move was pushed without a button mask, so it must read as a hover and not as a drag.
    EXPECT_EQ(events[0].motion.state, 0u);
    const Uint32 types[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP};
    const Uint8 clicks[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        const SDL_MouseButtonEvent& b = events[static_cast<std::size_t>(i) + 1].button;
        EXPECT_EQ(b.type, types[i]) << i;
        EXPECT_EQ(b.clicks, clicks[i]) << i;
        EXPECT_EQ(b.button, SDL_BUTTON_LEFT) << i;
        EXPECT_EQ(b.state, b.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED) << i;
        EXPECT_EQ(b.windowID, SDL_GetWindowID(window)) << i;
        EXPECT_EQ(b.x, 79) << i;
        EXPECT_EQ(b.y, 26) << i;
    }
}

// Here the move carries the left button's mask, which marks it as a drag. The release names the
// right button explicitly, showing that the button argument reaches the event instead of a fixed
// left button.
TEST_F(PointerEventsTest, ADragHoldsItsButtonAndTheWheelTurnsWhereAsked) {
    qz::pushPointerButton(window, true, 10.0f, 12.0f);
    qz::pushPointerMove(window, 40.9f, 12.0f, SDL_BUTTON_LMASK);
    qz::pushPointerButton(window, false, 40.9f, 12.0f, 1, SDL_BUTTON_RIGHT);
    qz::pushPointerWheel(window, 55.5f, 66.6f, -2);
    const std::vector<SDL_Event> events = queued();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].motion.state, static_cast<Uint32>(SDL_BUTTON_LMASK));
    EXPECT_EQ(events[1].motion.x, 40);
    EXPECT_EQ(events[2].button.button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(events[3].type, static_cast<Uint32>(SDL_MOUSEWHEEL));
    EXPECT_EQ(events[3].wheel.y, -2);
    // The whole and the precise amount must agree, since wheelScrollAmount reads the precise one
    // when it isn't zero.
    EXPECT_EQ(events[3].wheel.preciseY, -2.0f);
    EXPECT_EQ(events[3].wheel.mouseX, 55);
    EXPECT_EQ(events[3].wheel.mouseY, 66);
}

}  // namespace
