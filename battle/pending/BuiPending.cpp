// Smallest bodies of what the battle document asks of the round playback
// (the speech bubbles) until it lands.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::battleBubblesRml(std::string& out) { out.clear(); }

}  // namespace qz
