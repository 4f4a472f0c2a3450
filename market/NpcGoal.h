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
// Walks to the NPC of that id when it is in the current scene and the player
// is in the map; false when the id is unknown here.
bool walkToNpcId(Game& game, std::int64_t npcId);
// Travels to an NPC: on the current map walks to it (or to x, y); another
// map needs the transport, which is only logged until the travel lands.
void questGoToNpc(Game& game, int mapId, std::int64_t npcId, float x, float y);

}  // namespace qz
