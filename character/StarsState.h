#pragma once
// What the constellation windows keep between frames: the server's
// constellation state, the wheel selection, the qualification window and the
// speed-up dialog, and the timers of the practice flow.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct StarsState {
    using json = nlohmann::json;

    // Keyed by the constellation number as text ("1".."12"); see starEntry.
    json starsData = json::object();
    int starSel = 0;         // constellation selected on the wheel, 0 = none
    int starAddSel = 0;      // constellation chosen in the qualification window
    int starAddCount = 0;    // Star Essence items chosen there, 0..9999
    int starSpeedCount = 0;  // star items chosen in the speed-up dialog, 0..9999
    bool starSpeedAll = false;
    bool starFinishBusy = false;  // a finish request is in flight
    double starFinishAt = 0.0;    // game clock before which no finish request leaves
    Rml::ElementDocument* starAddDoc = nullptr;  // owned by the interface context
    std::function<void(const std::string& act, const std::string& id)> starAddAction;
    int starView = 0;              // 0 none, 1 qualification window, 2 speed-up dialog
    double starRefreshAt = 0.0;    // game clock of the one rebuild of the open window, 0 = none
    json starAddResult;            // last qualification outcome pushed, null when none pending
    double starPalaceTickAt = 0.0;  // game clock of the next wheel animation step, 0 = stopped
    int constTitleWord[3] = {0, 0, 0};  // chosen word of each constellation-title list
};

}  // namespace qz
