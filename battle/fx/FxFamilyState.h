#pragma once
// What the effect families and the combatant overlays keep between frames.
namespace qz {

struct FxFamilyState {
};

}  // namespace qz
