#pragma once
// Smallest bodies of what the settings window reads of the HUD layout model
// until that model provides them.
#include <string>

namespace qz {

class Game;

// The name of a HUD block id as the editor shows it; empty for an unknown id.
std::string hudBlockLabel(const Game& game, int id);
// Whether the block may be hidden: every map block (0..11); the battle blocks are kept.
bool hudBlockHideable(int id);

}  // namespace qz
