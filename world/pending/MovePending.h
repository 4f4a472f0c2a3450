#pragma once
// Smallest bodies of services the movement code calls whose owners have not
// landed yet: the party-follow rule, walking to an NPC and the
// other-player actions of a click. Each keeps its owner's contract.
#include <cstdint>
#include <string>

namespace qz {

class Game;
struct Actor;
struct Npc;

// The player follows a party captain: movement input is refused.
bool followsTeamCaptain(Game& game);
// Tells the player, at most every 4 s, that the captain leads.
void teamFollowHint(Game& game);

// Walks to an NPC and keeps it as the goal.
void walkToNpc(Game& game, const Npc& npc, bool force);
// Keeps an NPC to open on arrival, 20 s at most.
void setNpcGoal(Game& game, std::int64_t id, const std::string& name, float x, float y);
// Forgets the NPC the player was walking to.
void clearNpcGoal(Game& game);

// The other-player menu and its actions; the pending action (0 none, 1 duel,
// 2 party invite, 3 trade, other values watch).
int& pendingActorMenuAction(Game& game);
void actorMenuAction(Game& game, const std::string& action, std::int64_t targetId, const std::string& targetName);
void openActorMenu(Game& game, const Actor& player, float xDp, float yDp);
void startWhisper(Game& game, const std::string& name);
std::string playerLinkToken(std::int64_t id, const std::string& name);
// The battle's pointer (dp) and the clock of its last press; a tap picks the
// combatant under the point as the target of the pending command.
struct BattlePointer {
    float x = 0.0f, y = 0.0f;
    double pressedAt = -1.0;
};
BattlePointer& battlePointer(Game& game);
void battleTap(Game& game, float xDp, float yDp);
// Whether the point lies on the quest guide's title.
bool hitGuideTitle(Game& game, float x, float y);

}  // namespace qz
