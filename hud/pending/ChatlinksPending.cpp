// Smallest forms of the replay request and the achievement tooltip, each
// within its contract.
#include "hud/pending/ChatlinksPending.h"

#include <SDL.h>

#include "game/Game.h"

namespace qz {

void watchReplay(Game&, std::int64_t replayId) {
    SDL_Log("[batalha] replay %lld pedido sem tela de batalha", static_cast<long long>(replayId));
}

std::string achievementTipMarkup(std::int64_t) { return {}; }

}  // namespace qz
