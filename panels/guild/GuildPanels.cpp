// The guild and PvP panels' registration: keys, the castle war's panels that
// stay open together, and the names that open them.
#include "panels/SysPanel.h"
#include "panels/guild/CastleWar.h"

namespace qz {

void registerGuildPanels(PanelRegistry& registry) {
    registerCastleWarPanels(registry);
    // Every castle-war panel stays open beside the others.
    addPanelFamily({{}, {"castle-war"}});
    // The robbery tile of the systems window opens the castle war's world view.
    addPanelAlias("robbery", "castle-war-world");
}

}  // namespace qz
