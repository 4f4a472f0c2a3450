// Smallest bodies of battle operations other parts of the battle build
// (the layout preview, the round playback's buffs, the battle window's
// blocks).
#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::showBattleLayoutPreview() {}
void Game::clearBattleLayoutPreview() { battle->layoutPreviewShown = false; }
void Game::syncBattleBuffs() {}
void Game::syncBattleWindow() {}
void Game::battleSpeedChanged(const std::string&) {}

}  // namespace qz
