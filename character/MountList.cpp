// The player's mount list as the service pushes it.
#include "game/Game.h"

namespace qz {

void Game::mountListEvent(const std::string& name, const json& data) { (void)name, (void)data; }

}  // namespace qz
