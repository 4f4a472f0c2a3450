// Smallest bodies of the hotbar calls the skills window makes, until the
// hotbar code lands.
#include <cstdint>

#include "game/Game.h"

namespace qz {


}  // namespace qz
