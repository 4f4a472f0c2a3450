#pragma once
// What the decorations and cores subsystem keeps between frames.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qz {

// One puff of the own character's walking trail, where it was left.
struct DecoTrailPuff {
    float x = 0.0f;
    float y = 0.0f;
    double bornAt = 0.0;
    std::string code;
};

struct DecorationsState {
    std::string equippedCore;
    std::string equippedCoreColour;

    // Decoration effects for the run: frame count per effect code (-1 while
    // its metadata is asked for), the codes whose frames were all queued,
    // and the own character's live trail puffs, oldest first.
    std::map<std::string, int> frameCounts;
    std::set<std::string> prefetched;
    std::vector<DecoTrailPuff> trail;
    double trailLastEmit = 0.0;
};

}  // namespace qz
