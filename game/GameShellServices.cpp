// What the game asks of the network and asset subsystems on its own object:
// the security password prompts and the sound-effect test hook.
#include "game/Game.h"

namespace qz {

void Game::securityPasswordSetup() {}
void Game::securityNotice(const json& notice) { (void)notice; }
void Game::sfxTestTick() {}

}  // namespace qz
