#pragma once
// What the market subsystem keeps between frames: the catalogue, the market
// window and the NPC shop.
#include <string>

#include "market/MarketCatalogue.h"
#include "market/NpcShopState.h"
#include "market/NpcTravelState.h"
#include "market/RechargeState.h"

namespace qz {

struct MarketState {
    MarketCatalogue catalogue;

    bool marketOpen = false;
    bool marketDirty = true;  // the market's markup is rebuilt on the next frame
    std::string marketScript;
    double marketScriptAt = -1.0;

    // Shared by the market and the NPC shop windows.
    int shopHoverIndex = -1;  // catalogue index of the card under the pointer
    int shopPage = 0;
    int shopSelected = -1;  // catalogue index whose tip is shown

    bool npcShopMode = false;  // the catalogue holds the NPC shop's items
    int npcShopId = 0;
    // The NPC shop window.
    NpcShopState npcShop;
    // Walking and travelling to NPCs.
    NpcTravelState travel;
    // The recharge window.
    RechargeState recharge;
    // A message that replaces the market's empty-grid text.
    std::string marketNotice;
    // The player-to-player trade window is open (it shares the bag).
    bool tradeOpen = false;
};

}  // namespace qz
