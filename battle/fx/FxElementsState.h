#pragma once
// The element lists of the battle effects (particles, rings, glows) and the battle view's shake.
namespace qz {

struct FxElementsState {
};

}  // namespace qz
