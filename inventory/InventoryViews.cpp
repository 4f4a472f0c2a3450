// The HUD's quick-use buttons put the bag into its use mode.
#include "inventory/InventoryViews.h"

#include "game/Game.h"
#include "inventory/InventoryState.h"

namespace qz {

void setBagItemChoice(Game& game, bool onPet) {
    BagState& bag = *game.inventoryState;
    bag.bagToolMode = kBagToolNone;
    bag.bagUseMode = true;
    bag.bagUseOnPet = onPet;
    bag.bagMenuItem = 0;
    bag.bagTipItem = 0;
    bag.bagDirty = true;
}

}  // namespace qz
