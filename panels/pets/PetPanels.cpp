// The pet panels' registration: keys, and the panels that stay open together.
#include "panels/SysPanel.h"

namespace qz {

void registerPetPanels(PanelRegistry& registry) { (void)registry; }

}  // namespace qz
