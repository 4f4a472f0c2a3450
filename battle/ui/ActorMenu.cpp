// The menu on another player: portrait, name, class, level and title, and
// the actions on that player; challenging needs the button held for 1 s.
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::openActorMenu(const Actor&, float, float) {}
void Game::actorMenuAction(const std::string&) {}
void Game::actorMenuDetails(const json&) {}
void Game::syncActorMenu() {}

}  // namespace qz
