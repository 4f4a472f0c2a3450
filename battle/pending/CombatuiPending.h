#pragma once
// What the player menu calls in code that other work provides (smallest
// forms in CombatuiPending.cpp until those land): the messenger, the team,
// friends, trading and the player information panel.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Opens the conversation with that player and sends "createChatPanel".
void openPrivateChat(Game& game, std::int64_t playerId, const std::string& name);
// Asks to join that player's team ("groupRequest"); ids below 1 and the own id are ignored.
void requestGroupJoin(Game& game, std::int64_t playerId);
// Sends "addFriend"; ids below 1 and the own id are ignored.
void addFriend(Game& game, std::int64_t playerId);
// Opens the player information panel (mode 0: the player's card); ids below 1 are ignored.
void openPlayerInfo(Game& game, std::int64_t playerId, const std::string& name, int mode);
// Whether the player is in a team of their own.
bool hasOwnTeam(const Game& game);

}  // namespace qz
