// The pet growth panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include "panels/SysPanel.h"

namespace qz {

void registerPetGrowthPanels(PanelRegistry& registry) { (void)registry; }

}  // namespace qz
