// Smallest forms of the player trade until it lands.
#include "game/Game.h"

#include <SDL.h>

#include "market/MarketViews.h"
#include "market/trade/Trade.h"
#include "world/World.h"

namespace qz {

// Inert trade entry points: pushes and results are ignored, no offer ever holds anything, and a
// request only writes a log line. No state is kept between calls.
void Game::tradeEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }

void Game::tradeRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

// False tells the caller that the trade did not take the item.
bool Game::tradeAddItem(std::int64_t instanceId) { return (void)instanceId, false; }
bool Game::tradeAddPet(int petPlace) { return (void)petPlace, false; }
bool Game::tradeOfferHasItem(std::int64_t instanceId) { return (void)instanceId, false; }
bool Game::tradeOfferHasPet(std::int64_t petId) { return (void)petId, false; }
bool Game::isOverTradeWindow(float x, float y) { return (void)x, (void)y, false; }

void tradeRequest(Game&, std::int64_t playerId, const std::string& name) {
    // The cast matches %lld on platforms where std::int64_t is a plain long.
    SDL_Log("[troca] pedido para %lld (%s) ainda nao disponivel", static_cast<long long>(playerId), name.c_str());
}

// False reports that the text was not handled as a trade record.
bool logTradeResult(Game&, const std::string& text) {
    (void)text;
    return false;
}

void syncTrade(Game&) {}

}  // namespace qz
