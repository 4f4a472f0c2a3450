#pragma once
// Scrolling a list by dragging it. A press inside the list's area arms the
// drag; once the pointer has travelled more than the slop from the press it
// is a drag for the rest of the press, and the list follows the pointer: the
// scroll is the scroll at the press less the travel, kept between 0 and the
// most the content allows. A press outside the area leaves the scroll alone.
//
// `moved` outlives the release on purpose: the click the release produces is
// read after it, and a release that ended a drag is not a click. The next
// press clears it.
//
// Plain coordinates in, plain scroll out: the caller picks the axis (the y of
// a list, the x of a track), measures its area and applies the scroll.
#include <limits>

namespace qz {

struct DragScroll {
    static constexpr float kSlop = 6.0f;  // dp a press may travel and still be a click
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    float slop = kSlop;
    bool active = false;  // pressed inside the area and not released yet
    bool moved = false;   // past the slop since the last press
    float startAt = 0.0f;
    float startScroll = 0.0f;

    void press(float at, float scroll, bool inside);
    // While armed: past the slop, sets `scroll` to where the drag puts it and
    // returns true. `unit` is the pointer travel that moves the content by one
    // scroll unit (a list drawn scaled scrolls in its own units).
    bool move(float at, float& scroll, float most = kNoLimit, float unit = 1.0f);
    void release() { active = false; }
};

}  // namespace qz
