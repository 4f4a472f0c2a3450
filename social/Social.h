#pragma once
// What other parts of the client call of the social code: the team
// operations of the player menus.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Asks to join that player's team ("groupRequest"); ids below 1 and the own id are ignored.
void requestGroupJoin(Game& game, std::int64_t playerId);
// Sends "addFriend"; ids below 1 and the own id are ignored.
void addFriend(Game& game, std::int64_t playerId);
// Whether the player is in a team of their own.
bool hasOwnTeam(const Game& game);

}  // namespace qz
