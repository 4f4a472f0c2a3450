#pragma once
// The colour a flat area of the fake service's map background has on
// screen: at the highest quality the client's clarity filter recolours the
// background, so tests ask that filter what a flat patch becomes.
#include <array>
#include <cstdint>
#include <vector>

#include "world/env/ImageEnhance.h"

namespace qz::test {

inline std::array<int, 3> drawnMapColour(std::array<int, 3> art, int quality, int mapId) {
    std::vector<std::uint8_t> patch;
    for (int i = 0; i < 8 * 8; ++i)
        patch.insert(patch.end(), {static_cast<std::uint8_t>(art[0]), static_cast<std::uint8_t>(art[1]),
                                   static_cast<std::uint8_t>(art[2]), 255});
    enhanceBackgroundPixels(patch, 8, 8, quality, mapId, 1);
    return {patch[0], patch[1], patch[2]};
}

}  // namespace qz::test
