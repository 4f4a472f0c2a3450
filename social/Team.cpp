// The player's team as the service pushes it.
#include "game/Game.h"

namespace qz {

void Game::groupEvent(const std::string& name, const json& data) { (void)name, (void)data; }

}  // namespace qz
