// Player trade: its pushes and the answers to its calls.
#include "game/Game.h"

namespace qz {

void Game::tradeEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }

void Game::tradeRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

}  // namespace qz
