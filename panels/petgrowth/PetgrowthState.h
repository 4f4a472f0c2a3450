#pragma once
// What the pet growth panels share, owned by qz::Game: the guard pair's one
// state (its guard document, tab, page, chosen guard, selection and the
// drag of a pet card) and the two live guard panels. Leaving a world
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

struct PetgrowthState {
    // Shared with the guard panels, which may outlive this state while the
    // game is torn down.
    std::shared_ptr<GuardCache> guard = std::make_shared<GuardCache>();
};

}  // namespace qz
