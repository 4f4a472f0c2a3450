// Smallest forms of what the player menu calls in code that other work
// provides: each sends its call or reports itself in the log.
#include "battle/pending/CombatuiPending.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "net/NetThread.h"

namespace qz {

namespace {

bool otherPlayer(const Game& game, std::int64_t playerId) { return playerId >= 1 && playerId != game.player.id; }

}  // namespace

void openPrivateChat(Game& game, std::int64_t playerId, const std::string& name) {
    (void)name;
    if (game.net) game.net->rpc("createChatPanel", nlohmann::json::array({nullptr, playerId}));
}

void requestGroupJoin(Game& game, std::int64_t playerId) {
    if (!otherPlayer(game, playerId)) return;
    if (!game.prefEnabled("allowGroupJoin")) {
        game.showToast("Entrada em grupo esta desativada nas configuracoes.");
        return;
    }
    if (game.net) game.net->rpc("groupRequest", nlohmann::json::array({nullptr, playerId}));
}

void addFriend(Game& game, std::int64_t playerId) {
    if (!otherPlayer(game, playerId)) return;
    if (game.net) game.net->rpc("addFriend", nlohmann::json::array({nullptr, playerId}));
}

void openPlayerInfo(Game&, std::int64_t playerId, const std::string& name, int mode) {
    if (playerId < 1) return;
    SDL_Log("[info] ficha de %lld (%s) modo %d ainda nao disponivel", static_cast<long long>(playerId), name.c_str(),
            mode);
}

bool hasOwnTeam(const Game&) { return false; }

}  // namespace qz
