#pragma once
// A key of the player's keyboard as the program receives it: the key press
// pushed on SDL's queue as the system puts it there, taken off the queue as
// the shell's loop takes it and handed on by the shell's own routing
// (routeInput: the interface first, then the game).
#include <SDL.h>

#include "app/shell/AppRouting.h"
#include "app/ui/Ui.h"
#include "game/Game.h"

namespace qz::test {

// One press of `key` without modifiers; the other events the queue holds
// (the window's own) stay out of the way.
inline void queuedKeyPress(Ui& ui, Game& game, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(ui.window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    MouseGesture gesture;
    SDL_Event got;
    while (SDL_PollEvent(&got))
        if (got.type == SDL_KEYDOWN) routeInput({ui, &game, gesture}, got);
}

}  // namespace qz::test
