#pragma once
// Smallest bodies of calls into other parts of the world scene that the
// image code needs before their owners' versions land.
#include <cstdint>
#include <string>

namespace qz {

class Game;
struct Actor;

// The fashion (dress) code the actor is shown in; empty when none is shown.
std::string visibleFashion(Game& game, const Actor& actor);
// After an atlas page was recycled: forgets the actor drawing's per-actor
// last body and weapon frames whose sprite is now empty, and the own
// player's fairy frame when it is now empty.
void dropEmptyActorFrames(Game& game);
// After a flush: empties the per-actor last body and weapon frame maps and
// clears the own player's fairy frame.
void dropAllActorFrames(Game& game);
// Records the bright spots of a scene object's picture (main thread).
void detectLightPoints(Game& game, const std::string& url, const std::uint8_t* rgba, int width, int height);

}  // namespace qz
