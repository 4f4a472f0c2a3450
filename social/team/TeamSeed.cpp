// Smallest forms of the team until it lands.
#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "net/NetThread.h"
#include "social/Social.h"
#include "social/SocialViews.h"

namespace qz {

// The casts only mark both parameters as used; the event changes nothing.
void Game::groupEvent(const std::string& name, const json& data) { (void)name, (void)data; }

// A free function, separate from the Game member of the same name.
void syncSocial(Game&) {}

void requestGroupJoin(Game& game, std::int64_t playerId) {
    // Ids below 1 and the player's own id never reach the network.
    if (playerId < 1 || playerId == game.player.id) return;
    if (game.net) game.net->rpc("groupRequest", nlohmann::json::array({nullptr, playerId}));
}

void addFriend(Game& game, std::int64_t playerId) {
    if (playerId < 1 || playerId == game.player.id) return;
    if (game.net) game.net->rpc("addFriend", nlohmann::json::array({nullptr, playerId}));
}

// The answer doesn't depend on the game passed in.
bool hasOwnTeam(const Game&) { return false; }

}  // namespace qz
