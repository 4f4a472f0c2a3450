// The equipment enhancement panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include "panels/SysPanel.h"
#include "panels/enhance/AuraAltar.h"
#include "panels/enhance/Forja.h"
#include "panels/enhance/MagicCrystal.h"
#include "panels/enhance/MonsterHeart.h"
#include "panels/enhance/Obsidian.h"
#include "panels/enhance/PedraDura.h"
#include "panels/enhance/QiLing.h"

#include <memory>

namespace qz {

void registerEnhancePanels(PanelRegistry& registry) {
    registry["forja-gema"] = [] { return std::make_shared<GemaPanel>(); };
    registry["forja-guild"] = [] { return std::make_shared<GuildPanel>(); };
    registry["forja-rebirth"] = [] { return std::make_shared<RebirthPanel>(); };
    registry["combine"] = [] { return std::make_shared<MagicCrystal>(); };
    registry["gem-inspiration"] = [] { return std::make_shared<MagicCrystal>(); };
    registry["monster-heart"] = [] { return std::make_shared<MonsterHeart>(); };
    registry["obsidian"] = [] { return std::make_shared<Obsidian>(); };
    registry["dora-stone"] = [] { return std::make_shared<PedraDura>(); };
    registry["pray"] = [] { return std::make_shared<QiLing>(); };
    registry["aura-altar"] = [] { return std::make_shared<AuraAltar>(); };
}

}  // namespace qz
