// The fairy panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/fairies/ElfPanel.h"

namespace qz {

void registerFairyPanels(PanelRegistry& registry) {
    registry["elfo"] = [] { return std::make_shared<ElfPanel>(); };
}

}  // namespace qz
