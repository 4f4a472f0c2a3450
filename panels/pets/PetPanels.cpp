// The pet panels' registration: keys, and the panels that stay open together.
#include "panels/SysPanel.h"

namespace qz {

void registerPetPanels(PanelRegistry& registry) {
    (void)registry;
    // The guard and its inside view, and the talents and their stones, are
    // shown side by side.
    addPanelFamily({{"pet-guard", "pet-guard-inside"}, {}});
    addPanelFamily({{"pet-talent", "pet-talent-stones"}, {}});
}

}  // namespace qz
