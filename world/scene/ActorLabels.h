#pragma once
// Small text builders for the names floating above actors and for the HUD.
#include <string>

namespace qz {

// Coloured "VIPn" tag that precedes a VIP player's name; empty outside 1..9.
std::string vipTagRml(int level);
// "Mundo " and the world number.
std::string worldLabel(int world);

class Game;
// Empties every world label not placed this frame.
void releaseUnusedLabels(Game& game);

}  // namespace qz
