// The world-map panel.
#include "world/World.h"

namespace qz {

void openMapPanel(Game&) {}

}  // namespace qz
