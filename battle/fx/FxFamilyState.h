#pragma once
// What the effect families and the combatant overlays keep between frames.
#include <map>
#include <utility>

namespace qz {

struct FxFamilyState {
    // The game clock at the effect drawer's previous frame; the frame time of
    // the element lists is measured from it.
    double fxClock = 0.0;
    // The combatants' screen centres of the drawer's last frame.
    std::map<int, std::pair<float, float>> centres;
};

}  // namespace qz
