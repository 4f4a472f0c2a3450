#pragma once
// Smallest bodies of calls into other parts of the world scene that the
// image code needs before their owners' versions land.
#include <cstdint>
#include <string>

#include "world/scene/ActorDrawing.h"

namespace qz {

class Game;
struct Actor;

// Records the bright spots of a scene object's picture (main thread).
void detectLightPoints(Game& game, const std::string& url, const std::uint8_t* rgba, int width, int height);

}  // namespace qz
