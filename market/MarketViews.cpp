// Smallest forms until the market windows land.
#include "market/MarketViews.h"

#include "game/Game.h"

namespace qz {

void syncTrade(Game&) {}
void syncMarket(Game& game) {
    game.syncRecharge();
    game.syncNpcShop();
}
void syncCasino(Game&) {}

}  // namespace qz
