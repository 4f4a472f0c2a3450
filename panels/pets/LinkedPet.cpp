// The card of a pet someone linked in the chat.
#include "game/Game.h"

namespace qz {

void Game::showLinkedPet(const json& pet) { (void)pet; }

}  // namespace qz
