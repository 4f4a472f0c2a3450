/*
 * Keeps the touching fingers in the order they landed and answers each touch event with the
 * actions it causes, possibly none. The primary finger drives the pointer and the first two in the
 * list drive the pinch. Both can run at once, so one motion of the primary finger may yield a move
 * and a pinch.
 */
#include "app/shell/TouchTracker.h"

#include <algorithm>
#include <cmath>

namespace qz {

using Kind = TouchAction::Kind;

TouchTracker::Finger* TouchTracker::find(FingerId id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

float TouchTracker::distanceOfFirstTwo() const {
    if (fingers_.size() < 2) return 1;
    float d = std::hypot(fingers_[1].x - fingers_[0].x, fingers_[1].y - fingers_[0].y);
    // At least one pixel, since this value later divides as pinchStart_ and two fingers may report
    // the same spot.
    return std::max(d, 1.0f);
}

std::vector<TouchAction> TouchTracker::fingerDown(FingerId id, float x, float y) {
    std::vector<TouchAction> out;
    if (Finger* f = find(id)) {  // a repeated down: treat as motion
        f->x = x;
        f->y = y;
        return out;
    }
    fingers_.push_back({id, x, y});
    // Only a finger landing on an empty list becomes primary. If the primary lifts while another
    // stays down, no finger drives the pointer until all have lifted.
    if (fingers_.size() == 1) {
        hasPrimary_ = true;
        primary_ = id;
        out.push_back({Kind::PointerDown, x, y});
    } else if (fingers_.size() == 2 && !pinching_) {
        pinching_ = true;
        pinchStart_ = distanceOfFirstTwo();
        out.push_back({Kind::PinchBegin});
    }
    return out;
}

std::vector<TouchAction> TouchTracker::fingerMotion(FingerId id, float x, float y) {
    std::vector<TouchAction> out;
    Finger* f = find(id);
    if (!f) return out;
    f->x = x;
    f->y = y;
    if (hasPrimary_ && id == primary_) out.push_back({Kind::PointerMove, x, y});
    // Fingers that began 100 pixels apart and are now 150 apart give 1.5; the ratio is against the
    // start, not the previous motion.
    if (pinching_ && fingers_.size() >= 2)
        out.push_back({Kind::Pinch, 0, 0, distanceOfFirstTwo() / pinchStart_});
    return out;
}

std::vector<TouchAction> TouchTracker::fingerUp(FingerId id, float x, float y) {
    std::vector<TouchAction> out;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (it == fingers_.end()) return out;
    // Removed before the tests below, so the size they see counts only the fingers still down.
    fingers_.erase(it);
    if (hasPrimary_ && id == primary_) {
        hasPrimary_ = false;
        out.push_back({Kind::PointerUp, x, y});
    }
    if (pinching_ && fingers_.size() < 2) {
        pinching_ = false;
        out.push_back({Kind::PinchEnd});
    }
    return out;
}

}  // namespace qz
