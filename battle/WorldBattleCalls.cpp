#include "battle/WorldBattleCalls.h"

#include <SDL.h>
#include <string>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

int& pendingActorMenuAction(Game&) {
    static int action = 0;
    return action;
}

void actorMenuAction(Game& game, const std::string& action, std::int64_t targetId, const std::string& targetName) {
    game.battle->actorMenuName = targetName;
    SDL_Log("[mundo] acao %s para %lld (%s)", action.c_str(), static_cast<long long>(targetId), targetName.c_str());
}

void openActorMenu(Game&, const Actor& player, float xDp, float yDp) {
    SDL_Log("[mundo] menu do jogador %lld em %.0f,%.0f", static_cast<long long>(player.id), static_cast<double>(xDp),
            static_cast<double>(yDp));
}

BattlePointer& battlePointer(Game&) {
    static BattlePointer pointer;
    return pointer;
}

}  // namespace qz
