#pragma once
// The Santidade quest series: its queued popups, the automatic repair and
// the gain toast. Times are values of the game clock, in seconds.
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct SantState {
    // "santidade.rml": loaded on the first step in the map, kept for the run.
    Rml::ElementDocument* santDoc = nullptr;
    // Popups the server pushed, first in first out; the repair offer enters at the head.
    std::deque<nlohmann::json> santQueue;
    nlohmann::json santPopup;  // the popup on screen; null when none
    nlohmann::json santGain;   // the last gain push
    bool santDirty = false;       // the window must be rebuilt
    bool santAuto = false;        // the automatic repair runs
    bool santGainShown = false;   // the toast's contents were written for the current gain
    bool santFakeDone = false;    // the test data of QZ_FAKE_SANT / QZ_FAKE_SANT_GEAR was applied
    double santAutoEnd = 0.0;     // clock at which the repair ends
    double santAutoTotal = 900.0; // length of the repair
    double santNextPoll = 0.0;    // clock before which no end-of-repair poll goes out
    double santGainStart = -1.0;  // start of the gain toast; negative: no toast
    double santCooldownEnd = 0.0; // clock at which the next series opens
    double santNavTime = 0.0;     // clock from which the follow-up walk may start
    int santLastSecond = -1;      // whole second of the clock at the last countdown redraw
    int santNavMap = 0;           // map of the pending follow-up walk; 0: none
    float santNavX = 0.0f;        // target cell of the follow-up walk
    float santNavY = 0.0f;
    // The test hooks, read on the first step of this game object.
    bool santHooksRead = false;
    bool santFakeOn = false;     // QZ_FAKE_SANT with QZ_PANEL_OFFLINE
    bool santFakeGear = false;   // QZ_FAKE_SANT_GEAR
    std::string santFakeKind;    // the value of QZ_FAKE_SANT
};

}  // namespace qz
