#pragma once
// The micro radar's state: the item in use, the last search and its matches.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

struct RadarState {
    nlohmann::json radarResults;       // the last match list (an array once a window was shown)
    std::int64_t radarInstanceId = 0;  // the radar item in use; below 1 no window is shown
    std::string radarQuery;            // the last searched name, shown again in the input
    bool radarHookDone = false;        // QZ_TEST_RADAR has run
};

}  // namespace qz
