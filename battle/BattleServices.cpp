// What the game core and the panels ask of the battle subsystem: its pushes,
// the answers to its calls, its windows, its pointer, its effect textures and
// its test hooks. Smallest bodies until the battle code arrives.
#include "battle/Battle.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudState.h"

namespace qz {


bool battleLayoutActive(Game& game) { return game.battle->battleOpen; }

}  // namespace qz
