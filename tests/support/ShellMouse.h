#pragma once
// The mouse as the application shell hands it on: the interface first, and
// only what it leaves to the game's pointer chain (and, past that, to the
// world). A press also records its button, as the shell does.
#include <SDL.h>

#include "app/ui/Ui.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"

namespace qz::test {

// How far an event the interface leaves travels: on to the world, as the
// shell sends it, or no further than the game's pointer chain (a window's
// tests that must not walk the character on a click beside the window).
enum class MouseReach { World, PointerChain };

// One mouse event at window pixels; true when the interface took it. `held`
// is the button mask a move carries (a drag).
inline bool shellMouse(Ui& ui, Game& game, Uint32 type, float x, float y, MouseReach reach = MouseReach::World,
                       Uint32 held = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
        e.motion.state = held;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    if (type == SDL_MOUSEBUTTONDOWN) game.mouseButtonPressed(SDL_BUTTON_LEFT, 1, false);
    if (ui.processEvent(e)) return true;
    const int phase = type == SDL_MOUSEBUTTONDOWN ? 0 : type == SDL_MOUSEMOTION ? 1 : 2;
    if (!game.handlePointer(phase, x, y) && reach == MouseReach::World) {
        if (phase == 0) game.onMouseDown(x, y);
        else if (phase == 1) game.onMouseMove(x, y);
        else game.onMouseUp(x, y);
    }
    return false;
}

// A move to the point, a press and a release there.
inline void shellClick(Ui& ui, Game& game, float x, float y, MouseReach reach = MouseReach::World) {
    shellMouse(ui, game, SDL_MOUSEMOTION, x, y, reach);
    shellMouse(ui, game, SDL_MOUSEBUTTONDOWN, x, y, reach);
    shellMouse(ui, game, SDL_MOUSEBUTTONUP, x, y, reach);
}

// A click on the middle of an element as drawn (a zoomed window's elements
// are drawn away from their layout box); false when it has no box.
inline bool shellClickElement(Ui& ui, Game& game, Rml::Element* element) {
    if (!element || element->GetOffsetWidth() <= 0.0f) return false;
    const ScreenBox box = screenBox(element);
    shellClick(ui, game, (box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f);
    return true;
}

}  // namespace qz::test
