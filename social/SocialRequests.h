#pragma once
// Pending requests of other players (team, friend, trade) that the player
// answers in the social window.
#include <cstdint>
#include <string>

namespace qz {

class Game;
struct SocialRequest;

// Stores a request with the current game time, after dropping an older one
// of the same kind from the same player.
void addSocialRequest(Game& game, int kind, std::int64_t playerId, const std::string& name);
// Answers a request and removes it from the list. A trade: accepting during
// a battle refuses it with a message and "tradeClear"; accepting otherwise
// sends "tradeAccept" [null, requester]; refusing sends "tradeClear".
void answerSocialRequest(Game& game, const SocialRequest& request, bool accept);
// Drops every pending request of that kind.
void dropSocialRequests(Game& game, int kind);
// Drops every pending request (leaving the world).
void forgetSocialRequests(Game& game);

}  // namespace qz
