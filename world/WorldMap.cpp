// The world-map panel.
#include "game/Game.h"

namespace qz {

void Game::openMapPanel() {}

}  // namespace qz
