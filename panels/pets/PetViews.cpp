// Smallest form until the pet window lands.
#include "panels/pets/PetViews.h"

namespace qz {

void syncPet(Game&) {}

}  // namespace qz
