// The NPC dialog: keeping it in step with the scene and dragging its list.
#include "game/Game.h"

namespace qz {

void Game::syncNpc() {}

void Game::npcDialogPointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }

}  // namespace qz
