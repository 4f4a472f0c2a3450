// The pet panels' registration: keys, and the panels that stay open together.
#include <memory>

#include "panels/SysPanel.h"
#include "panels/pets/PetArena.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/Refine.h"

namespace qz {

void registerPetPanels(PanelRegistry& registry) {
    registry["pet-arena"] = [] { return std::make_shared<PetArena>(); };
    registry["refine"] = [] { return std::make_shared<Refine>(); };
    registry["carved-space"] = [] { return std::make_shared<PetPve>(); };
}

}  // namespace qz
