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

BattlePointer& battlePointer(Game&) {
    static BattlePointer pointer;
    return pointer;
}

}  // namespace qz
