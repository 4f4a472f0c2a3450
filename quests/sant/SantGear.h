#pragma once
// The Santidade gear over an actor. Minimal until the quests land: nothing
// is drawn.

namespace qz {

class Game;
struct Actor;

// Per-frame update of the Santidade window.
void santTick(Game& game);
void santGearBadge(Game& game, const Actor& actor, bool isSelf, float x, float y);

}  // namespace qz
