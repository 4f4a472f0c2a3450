// The bag's actions, tool taps and the results of its calls.
#include "game/Game.h"
#include "inventory/InventoryState.h"

#include <string>

namespace qz {

void Game::bagItemAction(const std::string& action, const std::string& id) {
    (void)id;
    if (action == "m-ok") inventoryState->bagDialog = kBagDialogNone;
}

void Game::bagTapItem(std::int64_t instanceId, int slotId) { (void)instanceId, (void)slotId; }

void Game::bagRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

}  // namespace qz
