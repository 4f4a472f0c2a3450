// The constellation's star-addition view.
#include "game/Game.h"

namespace qz {

void Game::openStarAdd() {}

}  // namespace qz
