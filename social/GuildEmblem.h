#pragma once
// Guild emblems as interface markup.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// Inline markup of a guild emblem `size` pixels square, to stand beside a
// name: the shield in the emblem's primary colour with its accent border.
std::string guildEmblemInline(const nlohmann::json& emblem, int size);

// Markup of a guild emblem drawn in a box at (x, y) of size w x h, in dp
// (the same shield, placed absolutely, as inside a buff icon).
std::string guildEmblemBox(const nlohmann::json& emblem, float x, float y, float w, float h);

}  // namespace qz
