#pragma once
// What the appearance subsystem keeps between frames.
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

struct AppearanceState {
    nlohmann::json mountState = nlohmann::json::object();
    std::string balloonTheme;
    int mountPanelTab = 0;  // the tab the mount panel opens on (0 to 3)
};

}  // namespace qz
