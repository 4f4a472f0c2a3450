#pragma once
// Event coordinates in pixels. SDL reports mouse positions in window points;
// the interface documents, the game and the renderer work in pixels, so every
// position is multiplied by the window's pixel density before it is routed.
#include <SDL.h>

namespace qz {

// Drawable pixels per window point (1 when unknown).
float pixelDensity(SDL_Window* window);

// Multiplies the positions (and relative motions) of mouse motion, button and
// wheel events by the density; other events are left alone.
void scaleEventToPixels(SDL_Event& event, float density);

// The amount the open panels scroll for a wheel event: -48 per notch turned
// away from the user, the sign reversed when SDL reports a flipped wheel.
float wheelScrollAmount(const SDL_MouseWheelEvent& wheel);

// True for the window events that change the window's size.
bool isResizeEvent(const SDL_Event& event);

}  // namespace qz
