// The market window in its smallest form: opening it and its actions.
#include "game/Game.h"
#include "market/MarketState.h"

namespace qz {

void Game::openMarket() { marketState->marketOpen = true; }

void Game::marketAction(const std::string& act, const std::string& id) { (void)act, (void)id; }

void Game::marketRpcResult(const std::string& method, bool ok, const json& result) {
    (void)ok;
    rechargeRpcResult(method, result);
}

}  // namespace qz
