#pragma once
// What the market subsystem keeps between frames: the market window and the NPC shop.
#include <string>

namespace qz {

struct MarketState {
    bool marketOpen = false;
    std::string marketScript;
    double marketScriptAt = -1.0;
    bool npcShopOpen = false;
    int npcShopId = 0;
    std::string npcShopTitle;
};

}  // namespace qz
