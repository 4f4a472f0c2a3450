// Smallest bodies of battle operations built elsewhere, so the battle runs
// end to end.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/pending/BcorePending.h"
#include "game/Game.h"
#include "util/Json.h"
#include "world/World.h"

namespace qz {

void playBattleStartSfx(Game& game) { playSound(game, "batalha_inicio.wav"); }

}  // namespace qz
