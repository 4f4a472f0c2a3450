#pragma once
// Decoration effects drawn behind or in front of an actor. Minimal until the
// decorations land: nothing is drawn.

namespace qz {

class Game;
struct Actor;

void drawDecorationEffects(Game& game, const Actor& actor, bool backLayer, float baseline, float topLimit);

}  // namespace qz
