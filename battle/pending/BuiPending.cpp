// Smallest bodies of what the battle document asks of other parts (the
// target prompt, the floating numbers and speech bubbles, the buff badges,
// the automatic battle's turn count) until their own code lands.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::syncTargetPrompt() {}
void Game::syncBattleActors(std::string& out) { out.clear(); }
void Game::battleBubblesRml(std::string& out) { out.clear(); }
std::string Game::buffBadgesRml(const json&, float, float, float, bool, std::vector<BuffRect>*) { return {}; }
int Game::autoBattleTurnsLeft() const { return 0; }

}  // namespace qz
