#pragma once
// The player-to-player trade: the partner, both offers, the locks and the
// confirmation, and the trade window.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct TradeState {
    // "trade.rml", loaded at the first trade and kept hidden between trades.
    Rml::ElementDocument* tradeDoc = nullptr;
    // The trade window is open (it shares the screen with the bag).
    bool tradeOpen = false;
    // The window is placed and rebuilt on the next frame; every change below sets it.
    bool tradeDirty = true;
    bool tradeLocked = false;       // the service accepted our "tradeLock"
    bool tradeLockPending = false;  // "tradeLock" sent, no result yet
    bool tradePartnerLocked = false;
    bool tradePartnerConfirmed = false;
    bool tradeConfirmed = false;    // our "tradeConfirm" went out and was not refused
    bool tradePassOpen = false;     // the security password box is shown
    bool tradeOpenedBag = false;    // the trade opened the bag and closes it again
    bool tradeBagPlaced = false;    // the bag was moved beside the window for this trade
    std::int64_t tradePartnerId = 0;
    std::string tradePartnerName;
    // Instance ids of the offered bag items, in the order added (at most 10).
    std::vector<std::int64_t> tradeItems;
    // Copies of the offered pet records, in the order added (at most 5).
    std::vector<nlohmann::json> tradePets;
    // The partner's locked offer as the service pushed it.
    nlohmann::json tradePartnerOffer = nlohmann::json::object();
    // The "[Dicas]Ganhar: " line held back so that the loss line comes first.
    std::string tradeGainLine;
    double tradeGainLineTime = 0.0;

    // Test hooks: what has already run in this process.
    bool tradeChatTestDone = false;
    bool tradeTestAsked = false;
    int tradeTestStep = 0;           // 0 waiting, 1 offer filled, 2 locked, 3 partner lock logged
    double tradeTestAt = 0.0;        // game time of the next step
};

}  // namespace qz
