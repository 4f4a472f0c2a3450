// The bag window: loading and opening its document, closing it, and where
// the inventory's items stand in its tabs and cells.
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "inventory/BagGeometry.h"
#include "inventory/BagPointerRoute.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

// Tabs below this number show numbered slots; tab 6 shows the quest items and anything higher the
// pet items.
constexpr int kPageTabs = 6;

// Loads "bag.rml" when it is not loaded yet and gives its root the bag's
// action handler and the "vert" class; true when the document exists.
bool loadBagDocument(Game& game) {
    BagState& bag = *game.inventoryState;
    // Returning here keeps the action handler and pointer routing from being attached a second
    // time.
    if (bag.bagDocument) return true;
    if (!game.ui) return false;
    bag.bagDocument = game.ui->loadDocument("bag.rml");
    if (!bag.bagDocument) return false;
    // The handler holds a reference to game, which must outlive the document.
    bindActions(bag.bagDocument, "", [&game](const std::string& act, const std::string& id) { game.bagItemAction(act, id); });
    bag.bagDocument->SetClass("vert", true);
    routeBagPointer(game, bag.bagDocument);
    return true;
}

}  // namespace

void Game::preloadBag() {
    if (inventoryState->bagDocument) return;
    // Loading ahead must not show the window, so it is hidden at once; syncBag shows it when
    // bagOpen is set.
    if (loadBagDocument(*this) && ui) ui->hideDocument(inventoryState->bagDocument);
}

void Game::openBag() {
    loadBagDocument(*this);
    BagState& bag = *inventoryState;
    bag.bagOpen = true;
    bag.bagDirty = true;
    bag.bagToolMode = kBagToolNone;
    bag.bagDialog = kBagDialogNone;
    bag.bagTipItem = 0;
    bag.bagMenuItem = 0;
    scheduleInventoryReload(0.0);
    if (net) net->rpc("initViewPetMngP", json::array({nullptr}));
    syncBag();
}

// Also closes the bag, and syncBag then hides the document. A held split (splitItem) and a discard
// in flight (dropItemId) are left alone.
void Game::bagClearSelection() {
    BagState& bag = *inventoryState;
    bag.auxOpen = false;
    bag.auxTip = nullptr;
    bag.auxHoverKey.clear();
    bag.bagPressed = false;
    bag.bagDragging = false;
    bag.bagOpen = false;
    bag.bagHoverPet = -1;
    bag.bagUseOnPet = false;
    bag.bagUseMode = false;
    bag.bagMenuItem = 0;
    bag.bagTipItem = 0;
    bag.bagDialog = kBagDialogNone;
}

int Game::bagOpenSlotCount() {
    const double open = jsonNumberOr(inventory, "openSlotCapacity", jsonNumberOr(inventory, "slotCapacity", 294.0));
    return clampToInt<int>(std::trunc(open));
}

// The result points into the inventory document and holds only until that document changes.
const nlohmann::json* Game::bagCellItem(int cell, int* slotId) {
    if (slotId) *slotId = 0;
    if (cell < 0 || cell >= kBagCellsPerTab || !inventory.is_object()) return nullptr;
    const int tab = inventoryState->bagTab;
    if (tab >= kPageTabs) {
        const json& list = jsonMember(inventory, tab == kPageTabs ? "questItems" : "petItems");
        // These two tabs go by position in the list, not by slot number.
        if (!list.is_array() || static_cast<std::size_t>(cell) >= list.size()) return nullptr;
        const json& item = list[static_cast<std::size_t>(cell)];
        if (slotId) *slotId = clampToInt<int>(std::trunc(jsonNumberOr(item, "slotId", 0.0)));
        return &item;
    }
    const int index = kBagCellsPerTab * tab + cell;
    const double capacity = jsonNumberOr(inventory, "slotCapacity", 270.0);
    // The negated comparison also rejects a capacity that is NaN. Cells past either limit return
    // null and leave slotId at 0.
    if (!(index < capacity) || index >= bagOpenSlotCount()) return nullptr;
    // With a first slot of 2101, index 50 is slot 2151.
    const int slot = clampToInt<int>(jsonNumberOr(inventory, "firstSlotId", 2101.0)) + index;
    // Set before the search, so an open but empty cell returns null together with its slot id.
    if (slotId) *slotId = slot;
    const json& items = jsonMember(inventory, "items");
    if (!items.is_array()) return nullptr;
    for (const json& item : items)
        if (item.is_object() && std::trunc(jsonNumberOr(item, "slotId", 0.0)) == slot) return &item;
    return nullptr;
}

}  // namespace qz
