// The panels of the stores beside the bag: the bank and the temporary bag,
// and the bank's slot count reset with the world.
#include <memory>

#include "inventory/Bank.h"
#include "inventory/TempBag.h"
#include "panels/SysPanel.h"
#include "panels/WorldResetHooks.h"

namespace qz {

void registerStoresPanels(PanelRegistry& registry) {
    registry["bank"] = [] { return std::make_shared<Bank>(); };
    registry["tempbag"] = [] { return std::make_shared<TempBag>(); };
    addWorldResetHook(resetBankSlotCount);
}

}  // namespace qz
