// Smallest bodies of battle operations other parts of the battle build
// (the layout preview, the round playback's buffs, the battle window's
// blocks).
#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::syncBattleBuffs() {}

}  // namespace qz
