// Smallest form of the NPC dialog view until it lands.
#include "game/Game.h"

namespace qz {

void Game::syncNpc() {}

}  // namespace qz
