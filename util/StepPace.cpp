/*
 * Measures frame length and readiness each frame, then schedules the next step from them.
 */
#include "util/StepPace.h"

#include <algorithm>

namespace qz {

void StepPace::frameAt(double now, bool ready) {
    if (now != lastFrameAt_) {
        frame_ = lastFrameAt_ >= 0.0 && now > lastFrameAt_ ? now - lastFrameAt_ : 0.0;
        lastFrameAt_ = now;
    }
    if (!ready) readySince_ = -1.0;
    else if (readySince_ < 0.0 || now < readySince_) readySince_ = now;
}

void StepPace::ran(double now, double interval, bool wait) {
    const double cameDue = std::max(dueAt_, readySince_);
    // Interval 1, frame 0.1, due at 5: run at 5.04 gives 6.0, at 5.5 gives 6.4.
    dueAt_ = wait ? now + interval : std::max(cameDue + interval, now + interval - std::min(frame_, interval));
}

}  // namespace qz
