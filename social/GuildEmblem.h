#pragma once
// Guild emblems as interface markup.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// Markup of a guild emblem drawn in a box at (x, y) of size w x h, in dp.
std::string guildEmblemBox(const nlohmann::json& emblem, float x, float y, float w, float h);

}  // namespace qz
