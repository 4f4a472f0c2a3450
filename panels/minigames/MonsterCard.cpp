// The card of a monster someone linked or looked up.
#include "game/Game.h"

namespace qz {

void Game::showMonsterCard(const json& monster) { (void)monster; }

}  // namespace qz
