#pragma once
// What the pet growth panels share, owned by qz::Game: the guard pair's one
// state (its guard document, tab, page, chosen guard, selection and the
// drag of a pet card) and the two live guard panels; the talent pair's
// stone drag and its two live panels. Leaving a world
// destroys every panel; the last guard panel to go starts the guard state
// over, so the next character never sees the last one's guards and no
// pointer to a destroyed panel stays behind.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

class PetGuardOut;
class PetGuardIn;
class PetTalent;
class TalentBase;

struct GuardCache {
    nlohmann::json data = nlohmann::json::object();  // merged guard documents
    int gradeTab = 5;                                // 0-4 one grade, 5 every grade
    int page = 0;
    int openGuard = 1;                               // 1-4, the guard the inside panel shows
    std::int64_t selectedPetId = 0;
    float listScroll = 0;                            // design units, never below 0
    bool dragging = false;
    std::int64_t dragPetId = 0;
    float dragX = 0, dragY = 0;                      // outer panel dp
    std::string dragIcon;
    PetGuardOut* outPanel = nullptr;                 // not owned
    PetGuardIn* inPanel = nullptr;                   // not owned
};

// The stone being dragged. Every pointer event reaches both talent panels,
// so the record is shared and the panel under the pointer decides the drop.
struct TalentDrag {
    int source = 0;              // 0 none, 1 from a bag cell, 2 from a stone slot
    int from = 0;                // bag position (source 1) or slot id (source 2)
    std::int64_t stone = 0;      // template id of the dragged stone
    float startX = 0, startY = 0;  // panel-local press point, dp
    bool moving = false;         // moved more than 6 dp since the press; the ghost shows
};

// The talent pair's shared record, owned by the folder's state and held by
// the panels too, so that it outlives whichever goes first at teardown.
struct TalentShared {
    TalentDrag drag;
    PetTalent* talentPanel = nullptr;  // not owned
    TalentBase* stonesPanel = nullptr;  // not owned
};

struct PetgrowthState {
    // Shared with the guard panels, which may outlive this state while the
    // game is torn down.
    std::shared_ptr<GuardCache> guard = std::make_shared<GuardCache>();
    std::shared_ptr<TalentShared> talent = std::make_shared<TalentShared>();
};

}  // namespace qz
