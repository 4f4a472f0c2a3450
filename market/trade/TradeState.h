#pragma once
// The player-to-player trade: the partner, both offers, the locks and the
// confirmation, and the trade window.
namespace qz {

struct TradeState {
    // The trade window is open (it shares the screen with the bag).
    bool tradeOpen = false;
};

}  // namespace qz
