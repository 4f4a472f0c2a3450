/*
 * Builds SDL mouse events from points in window pixels and pushes them on SDL's queue. Each push
 * first converts its point with windowPointOfPixels, the inverse of the scaling done when events
 * are routed. Nothing is handled here: the effect comes when the queue is read.
 */
#include "app/ui/PointerEvents.h"

#include <cmath>

#include "app/ui/EventScaling.h"

namespace qz {

namespace {

Uint32 windowIdOf(SDL_Window* window) { return window ? SDL_GetWindowID(window) : 0; }

}  // namespace

SDL_Point windowPointOfPixels(SDL_Window* window, float x, float y) {
    float density = pixelDensity(window);
    if (!(density > 0.0f) || !std::isfinite(density)) density = 1.0f;
    // Whole points lose detail: at density 2, pixel 301 becomes point 150, which scales back to
    // 300. floor also sends -0.5 to -1, where a plain cast would give 0.
    return {static_cast<int>(std::floor(x / density)), static_cast<int>(std::floor(y / density))};
}

void pushPointerMove(SDL_Window* window, float x, float y, Uint32 buttonsHeld) {
    const SDL_Point at = windowPointOfPixels(window, x, y);
    // Zero-initialised, so xrel and yrel stay 0 in a synthetic move.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowIdOf(window);
    e.motion.state = buttonsHeld;
    e.motion.x = at.x;
    e.motion.y = at.y;
    SDL_PushEvent(&e);
}

void pushPointerButton(SDL_Window* window, bool down, float x, float y, Uint8 clicks, Uint8 button) {
    const SDL_Point at = windowPointOfPixels(window, x, y);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowIdOf(window);
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

void pushPointerClick(SDL_Window* window, float x, float y, int clicks, Uint8 button) {
    for (int n = 1; n <= clicks; ++n) {
        // SDL's click count is a Uint8: without the cap the 256th click would be sent as 0. A
        // count of zero or less queues nothing.
        const Uint8 count = static_cast<Uint8>(n < 255 ? n : 255);
        pushPointerButton(window, true, x, y, count, button);
        pushPointerButton(window, false, x, y, count, button);
    }
}

void pushPointerWheel(SDL_Window* window, float x, float y, int notches) {
    const SDL_Point at = windowPointOfPixels(window, x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowIdOf(window);
    e.wheel.y = notches;
    // Both wheel fields agree because readers look at preciseY before y.
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    SDL_PushEvent(&e);
}

}  // namespace qz
