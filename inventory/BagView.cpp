// The bag window's per-frame view.
#include "game/Game.h"
#include "inventory/InventoryState.h"

namespace qz {

void Game::syncBag() {}
void Game::syncUseCursor() {}

}  // namespace qz
