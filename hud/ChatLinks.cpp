// The chat's links: their per-frame tick.
#include "game/Game.h"

namespace qz {

void Game::linkTick() {}

}  // namespace qz
