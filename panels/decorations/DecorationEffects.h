#pragma once
// Decoration effects drawn behind or in front of an actor. Minimal until the
// decorations land: nothing is drawn.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

class Game;
struct Actor;
struct MotionSet;
struct Npc;
struct Sprite;

void drawDecorationEffects(Game& game, const Actor& actor, bool backLayer, float baseline, float topLimit);

}  // namespace qz
