#pragma once
// The anchor offset of a body code for a facing, from the body placement
// table that exists so far (the wing paste offsets).
#include <cstdint>

namespace qz {

// The anchor offset of a body code for a facing (and its walk offset).
void bodyAnchor(std::int64_t bodyCode, int facing, bool walking, float& ax, float& ay);

}  // namespace qz
