// Using an item of the bag.
#include "game/Game.h"

#include <SDL.h>

namespace qz {

void Game::bagUse(std::int64_t instanceId, bool flag) {
    // The bag window's use command (item checks, messages, the use call)
    // lives with the bag; until then the request is only logged.
    (void)flag;
    SDL_Log("Bolsa: usar item %lld", static_cast<long long>(instanceId));
}

}  // namespace qz
