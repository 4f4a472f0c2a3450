// Group invitations.
#include "social/GroupInvite.h"

#include "game/Game.h"

namespace qz {

void inviteToGroup(Game& game, std::int64_t playerId) {
    // Tested before the preference, so an ignored id returns silently, with no toast even when
    // group joining is switched off.
    if (playerId < 1 || playerId == game.player.id) return;
    if (!game.prefEnabled("allowGroupJoin")) {
        game.showToast("Entrada em grupo esta desativada nas configuracoes.");
        return;
    }
    game.sendRpc("groupInvite", nlohmann::json::array({nullptr, playerId}));
}

}  // namespace qz
