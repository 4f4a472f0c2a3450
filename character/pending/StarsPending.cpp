// The open character window's per-frame step, reduced to the constellation
// work it runs until the window's own step lands.
#include "game/Game.h"
#include "character/CharacterState.h"

namespace qz {

void Game::characterTick() {
    if (characterState->charTab == 2) starPalaceTick();
    starFinishCheck();
    starWindowRefresh();
}

}  // namespace qz
