/*
 * Hands out references into the game's battle members, so callers change the stored values
 * directly.
 */
#include "battle/WorldBattleCalls.h"

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

int& pendingActorMenuAction(Game& game) { return game.battle->actorClickAction; }

BattlePointer& battlePointer(Game& game) { return game.battle->pointer; }

}  // namespace qz
