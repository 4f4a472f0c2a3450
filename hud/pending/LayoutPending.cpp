// Smallest bodies of the link previews the quest guide calls.
#include "hud/pending/LayoutPending.h"

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "net/NetThread.h"

namespace qz {

void requestMonsterCard(Game& game, std::int64_t creatureId) {
    if (creatureId <= 0 || !game.net) return;
    game.net->rpc("getMonsterCard", nlohmann::json::array({nullptr, creatureId}));
}

}  // namespace qz
