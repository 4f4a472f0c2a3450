#pragma once
// What the decorations and cores subsystem keeps between frames.
#include <string>

namespace qz {

struct DecorationsState {
    std::string equippedCore;
    std::string equippedCoreColour;
};

}  // namespace qz
