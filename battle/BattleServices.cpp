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
void hotbarDragTest(Game&) {}
void openCombat(Game&) {}
void openSkills(Game&) {}
// The battle scene is drawn by the battle code once it exists; the map frame
// stays empty in its place until then. Its first frame starts the intro.
void drawBattle(Game& game) {
    if (game.battle->introStartAt == -2.0) game.battle->introStartAt = game.gameTime;
}

bool battleLayoutActive(Game& game) { return game.battle->battleOpen; }

void setBattleScale(Game& game, int percent) {
    const double kept = std::clamp(static_cast<double>(percent), 0.0, 1000.0);
    const int rounded = static_cast<int>(std::lround(kept / 5.0)) * 5;
    game.battleZoom = std::clamp(rounded, 50, 130);
    game.hud->hudLayoutDirty = true;  // the battle blocks follow the scene's scale
    game.saveSettings();
}

}  // namespace qz

namespace qz {

// Smallest forms until the battle windows land: no window to draw, no
// battle use of the hotbar, the automatic-battle switch only reports.
void syncRevive(Game&) {}
void syncCombat(Game&) {}
void syncActorMenu(Game&) {}
void syncSkills(Game&) {}
bool autoBattleOn(const Game&) { return false; }
void setAutoBattle(Game& game, bool, const std::string& toast) { game.showToast(toast); }
double hotbarDragEndTime(const Game&) { return -1e9; }
std::string petSkillIconCode(const Game&, std::int64_t) { return {}; }
std::string shortcutIconPath(const Game&, const std::string&, std::int64_t) { return {}; }
void watchReplay(Game&, std::int64_t) {}

}  // namespace qz
