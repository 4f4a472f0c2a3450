// The boss and dungeon panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include "panels/SysPanel.h"
#include "panels/bosses/AutoDungeon.h"
#include "panels/bosses/BossDaily.h"
#include "panels/bosses/Competition.h"
#include "panels/bosses/TrialsTower.h"
#include "panels/bosses/WorldBoss.h"

#include <memory>

namespace qz {

void registerBossPanels(PanelRegistry& registry) {
    registry["monster-log"] = [] { return std::make_shared<BossDaily>(); };
    registry["world-boss"] = [] { return std::make_shared<WorldBoss>(); };
    registry["judgement-land"] = [] { return std::make_shared<TrialsPanel>(); };
    registry["auto-dg"] = [] { return std::make_shared<AutoDg>(); };
    registry["competicao"] = [] { return std::make_shared<Competicao>(); };
}

}  // namespace qz
