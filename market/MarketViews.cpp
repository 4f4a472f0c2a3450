// Smallest forms until the market windows land.
#include "market/MarketViews.h"

namespace qz {

void syncTrade(Game&) {}
void syncMarket(Game&) {}
void syncCasino(Game&) {}

}  // namespace qz
