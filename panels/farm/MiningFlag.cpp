// The mining flag the mining panel and the tapping minigame share.
#include "panels/farm/FarmState.h"

namespace qz {

bool reopenMining = false;

void clearWhackGlobals() { reopenMining = false; }

}  // namespace qz
