#pragma once
// Guild emblems as interface markup.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// Inline markup of a guild emblem `size` pixels square, to stand beside a
// name: the shield in the emblem's primary colour with its accent border.
std::string guildEmblemInline(const nlohmann::json& emblem, int size);

}  // namespace qz
