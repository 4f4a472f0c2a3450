// The wing panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/wings/WingAdvanced.h"
#include "panels/wings/WingColor.h"
#include "panels/wings/WingFunc.h"

namespace qz {

void registerWingPanels(PanelRegistry& registry) {
    registry["wing-func"] = [] { return std::make_shared<WingFunc>(); };
    registry["wing-color"] = &WingColor::makePanel;
    registry["wing-advanced"] = &WingAdvanced::makePanel;
}

}  // namespace qz
