#pragma once
// What the panel framework keeps between frames for the systems window (a
// game-owned document listing the game systems as tiles) and the favourites
// bar on the HUD.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct HeldPointer;

struct SystemsState {
    Rml::ElementDocument* systemsDoc = nullptr;
    bool systemsOpen = false;
    bool systemsDirty = false;
    float systemsScroll = 0.0f;  // dp
    bool systemsDragArmed = false;
    bool systemsDragging = false;       // stays set after the release until the next press
    float systemsPressY = 0.0f;         // dp
    float systemsScrollAtPress = 0.0f;  // dp
    nlohmann::json enabledSystems;      // the service's "enabledKeys" once one arrived, else null
    std::string systemsCategory = "all";
    std::string systemsSearch;
    std::vector<std::string> systemFavourites;  // pinned keys, oldest first, at most eight
    std::string favBarSignature;
    // The panel whose document took a press that has not been let go over
    // it yet; empty otherwise.
    std::string pointerHeldPanel;
    // The window's presses, moves and releases on their way to the grid's
    // drag; while a press of the grid is held the window takes the whole
    // pointer, so a drag that crosses the HUD or ends over it comes back.
    std::shared_ptr<HeldPointer> gridPointerRoute;
};

}  // namespace qz
