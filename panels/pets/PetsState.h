#pragma once
// What the pet subsystem keeps between frames: the pet list, the active pet,
// the pet window and its scheduled refreshes.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct PetsState {
    using json = nlohmann::json;

    json pets = json::array();
    json activePet = json::object();
    bool petsDirty = false;
    json petView = json::object();
    int petSlotCount = 0;
    int petSlotCost = 0;
    double petDetailsAt = 0.0;      // at or below 0: not scheduled
    double petListRefreshAt = 0.0;  // 0: not scheduled
    bool petShown = false;          // the pet window is on screen
    Rml::ElementDocument* petDoc = nullptr;
    std::map<std::string, json> petTips;  // data-tip key -> item
    double petOpenAt = -1.0;  // game clock; below 0 when not scheduled
    std::string petScript;
    double petScriptAt = -1.0;
};

}  // namespace qz
