/*
 * Takes a picture's pixels and records no light points.
 */
#include "world/pending/ImagesPending.h"

#include "game/Game.h"

namespace qz {

void detectLightPoints(Game&, const std::string&, const std::uint8_t*, int, int) {}

}  // namespace qz
