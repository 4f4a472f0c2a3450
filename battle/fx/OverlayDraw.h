#pragma once
// Small drawing helpers shared by the battle-screen overlays, the battle
// ambient and the knock-out splash: colours from float channels and quads
// of the effect strip or the white texture, all in screen pixels.
#include <cstdint>

namespace qz {

class Game;

// Each channel truncated into 0..255 (NaN counts as 0); R in the low byte.
std::uint32_t overlayRgba(float r, float g, float b, float a);
// A quad of one effect-strip cell by its top-left corner; nothing while the strip is missing.
void overlayCell(Game& game, int cell, float left, float top, float w, float h, std::uint32_t colour, bool additive);
// The same centred on (cx, cy) and rotated by `angle` degrees about its centre.
void overlayCellAt(Game& game, int cell, float cx, float cy, float w, float h, float angle, std::uint32_t colour,
                   bool additive);
// A quad of the renderer's white texture.
void overlayWhite(Game& game, float left, float top, float w, float h, std::uint32_t colour, bool additive = false);
// The interface's pixel ratio (battle units to pixels) and the screen size in pixels.
float overlayDp(const Game& game);
float overlayScreenW(const Game& game);
float overlayScreenH(const Game& game);

}  // namespace qz
