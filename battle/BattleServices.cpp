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

void skillsEvent(Game&, const NetEvent& event, const nlohmann::json& data) { (void)event, (void)data; }

void skillLearnResult(Game&, const std::string& method, bool ok, const nlohmann::json& result) {
    (void)method, (void)ok, (void)result;
}

void syncSkillTip(Game&) {}
void hotbarDragTest(Game&) {}
void openCombat(Game&) {}
void openSkills(Game&) {}
bool battleLayoutActive(Game& game) { return game.battle->battleOpen; }

}  // namespace qz

namespace qz {

// Smallest forms until the battle windows land: no window to draw, no
// battle use of the hotbar, the automatic-battle switch only reports.
void syncCombat(Game&) {}
void syncActorMenu(Game&) {}
void syncSkills(Game&) {}
double hotbarDragEndTime(const Game&) { return -1e9; }
std::string petSkillIconCode(const Game&, std::int64_t) { return {}; }
std::string shortcutIconPath(const Game&, const std::string&, std::int64_t) { return {}; }

}  // namespace qz
