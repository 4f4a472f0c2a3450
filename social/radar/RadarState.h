#pragma once
// The micro radar's state.

namespace qz {

struct RadarState {};

}  // namespace qz
