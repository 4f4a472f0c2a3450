// Smallest bodies of the battle events, results, shortcuts and frame driver
// until their real forms land in this branch.
#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::battleEvent(const std::string&, const json&) {}
void Game::battleRpcResult(const std::string&, bool, const json&) {}
void Game::requestBattleState(bool, const std::string&) {}
void Game::battleEnvelope(const json&) {}
bool Game::battleUseShortcut(int) { return false; }
int Game::petSkillLevel(std::int64_t) { return 0; }
bool potionKind(const nlohmann::json&) { return false; }
void Game::syncBattle() {}

}  // namespace qz
