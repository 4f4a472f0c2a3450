// Answers of the bag's item prompts.
#include "game/Game.h"
#include "inventory/InventoryState.h"

#include <string>

namespace qz {

void Game::bagItemAction(const std::string& action, const std::string& id) {
    (void)id;
    if (action == "m-ok") inventoryState->bagPromptOpen = false;
}

}  // namespace qz
