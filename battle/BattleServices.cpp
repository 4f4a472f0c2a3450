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

// Skill-effect frames are fetched when they are first drawn.
void Game::loadSkillEffect(int effectId) { (void)effectId; }
void skillsEvent(Game&, const NetEvent& event, const nlohmann::json& data) { (void)event, (void)data; }

void skillLearnResult(Game&, const std::string& method, bool ok, const nlohmann::json& result) {
    (void)method, (void)ok, (void)result;
}

void syncSkillTip(Game&) {}
void openSkills(Game&) {}
bool battleLayoutActive(Game& game) { return game.battle->battleOpen; }

}  // namespace qz

namespace qz {

// Smallest forms until the battle windows land: no window to draw, no
// battle use of the hotbar, the automatic-battle switch only reports.
void syncSkills(Game&) {}
std::string petSkillIconCode(const Game&, std::int64_t) { return {}; }

}  // namespace qz
