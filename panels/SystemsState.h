#pragma once
// What the panel framework keeps between frames for the systems window (a
// game-owned document listing the game systems as tiles) and the favourites
// bar on the HUD.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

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
};

}  // namespace qz
