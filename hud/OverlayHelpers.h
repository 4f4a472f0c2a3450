#pragma once
// Small services the HUD and the world drawing share: a flat rectangle on the
// game's renderer and a rectangle enlarged about its centre.
#include <cstdint>

namespace qz {

class Game;

// Fills the rectangle (renderer pixels) with one straight-RGBA colour (red in the low byte).
void fillRect(Game& game, float x, float y, float w, float h, std::uint32_t rgba);
// Enlarges the rectangle about its centre by `scale`; a scale of 1 or less leaves it unchanged.
void scaleRectAboutCentre(float scale, float& x, float& y, float& w, float& h);

}  // namespace qz
