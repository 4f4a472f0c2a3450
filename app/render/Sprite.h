#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/render/GpuTexture.h"

namespace qz {

// One image in an atlas. The page texture is the first member so that a Sprite
// can stand wherever the renderer takes a texture record.
struct Sprite {
    GpuTexture page;                 // null texture: empty sprite, not drawable
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle on the page
    int width = 0, height = 0;       // trimmed size in pixels
    int trimX = 0, trimY = 0;        // offset of the trimmed box inside the source image
    int sourceWidth = 0, sourceHeight = 0;
    float scale = 1.0f;
    // One bit per trimmed pixel, row-major, `width` bits per row without gaps,
    // least significant bit first, set where alpha is not 0. May be absent.
    std::shared_ptr<const std::vector<std::uint8_t>> mask;

    bool maskBit(int x, int y) const {
        if (!mask || x < 0 || y < 0 || x >= width || y >= height) return false;
        std::size_t bit = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        std::size_t byte = bit >> 3;
        return byte < mask->size() && (((*mask)[byte] >> (bit & 7)) & 1) != 0;
    }
};

} // namespace qz
