#pragma once
// The revive popup's members: filled by the revive event, drawn and answered
// by the popup.
#include <cstdint>
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct ReviveState {
    bool reviveOpen = false;  // the popup is to be shown
    bool reviveBusy = false;  // a revive request is in flight
    bool reviveHasDoll = false;
    bool reviveCanPayGold = false;
    int reviveGoldCost = 18;
    bool reviveDollTimed = false;
    std::int64_t reviveDollCount = 0;
    std::int64_t reviveGold = 0;
    std::string reviveKiller;
    std::string reviveKey;  // content last drawn; emptied to force a redraw
    Rml::ElementDocument* reviveDoc = nullptr;
};

}  // namespace qz
