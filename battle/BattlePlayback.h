#pragma once
// The round playback's small lookup tables that the battle scene uses.
#include <cstdint>
#include <utility>

namespace qz {

class Game;
struct Sprite;

// The hand point of a fairy cast in the 200-unit body frame for a facing
// (taken modulo 8).
void facingVector(int facing, float& x, float& y);

}  // namespace qz
