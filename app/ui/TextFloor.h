#pragma once
// The smallest text a player reads, in window pixels: 9 px on a small window
// (800 x 600 or less either way), 11 px on any larger one. Windows that grow
// until their smallest text reads scale to it.

namespace qz {

constexpr float kSmallWindowTextFloorPx = 9.0f;
constexpr float kTextFloorPx = 11.0f;

constexpr float textFloorPx(float windowWidthPx, float windowHeightPx) {
    return windowWidthPx <= 800.0f || windowHeightPx <= 600.0f ? kSmallWindowTextFloorPx : kTextFloorPx;
}

}  // namespace qz
