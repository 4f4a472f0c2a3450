/*
 * Converts SDL mouse input to the units the interface works in. pixelDensity measures the ratio,
 * scaleEventToPixels rewrites an event in place with it, and the two remaining functions interpret
 * wheel and window events without changing them. Scaling must happen once per event, since a
 * second pass would multiply the positions again.
 */
#include "app/ui/EventScaling.h"

#include <cmath>

namespace qz {

float pixelDensity(SDL_Window* window) {
    if (!window) return 1;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // A zero width has no usable ratio, so the event stays unscaled.
    if (w <= 0 || pw <= 0) return 1;
    return static_cast<float>(pw) / static_cast<float>(w);
}

namespace {
Sint32 scaled(Sint32 v, float density) { return static_cast<Sint32>(std::lround(v * density)); }
}  // namespace

void scaleEventToPixels(SDL_Event& e, float density) {
    if (density == 1.0f) return;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        e.motion.x = scaled(e.motion.x, density);
        e.motion.y = scaled(e.motion.y, density);
        e.motion.xrel = scaled(e.motion.xrel, density);
        e.motion.yrel = scaled(e.motion.yrel, density);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.button.x = scaled(e.button.x, density);
        e.button.y = scaled(e.button.y, density);
        break;
    case SDL_MOUSEWHEEL:
        e.wheel.mouseX = scaled(e.wheel.mouseX, density);
        e.wheel.mouseY = scaled(e.wheel.mouseY, density);
        break;
    default:
        break;
    }
}

float wheelScrollAmount(const SDL_MouseWheelEvent& wheel) {
    float notches = wheel.preciseY;
    // The whole-notch count stands in when preciseY is zero.
    if (notches == 0.0f && wheel.y != 0) notches = static_cast<float>(wheel.y);
    // Half a notch away from the user gives -24, and +24 when the wheel is flipped.
    float amount = -48.0f * notches;
    return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -amount : amount;
}

bool isResizeEvent(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

}  // namespace qz
