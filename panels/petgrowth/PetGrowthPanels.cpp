// The pet growth panels' registration: keys, the panels that stay open together, the
// names that open them, and the resets of this folder's file-level state
// when the player leaves a world (addWorldResetHook).
#include <memory>

#include "panels/SysPanel.h"
#include "panels/petgrowth/PetEvolution.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetStone.h"
#include "panels/petgrowth/PetTalent.h"
#include "panels/petgrowth/PetTalentStones.h"
#include "panels/petgrowth/Prs.h"

namespace qz {

void registerPetGrowthPanels(PanelRegistry& registry) {
    registry["pet-evolution"] = [] { return std::make_shared<PetEvolution>(); };
    registry["pet-guard"] = [] { return std::make_shared<PetGuardOut>(); };
    registry["pet-guard-inside"] = [] { return std::make_shared<PetGuardIn>(); };
    registry["pet-stone"] = [] { return std::make_shared<PetStone>(); };
    registry["pet-talent"] = [] { return std::make_shared<PetTalent>(); };
    registry["pet-talent-stones"] = [] { return std::make_shared<PetTalentStones>(); };
    registry["pet-soul"] = [] { return std::make_shared<Prs>(); };
    // The guard and its inside view, and the talents and their stones, are
    // shown side by side.
    addPanelFamily({{"pet-guard", "pet-guard-inside"}, {}});
    addPanelFamily({{"pet-talent", "pet-talent-stones"}, {}});
}

}  // namespace qz
