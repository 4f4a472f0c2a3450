// Smallest form of what the player menu calls in code that other work
// provides: it reports itself in the log.
#include "battle/pending/CombatuiPending.h"

#include <SDL.h>

namespace qz {

void openPlayerInfo(Game&, std::int64_t playerId, const std::string& name, int mode) {
    if (playerId < 1) return;
    SDL_Log("[info] ficha de %lld (%s) modo %d ainda nao disponivel", static_cast<long long>(playerId), name.c_str(),
            mode);
}

}  // namespace qz
