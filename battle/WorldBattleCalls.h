#pragma once
// What the world scene asks of the battle: the motion sheets of skills, the
// other-player menu and its actions, the battle's pointer and taps. Minimal
// bodies until the battle interface lands.
#include <cstdint>
#include <string>

namespace qz {

class Game;
struct Actor;

// The battle's pointer (dp) and the clock of its last press.
struct BattlePointer {
    float x = 0.0f, y = 0.0f;
    double pressedAt = -1.0;
};

// The other-player menu and its actions; the pending action (0 none, 1 duel,
// 2 party invite, 3 trade, other values watch).
int& pendingActorMenuAction(Game& game);
void actorMenuAction(Game& game, const std::string& action, std::int64_t targetId, const std::string& targetName);
void openActorMenu(Game& game, const Actor& player, float xDp, float yDp);
// The battle's pointer and the clock of its last press.
BattlePointer& battlePointer(Game& game);

}  // namespace qz

namespace qz {
// bcmd: the name of the player last chosen in the actor menu (the watch and
// duel answers show it).
const std::string& actorMenuChosenName(Game& game);
}  // namespace qz
