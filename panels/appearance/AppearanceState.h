#pragma once
// What the appearance subsystem keeps between frames.
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

struct AppearanceState {
    nlohmann::json mountState = nlohmann::json::object();
    std::string balloonTheme;
};

}  // namespace qz
