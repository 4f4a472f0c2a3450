// The buy dialog's opening for an item sold outside the catalogue, until the
// market's own lands: it only says what was asked.
#include <SDL.h>

#include "game/Game.h"

namespace qz {

void Game::marketBuyOpen(std::int64_t shopSlotId, const std::string& name, const std::string& iconCode, double gold,
                         double bonus, int color) {
    (void)iconCode, (void)color;
    SDL_Log("[loja] compra de %s (vaga %lld, ouro %.0f, bonus %.0f) ainda sem janela", name.c_str(),
            static_cast<long long>(shopSlotId), gold, bonus);
}

}  // namespace qz

// The open character window's per-frame step, reduced to the constellation
// work it runs until the window's own step lands.
#include "character/CharacterState.h"

namespace qz {

void Game::characterTick() {
    if (characterState->charTab == 2) starPalaceTick();
    starFinishCheck();
    starWindowRefresh();
}

}  // namespace qz
