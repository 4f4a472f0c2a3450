#include "quests/SantGear.h"

#include "game/Game.h"

namespace qz {

void santGearBadge(Game&, const Actor&, bool, float, float) {}

}  // namespace qz

namespace qz {

// Smallest form until the Santidade window lands.
void santTick(Game&) {}

}  // namespace qz
