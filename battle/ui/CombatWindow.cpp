// The auto-combat settings window: the character's and the pet's default
// attack skill, automatic defence and four rules each (a skill or an item
// with an HP or MP threshold), edited by drag and drop.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::openCombat() {
    battle->combatWindows.combatOpen = true;
    battle->combatWindows.combatDirty = true;
}
void Game::syncCombat() {}
bool Game::combatWindowOpen() { return battle->combatWindows.combatOpen; }
void Game::combatPointer(int, float, float) {}
void Game::combatDrop(float, float, const json&, int) {}
void Game::combatWindowPlacement(float& left, float& top, float& scale) { left = top = 0.0f, scale = 1.0f; }
void Game::setCombatThreshold(int, int, float) {}
int Game::bagCountOf(std::int64_t) { return -1; }

}  // namespace qz
