// Answers to the quest calls and to the sanctity navigation.
#include "game/Game.h"

namespace qz {

void Game::questRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

void Game::santNavigateResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

}  // namespace qz
