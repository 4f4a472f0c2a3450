// Smallest forms of the messenger until it lands.
#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "net/NetThread.h"
#include "social/Social.h"
#include "social/SocialViews.h"

namespace qz {

// Pushes are accepted and dropped. The casts only mark the parameters as used.
void Game::messengerEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }

void openPrivateChat(Game& game, std::int64_t playerId, const std::string& name) {
    (void)name;
    // Only the request goes out. No conversation or window state changes here.
    if (game.net) game.net->rpc("createChatPanel", nlohmann::json::array({nullptr, playerId}));
}

void closeMessenger(Game&) {}

void syncMessenger(Game&) {}

}  // namespace qz
