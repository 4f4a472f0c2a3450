#pragma once
// What the fairy subsystem keeps between frames.
#include <string>

namespace qz {

struct FairiesState {
    std::string fairyResCode;
    double fairyAnimTime = 0.0;
    bool fairyFrameReady = false;
};

}  // namespace qz
