// The fairy panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/fairies/EWar.h"
#include "panels/fairies/ElfPanel.h"
#include "panels/fairies/Fairy.h"

namespace qz {

void registerFairyPanels(PanelRegistry& registry) {
    registry["elfo"] = [] { return std::make_shared<ElfPanel>(); };
    registry["fairy"] = [] { return std::make_shared<Fairy>(); };
    registry["e-war"] = [] { return std::make_shared<EWar>(); };
}

}  // namespace qz
