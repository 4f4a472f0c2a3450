// Pinching the HUD to scale it.
#include "game/Game.h"


namespace qz {

void Game::beginHudPinch() {}

void Game::hudPinch(float ratio) { (void)ratio; }

void Game::endHudPinch() {}

}  // namespace qz
