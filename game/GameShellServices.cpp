// What the game asks of the network subsystem on its own object:
// the security password prompts.
#include "game/Game.h"

namespace qz {

void Game::securityPasswordSetup() {}
void Game::securityNotice(const json& notice) { (void)notice; }

}  // namespace qz
