// The character growth panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/growth/Alchemy.h"
#include "panels/growth/Heraldry.h"
#include "panels/growth/PetFightConf.h"
#include "panels/growth/TrainingRoom.h"

namespace qz {

void registerGrowthPanels(PanelRegistry& registry) {
    registry["training-formation"] = [] { return std::make_shared<Hmtxls>(); };
    registry["hmt-conf"] = [] { return std::make_shared<HmtConf>(); };
    registry["alchemy"] = [] { return std::make_shared<Alchemy>(); };
    registry["heraldry"] = [] { return std::make_shared<Heraldry>(); };
}

}  // namespace qz
