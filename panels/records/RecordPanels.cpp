// The player info, ranking and record panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/WorldResetHooks.h"
#include "panels/records/AchievePanel.h"
#include "panels/records/Achievements.h"

namespace qz {

void registerRecordPanels(PanelRegistry& registry) {
    registry["achievements"] = [] { return std::make_shared<AchievePanel>(); };
    addWorldResetHook(clearAchievePanelGlobals);
}

}  // namespace qz
