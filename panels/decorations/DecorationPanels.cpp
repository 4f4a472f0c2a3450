// The decoration and core panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/decorations/Horcrux.h"
#include "panels/decorations/Nucleus.h"

namespace qz {

void registerDecorationPanels(PanelRegistry& registry) {
    registry["horcrux"] = [] { return std::make_shared<Horcrux>(); };
    registry["nucleus"] = [] { return std::make_shared<Nucleus>(); };
}

}  // namespace qz
