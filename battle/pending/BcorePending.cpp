// Smallest bodies of battle operations other parts of the battle build
// (targeting, the command bar's alert, the layout preview, the automatic
// battle, the round playback's buffs, the battle window's blocks).
#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::battleTarget(int) {}
void Game::battleAlert(const std::string& text) {
    battle->alertText = text;
    battle->alertUntil = gameTime + 1.5;
    battle->battleDirty = true;
}
void Game::showBattleLayoutPreview() {}
void Game::clearBattleLayoutPreview() { battle->layoutPreviewShown = false; }
void Game::autoBattleStep() {}
void Game::syncBattleBuffs() {}
void Game::syncBattleWindow() {}
void Game::battleSpeedChanged(const std::string&) {}

}  // namespace qz
