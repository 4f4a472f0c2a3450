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


void hotbarDragTest(Game&) {}
void openCombat(Game&) {}
bool battleLayoutActive(Game& game) { return game.battle->battleOpen; }

}  // namespace qz

namespace qz {

// Smallest forms until the battle windows land: no window to draw, no
// battle use of the hotbar, the automatic-battle switch only reports.
void syncCombat(Game&) {}
void syncActorMenu(Game&) {}
double hotbarDragEndTime(const Game&) { return -1e9; }
std::string shortcutIconPath(const Game&, const std::string&, std::int64_t) { return {}; }

}  // namespace qz
