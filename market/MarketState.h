#pragma once
// What the market subsystem keeps between frames: the catalogue, the market
// window, the buy dialog with its pending purchase, and the NPC shop.
#include <memory>
#include <string>

#include "market/MarketCatalogue.h"
#include "market/NpcShopState.h"
#include "market/NpcTravelState.h"
#include "market/RechargeState.h"
#include "market/trade/TradeState.h"
#include "util/StepPace.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

// Game seconds between two commands of the market's and NPC shop's scripts.
inline constexpr double kShopScriptStepSeconds = 1.5;

struct CasinoState;

struct MarketState : TradeState {
    MarketCatalogue catalogue;

    // The market window.
    Rml::ElementDocument* marketDoc = nullptr;  // kept for the life of the game
    bool marketOpen = false;
    bool marketDirty = true;  // the market's markup is rebuilt on the next frame
    std::string marketTab = "destaque";
    std::string marketSearch;
    std::string marketNotice;  // replaces the empty-grid text when set
    int marketBannerStep = 0;
    std::string marketScript;
    StepPace marketScriptPace;  // when the script's next command comes due
    float marketLastScale = 0.0f;

    // Shared by the market and the NPC shop windows.
    int shopHoverIndex = -1;  // catalogue index of the card under the pointer
    int shopPage = 0;
    int shopSelected = -1;  // catalogue index whose tip is shown

    // The buy dialog and its pending purchase.
    Rml::ElementDocument* buyDoc = nullptr;
    MarketEntry buyEntry;
    int buyIndex = -1;  // -1: an item offered by another window
    int buyQty = 1;
    int buyMax = 99999;
    std::string buyPayMode;
    bool buyCoinOnly = false;
    bool buyKeypadOpen = false;
    bool buyKeypadFresh = true;
    std::string buyPassword;
    bool buyPending = false;  // the purchase call waits for its result
    int buyPassStage = 0;     // 0 none asked, 1 asked before sending, 2 the server asked
    // A paid action's security password was accepted in this login.
    bool securityPasswordOk = false;

    bool npcShopMode = false;  // the catalogue holds the NPC shop's items
    int npcShopId = 0;
    // The NPC shop window.
    NpcShopState npcShop;
    // Walking and travelling to NPCs.
    NpcTravelState travel;
    // The recharge window.
    RechargeState recharge;
    // The casino: created on first opening, replaced on a change of room.
    std::shared_ptr<CasinoState> casinoState;
    Rml::ElementDocument* casinoDoc = nullptr;
    // The scale last given to that document's window (below 0: none yet);
    // it belongs to the document, so a new game's document gets its own.
    float casinoDocScale = -1.0f;
};

}  // namespace qz
