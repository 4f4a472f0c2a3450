// The casino: opening one of its rooms and the answers to its calls.
#include "game/Game.h"

namespace qz {

void Game::openCasino(bool silverRoom) { (void)silverRoom; }

void Game::casinoRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

}  // namespace qz
