#pragma once
// The player trade as other windows reach it.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Asks that player to trade (the other-player menu, the messenger).
void tradeRequest(Game& game, std::int64_t playerId, const std::string& name);

}  // namespace qz
