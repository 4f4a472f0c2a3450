// Smallest forms until the bag window lands.
#include "inventory/InventoryViews.h"

namespace qz {

void syncBag(Game&) {}
void setBagItemChoice(Game&, bool) {}

}  // namespace qz
