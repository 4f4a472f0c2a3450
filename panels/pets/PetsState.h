#pragma once
// What the pet subsystem keeps between frames: the pet list, the active pet,
// the pet window and its scheduled refreshes.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct HeldPointer;

struct PetsState {
    using json = nlohmann::json;

    json pets = json::array();
    json activePet = json::object();
    json petPayload = json::object();  // the last pet list push as it came (list limits, pet to select)
    int petSlotCount = 0;
    int petSlotCost = 0;
    double petListRefreshAt = 0.0;  // 0: not scheduled
    bool petShown = false;          // the pet window is on screen
    Rml::ElementDocument* petDoc = nullptr;
    std::map<std::string, json> petTips;  // data-tip key -> item
    double petOpenAt = -1.0;  // game clock; below 0 when not scheduled
    std::string petScript;          // the testers' click script still to run; empty: none
    double petScriptAt = -1.0;      // its next step runs on the first shown frame after this
    double petskDragAt = 0.0;       // the testers' skill drag: 0 not armed, -1 done, else when

    // The pet window: the player's choices and the confirmations waiting.
    bool petDirty = true;                // the view rebuilds its markup (the view clears it)
    std::int64_t selectedPetId = 0;      // 0: none
    int petListPage = 0;                 // 8 pets a page
    int petMode = 0;                     // 0 information, 1 attribute points
    int petSkillPage = 0;                // 0..3, 5 skill slots a page
    bool attrScrolled = false;
    std::array<int, 5> attrAdd{};        // strength, stamina, agility, intelligence, energy
    bool attrStepTen = false;
    double petRefreshAt = 0.0;           // game time; above 0: ask for the pet list then (the view clears it)
    double skillClickUntil = 0.0;        // skill open/upgrade clicks ignored until then
    int pendingOpenSlot = 0;
    int pendingUpSlot = 0;
    int pendingDelSlot = 0;
    std::int64_t pendingReleaseId = 0;
    std::string pendingReleaseName;
    int releaseStage = 0;                // 0 none, 1 sent without password, 2 sent with it
    std::string pendingNewName;

    // The pet window's view.
    float petScale = 0.0f;                     // the window's scale; 0 before its first shown frame
    std::array<std::int64_t, 5> pageSkillIds{};
    std::string petPreviewDecor;               // the decorator last written to "pimg"  // skill ids of the shown skill page's rows; 0: none

    // Dragging a pet skill out of the window, and swiping the attribute list.
    std::int64_t dragSkillId = 0;        // the skill of the last press; 0: none
    float dragPressX = 0.0f, dragPressY = 0.0f;  // window dp
    bool dragStarted = false;            // moved more than 6 dp since the press
    bool attrSwipeActive = false;        // the press was inside the attribute list
    float attrSwipeStartY = 0.0f;        // window dp
    std::shared_ptr<HeldPointer> pointerRoute;  // how the window's document hands on the pointer
};

}  // namespace qz
