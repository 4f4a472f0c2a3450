#pragma once
// What other parts of the client call of the social code: the messenger.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Opens the conversation with that player and shows the messenger.
void openPrivateChat(Game& game, std::int64_t playerId, const std::string& name);
// Hides the messenger window.
void closeMessenger(Game& game);

}  // namespace qz
