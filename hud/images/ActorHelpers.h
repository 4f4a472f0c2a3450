#pragma once
// Small per-actor rules of the world scene: whose dye is drawn (the 8
// nearest dyed players), the own combat power and the equipment's glow.
#include <cstdint>

namespace qz {

class Game;
struct Actor;

// Whether the actor's dye colouring is drawn this frame: always for the own
// actor, in the outline pass and in battle; for other players only the 8
// nearest dyed ones (rebuilt at most twice a second); true for anyone else.
bool actorDyeInBudget(Game& game, const Actor& actor);
// The player's combat power from its stats and level; 0 without attack or defence.
std::int64_t combatPower(const Game& game);
// True with the glow colour (r, g, b, a) when the player's weapon glows.
bool equipGlowColor(const Game& game, std::uint8_t out[4]);
// Eases the actor's height over `dt` seconds toward its flying lift, its
// rider's lift on a mount out of battle, or the ground.
void easeActorLift(Actor& actor, double dt);

}  // namespace qz
