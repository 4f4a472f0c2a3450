#pragma once
// Turns touch fingers into what the game understands: the primary finger (the
// first one down while no other finger touches) becomes pointer phases, and
// two fingers become a pinch whose ratio is the current finger distance over
// the distance when the second finger touched.
#include <cstdint>
#include <vector>

namespace qz {

struct TouchAction {
    enum class Kind { PointerDown, PointerMove, PointerUp, PinchBegin, Pinch, PinchEnd };
    Kind kind;
    float x = 0, y = 0;   // pointer phases: position in pixels
    float ratio = 1;      // Pinch: current distance / starting distance
    bool operator==(const TouchAction&) const = default;
};

class TouchTracker {
public:
    using FingerId = std::int64_t;

    std::vector<TouchAction> fingerDown(FingerId id, float x, float y);
    std::vector<TouchAction> fingerMotion(FingerId id, float x, float y);
    // A lift or a cancel.
    std::vector<TouchAction> fingerUp(FingerId id, float x, float y);

    int fingerCount() const { return static_cast<int>(fingers_.size()); }
    bool pinching() const { return pinching_; }

private:
    struct Finger { FingerId id; float x, y; };
    Finger* find(FingerId id);
    float distanceOfFirstTwo() const;

    std::vector<Finger> fingers_;  // in touch order
    bool hasPrimary_ = false;
    FingerId primary_ = 0;
    bool pinching_ = false;
    float pinchStart_ = 1;
};

}  // namespace qz
