#pragma once
// owner: sprites — the timing of one fairy cast, as the step timing and the
// step player read it.

namespace qz {

struct ElfShot {
    int magic = -1;
    int awakened = 0;
    int variant = 0;
    bool debuffAll = false;
    bool single = false;
    double release = 0.043;
    double flightFrame = 0.036;
    double frame = 0.028;
    double releaseSpan = 0.301;
    double flight = 0.52;
};

// The step time of a fairy cast.
double elfShotTotal(const ElfShot& shot);

}  // namespace qz
