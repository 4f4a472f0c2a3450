#pragma once
// The player's mouse as the program receives it: each event pushed on SDL's
// queue as the system puts it there (app/ui/PointerEvents.h), taken off the
// queue as the shell's loop takes it, scaled to pixels and handed on by the
// shell's own routing (routeInput: the interface first, then the game's
// windows, then the world), with a frame of the test's after each.
//
//   QueuedMouse mouse(ui, *game, [&] { frame(); });
//   mouse.drag({x0, y0}, {x1, y1});
#include <SDL.h>

#include <functional>
#include <utility>

#include "app/shell/AppRouting.h"
#include "app/ui/EventScaling.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "game/Game.h"

namespace qz::test {

class QueuedMouse {
public:
    QueuedMouse(Ui& ui, Game& game, std::function<void()> frame = {})
        : ui_(ui), game_(game), frame_(std::move(frame)) {}

    // The pointer moved to the point (window pixels), `held` the buttons down.
    void move(SDL_FPoint at, Uint32 held = 0) {
        pushPointerMove(ui_.window(), at.x, at.y, held);
        deliver();
    }
    void press(SDL_FPoint at, Uint8 button = SDL_BUTTON_LEFT) {
        pushPointerButton(ui_.window(), true, at.x, at.y, 1, button);
        deliver();
    }
    void release(SDL_FPoint at, Uint8 button = SDL_BUTTON_LEFT) {
        pushPointerButton(ui_.window(), false, at.x, at.y, 1, button);
        deliver();
    }
    void click(SDL_FPoint at) {
        move(at);
        press(at);
        release(at);
    }
    // A right click: the second button pressed and let go at the point.
    void rightClick(SDL_FPoint at) {
        move(at);
        press(at, SDL_BUTTON_RIGHT);
        release(at, SDL_BUTTON_RIGHT);
    }
    // A double click as the system reports it: two clicks queued together,
    // the second press counted as the second of a series.
    void doubleClick(SDL_FPoint at) {
        move(at);
        pushPointerClick(ui_.window(), at.x, at.y, 2);
        deliver();
    }
    // A drag as a hand makes it: to the start, the press, `steps` moves with
    // the left button held along the way to the end, the release there.
    void drag(SDL_FPoint from, SDL_FPoint to, int steps = 3) {
        move(from);
        press(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, SDL_BUTTON_LMASK);
        }
        release(to);
    }

private:
    // Every queued mouse event through the shell's routing; what else the
    // queue holds (the window's own events) stays out of a test's way.
    void deliver() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type != SDL_MOUSEMOTION && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) continue;
            scaleEventToPixels(e, pixelDensity(ui_.window()));
            routeInput({ui_, &game_, gesture_}, e);
            if (frame_) frame_();
        }
    }

    Ui& ui_;
    Game& game_;
    std::function<void()> frame_;
    MouseGesture gesture_;
};

}  // namespace qz::test
