// The farm and gathering panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include "panels/SysPanel.h"
#include "panels/WorldResetHooks.h"
#include "panels/farm/FarmState.h"

namespace qz {

void registerFarmPanels(PanelRegistry& registry) {
    (void)registry;
    addWorldResetHook(clearWhackGlobals);
}

}  // namespace qz
