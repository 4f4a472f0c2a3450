#pragma once
// Walking to an NPC and keeping it as the goal to open on arrival. Minimal
// until the market's NPC travel lands.
#include <cstdint>
#include <string>

namespace qz {

class Game;
struct Npc;

// Walks to an NPC and keeps it as the goal.
void walkToNpc(Game& game, const Npc& npc, bool force);
// Keeps an NPC to open on arrival, 20 s at most.
void setNpcGoal(Game& game, std::int64_t id, const std::string& name, float x, float y);
// Forgets the NPC the player was walking to.
void clearNpcGoal(Game& game);

}  // namespace qz
