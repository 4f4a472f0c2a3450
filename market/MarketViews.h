#pragma once
// Per-frame views of the market, casino and trade windows.
namespace qz {

class Game;

void syncTrade(Game& game);
void syncMarket(Game& game);
void syncCasino(Game& game);

}  // namespace qz
