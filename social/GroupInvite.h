#pragma once
// Inviting another player into the player's group.
#include <cstdint>

namespace qz {

class Game;

// Sends "groupInvite" for the player when the preference allowGroupJoin is
// on, else shows why not; ids below 1 and the own id are ignored.
void inviteToGroup(Game& game, std::int64_t playerId);

}  // namespace qz
