#pragma once
// Buff badges: the hit rectangle of one badge of a block drawn by
// Game::buffBadgesRml.
#include <nlohmann/json.hpp>

namespace qz {

// ---- bui: declared here until the badges' own code lands ----
// One badge's box in dp, with the buff entry it shows.
struct BuffRect {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    nlohmann::json entry;
};

}  // namespace qz
