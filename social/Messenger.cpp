// Private messages as the service pushes them.
#include "game/Game.h"

namespace qz {

void Game::messengerEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }

}  // namespace qz
