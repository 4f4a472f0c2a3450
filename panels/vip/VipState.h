#pragma once
// What the VIP subsystem keeps between frames.

namespace qz {

struct VipState {
    double timeCardHintUntil = 0.0;  // end of the time-card hint (game clock)
};

}  // namespace qz
