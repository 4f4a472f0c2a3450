#pragma once
// Synthetic pointer input: the events a player's mouse puts on SDL's queue,
// pushed there so that they take the application's whole event routing (the
// interface, then the game). Points are given in window pixels, the
// coordinates of the interface, the game and the renderer; the events carry
// window points, as SDL's own do, and the routing multiplies them by the
// window's pixel density (scaleEventToPixels) on their way in.
#include <SDL.h>

namespace qz {

// The window point whose pixels hold the point (x, y) in window pixels: the
// point divided by the window's pixel density (pixelDensity), rounded down.
SDL_Point windowPointOfPixels(SDL_Window* window, float x, float y);

// The pointer moved to the point; `buttonsHeld` the mask of the buttons down
// meanwhile (SDL_BUTTON_LMASK for a drag), none by default.
void pushPointerMove(SDL_Window* window, float x, float y, Uint32 buttonsHeld = 0);

// The button pressed (`down`) or let go at the point; `clicks` counts a
// quick series as SDL does (2 for the second press of a double click).
void pushPointerButton(SDL_Window* window, bool down, float x, float y, Uint8 clicks = 1,
                       Uint8 button = SDL_BUTTON_LEFT);

// A click at the point, a press and a release; with `clicks` 2 a double
// click, its two clicks queued together as the system queues a quick pair
// (the second counted as the second), well within any double-click interval.
void pushPointerClick(SDL_Window* window, float x, float y, int clicks = 1, Uint8 button = SDL_BUTTON_LEFT);

// The wheel turned `notches` at the point, away from the user when positive.
void pushPointerWheel(SDL_Window* window, float x, float y, int notches);

}  // namespace qz
