#pragma once
// What the farm and gathering subsystem keeps between frames: since when
// each player of the scene mines, gathers herbs or fishes (game clock).
#include <cstdint>
#include <map>

namespace qz {

struct FarmState {
    std::map<std::int64_t, double> miningSince;
    std::map<std::int64_t, double> herbSince;
    std::map<std::int64_t, double> fishingSince;
};

}  // namespace qz
