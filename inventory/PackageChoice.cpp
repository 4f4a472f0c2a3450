// The package choice window: opening it for a package and its test hook.
#include "game/Game.h"

namespace qz {

void Game::packageChoiceOpen(const json& package) { (void)package; }

void Game::packageChoiceTestTick() {}

}  // namespace qz
