// The gathering animations drawn over the map scene. No actor mines or
// gathers until the farm code tracks it, so there is nothing to draw yet.
#include "panels/farm/GatheringFx.h"

namespace qz {

void drawMiningPickaxe(Game&) {}
void drawGatheringFx(Game&) {}

}  // namespace qz
