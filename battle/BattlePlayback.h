#pragma once
// The round playback's small lookup tables that the battle scene uses.
#include <cstdint>
#include <utility>

namespace qz {

class Game;
struct Sprite;

// The hand point in the 200-unit sprite frame for a facing (taken modulo 8).
std::pair<float, float> facingVector(int facing);
// The RGB colour (0xRRGGBB) of a battle text kind 1..6; gold for others.
std::uint32_t fxKindColor(int kind);

}  // namespace qz
