#pragma once
// The Santidade gear over an actor. Minimal until the quests land: nothing
// is drawn.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

class Game;
struct Actor;
struct MotionSet;
struct Npc;
struct Sprite;

void santGearBadge(Game& game, const Actor& actor, bool isSelf, float x, float y);

}  // namespace qz
