#include "game/BodyAnchor.h"

#include "world/scene/Bundles.h"

namespace qz {

void bodyAnchor(std::int64_t bodyCode, int facing, bool walking, float& ax, float& ay) {
    // The wing paste offsets are the anchor table that exists so far.
    wingPasteOffset(bodyCode, static_cast<unsigned>(facing), walking, ax, ay);
}

}  // namespace qz
