#pragma once
// Fashion outfits drawn from their own animation sheets: the frame to draw
// now, warm-up of an outfit the first time it is seen, fallbacks while
// frames load, and the ready test that lets an outfit change wait.
#include <string>

namespace qz {

class Game;
struct Actor;
struct Sprite;

// The still image of an outfit, shown while none of its frames is ready.
std::string fashionSkinUrl(const std::string& code);
// Whether every frame of the actor's current outfit cycle (walk on foot,
// else idle, of its facing, with the frame suffix) is ready.
bool fashionCycleReady(Game& game, const Actor& actor);
// The outfit frame to draw now, or null while nothing of it is ready.
const Sprite* fashionSprite(Game& game, const Actor& actor);

}  // namespace qz
