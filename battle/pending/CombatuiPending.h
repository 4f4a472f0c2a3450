#pragma once
// What the player menu calls in code that other work provides (smallest
// forms in CombatuiPending.cpp until those land): the player information panel.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Opens the player information panel (mode 0: the player's card); ids below 1 are ignored.
void openPlayerInfo(Game& game, std::int64_t playerId, const std::string& name, int mode);

}  // namespace qz
