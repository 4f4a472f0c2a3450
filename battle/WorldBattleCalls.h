#pragma once
// What the world scene asks of the battle: the map's direct click mode of
// the other-player menu, and the battle's pointer point with the clock of its
// last press. Both live in the game's battle members.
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

// The map's direct click mode: the action the next click on a player
// performs (0 none, 1 duel, 2 party invite, 3 trade, other values watch).
int& pendingActorMenuAction(Game& game);
// The battle's pointer and the clock of its last press.
BattlePointer& battlePointer(Game& game);

}  // namespace qz
