#pragma once
// What the player reads when the service sent a value no window can show: a
// count below zero, a level past any the game has, a reply of another shape.
// It names the data, not the connection, which worked.
#include <cmath>
#include <cstdint>
#include <optional>

namespace qz {

inline constexpr const char* kBadDataText = "O servidor enviou dados inválidos.";

// A count or level a text shows: a whole number from 0 below a billion
// (nothing the game counts comes near), truncated; anything else none.
inline std::optional<std::int64_t> shownCount(double value) {
    if (!std::isfinite(value) || value < 0.0 || value >= 1e9) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

}  // namespace qz
