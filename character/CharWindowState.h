#pragma once
// The character window's own members: its document, open and dirty flags,
// the selection, tab, pending attribute points, the hover and tooltip state,
// the held +/- button, scripted commands, the worn-item records and the
// manual level-up flow.
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct CharWindowState {
    Rml::ElementDocument* charDoc = nullptr;  // "character.rml", owned by the interface context
    bool charOpen = false;                    // the player wants the window open
    bool charDirty = false;                   // rebuild the sheet on the next frame
    bool detailOpen = false;                  // the detail panel beside the card
    bool charStatsChanged = false;            // the stat objects changed; becomes charDirty
    std::int64_t selectedItemId = 0;          // equipped item whose tooltip shows; 0 none
    int charTab = 0;                          // 0 equip, 1 celestial weapon, 2 stars, 3 attributes, 4 mount
    std::array<int, 5> pendingPoints{};       // strength, stamina, agility, intelligence, energy
    int pointStep = 1;                        // 1 or 10 per click
    double equipRefreshAt = 0.0;              // clock time of the delayed equipment request; 0 none
    double lastSlotClickAt = 0.0;
    std::int64_t lastSlotClickId = 0;
    std::string charScript;                   // scripted commands of the automation hooks
    double charScriptAt = 0.0;
    nlohmann::json wornFashionItem;           // slot 21 record of the worn fashion; null none
    nlohmann::json wornFlyItem;               // slot 14 record of the worn flying mount; null none
    std::string hoverTipKey;                  // "data-tip" under the pointer
    std::int64_t hoverItemId = 0;             // equipment slot under the pointer last frame
    bool hoverSelected = false;               // selectedItemId came from hovering
    int starTipShown = 0;                     // constellation whose tooltip shows on tab 2
    nlohmann::json mountListDoc;              // last mount list; shown by tab 4
    bool haveMount = false;                   // the service allowed the mount tab since the last open
    std::string heldAct, heldId;              // the "plus"/"minus" button held down
    double heldRepeatAt = 0.0;
    bool heldRepeatFired = false;
    std::int64_t acClickId = 0;               // celestial-weapon slot clicked once, and when
    double acClickAt = 0.0;
    std::string lastSayText;                  // the last "onSystemSay" since the last sendRpc

    // Manual level-up.
    bool lvupPending = false;        // a "manualLevelUp" is on its way
    bool lvupNoPassword = false;     // the last level-up went through without a password
    bool lvupPasswordAsked = false;  // the service asked for the password during the pending call
    bool lvupPasswordWrong = false;  // ...saying the one given was wrong
    bool lvupLevelSeen = false;      // the own level-up arrived during the pending call
    int lvupPrompts = 0;             // prompts shown again for the current attempt
    bool lvupCanShown = true;        // last states written to the HUD button "lvup"
    bool lvupBlinkShown = false;
    int lvupVisibleShown = -1;
    std::string lvupLogLine;         // last QZ_LVUP_LOG line written
};

}  // namespace qz
