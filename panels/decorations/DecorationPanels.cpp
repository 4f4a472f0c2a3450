// The decoration and core panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/decorations/Horcrux.h"

namespace qz {

void registerDecorationPanels(PanelRegistry& registry) {
    registry["horcrux"] = [] { return std::make_shared<Horcrux>(); };
}

}  // namespace qz
