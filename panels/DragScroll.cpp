/*
 * Derives the scroll afresh from the position and scroll stored at the press, so repeated moves
 * build up no rounding error.
 */
#include "panels/DragScroll.h"

#include <algorithm>
#include <cmath>

namespace qz {

void DragScroll::press(float at, float scroll, bool inside) {
    active = inside;
    moved = false;
    startAt = at;
    startScroll = scroll;
}

bool DragScroll::move(float at, float& scroll, float most, float unit) {
    if (!active) return false;
    const float travel = at - startAt;
    if (std::fabs(travel) > slop) moved = true;
    if (!moved) return false;
    // Raising a negative most to 0 keeps the bounds valid for std::clamp.
    scroll = std::clamp(startScroll - travel / unit, 0.0f, std::max(most, 0.0f));
    return true;
}

}  // namespace qz
