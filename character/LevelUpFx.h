#pragma once
// Level-up effects over an actor. Minimal until the character window lands:
// nothing is drawn.
#include <cstdint>

namespace qz {

class Game;

// Running level-up effects over an actor's box; decoration effects of an
// actor; the Santidade gear over an actor.
void drawLevelUpFx(Game& game, std::int64_t actorId, float x, float y, float top, float height);

}  // namespace qz
