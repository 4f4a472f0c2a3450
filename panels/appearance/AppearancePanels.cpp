// The appearance panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/appearance/Modas.h"
#include "panels/appearance/MountPanel.h"
#include "panels/appearance/Vestiario.h"

namespace qz {

void registerAppearancePanels(PanelRegistry& registry) {
    registry["modas"] = [] { return std::make_shared<Modas>(); };
    registry["mount"] = [] { return std::make_shared<MountPanel>(); };
    registry["vestiario"] = [] { return std::make_shared<Vestiario>(); };
}

}  // namespace qz
