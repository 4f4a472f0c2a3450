// The player info, ranking and record panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/WorldResetHooks.h"
#include "panels/records/AchievePanel.h"
#include "panels/records/ArquivoPanel.h"
#include "panels/records/Achievements.h"
#include "panels/records/PlayerInfoPanel.h"
#include "panels/records/RankPanel.h"

namespace qz {

void registerRecordPanels(PanelRegistry& registry) {
    registry["achievements"] = [] { return std::make_shared<AchievePanel>(); };
    registry["pinfo"] = [] { return std::make_shared<PInfo>(); };
    registry["rank"] = [] { return std::make_shared<Rank>(); };
    registry["arquivo"] = [] { return std::make_shared<Arquivo>(); };
    addWorldResetHook(clearAchievePanelGlobals);
}

}  // namespace qz
