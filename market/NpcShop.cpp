// An NPC's shop: opening it in place of the NPC dialog, with the bag beside it.
#include "game/Game.h"
#include "market/MarketState.h"
#include "quests/QuestsState.h"

#include "net/NetThread.h"

namespace qz {

void Game::openNpcShop(int shopId, const std::string& title) {
    if (shopId < 1) return;
    marketState->npcShopOpen = true;
    marketState->npcShopId = shopId;
    marketState->npcShopTitle = title.empty() ? "loja global" : title;
    // The shop takes the NPC dialog's place and a late click answer must not reopen it.
    questsState->npcDialogShown = false;
    questsState->npcDialogSuppressed = true;
    if (net) net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    openBag();
}

void Game::npcShopPointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }

}  // namespace qz
