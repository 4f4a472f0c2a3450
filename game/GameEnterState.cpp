// What entering the map drops: the window state the previous character left.
#include "game/Game.h"

#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "net/NetThread.h"

namespace qz {

void Game::resetWindowStateOnEnter() {
    // Character window.
    characterState->selectedItemId = 0;
    characterState->pendingPoints = {};
    characterState->charTab = 0;
    characterState->detailOpen = false;
    characterState->charScript.clear();
    characterState->starSel = 0;
    // Bag window.
    inventoryState->bagTipItem = 0;
    inventoryState->bagMenuItem = 0;
    inventoryState->bagDialog = 0;
    inventoryState->bagDialogItem = 0;
    inventoryState->bagPressItem = 0;
    inventoryState->bagTab = 0;
    inventoryState->bagToolMode = 0;
    inventoryState->dropStage = 0;
    inventoryState->dropItemId = 0;
    inventoryState->moneyUnlocked = false;
    if (net) net->setRevision("");
    // A paid action's security password is asked again in each login.
    marketState->securityPasswordOk = false;
    // Market automation.
    marketState->marketScript.clear();
    marketState->marketScriptPace = StepPace{};
}

}  // namespace qz
