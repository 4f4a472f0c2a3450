// The forge panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include "panels/forge/Forge.h"

#include <memory>

namespace qz {

void registerForgePanels(PanelRegistry& registry) {
    registry["forge"] = [] { return std::make_shared<Forge>(); };
}

}  // namespace qz
