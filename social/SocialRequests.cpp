// Pending requests of other players and their answers.
#include "social/SocialRequests.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "social/SocialState.h"

namespace qz {

namespace {

// Removes every entry matching both kind and player. The dirty flag is raised only if something
// was erased.
void socialRequestDrop(Game& game, int kind, std::int64_t playerId) {
    auto& list = game.socialState->socialRequests;
    const auto gone = std::remove_if(list.begin(), list.end(), [&](const SocialRequest& r) {
        return r.kind == kind && r.playerId == playerId;
    });
    if (gone != list.end()) {
        list.erase(gone, list.end());
        game.socialState->socialDirty = true;
    }
}

}  // namespace

// A repeated request replaces the earlier one, moves to the end of the list and gets a fresh 15
// seconds: made at 100 it expires at 115, repeated at 110 it expires at 125.
void addSocialRequest(Game& game, int kind, std::int64_t playerId, const std::string& name) {
    socialRequestDrop(game, kind, playerId);
    SocialRequest request;
    request.kind = kind;
    request.playerId = playerId;
    request.name = name;
    request.createdAt = game.gameTime;
    request.expiresAt = game.gameTime + 15.0;
    game.socialState->socialRequests.push_back(request);
    game.socialState->socialDirty = true;
}

void answerSocialRequest(Game& game, const SocialRequest& request, bool accept) {
    // A copy: the request may live in the list about to change.
    const SocialRequest answered = request;
    socialRequestDrop(game, answered.kind, answered.playerId);
    // Requests of other kinds are only taken off the list; nothing is sent for them here.
    if (answered.kind != kSocialRequestTrade || !game.net) return;
    // Accepting during a battle sends the same tradeClear as declining, and the entry is already
    // gone from the list.
    if (accept && game.battle->battleOpen) {
        game.showToast("Termine a batalha antes de negociar.");
        game.net->rpc("tradeClear", nlohmann::json::array({nullptr}));
    } else if (accept) {
        game.net->rpc("tradeAccept", nlohmann::json::array({nullptr, answered.playerId}));
    } else {
        game.net->rpc("tradeClear", nlohmann::json::array({nullptr}));
    }
}

// Entries of other kinds stay, in their order.
void dropSocialRequests(Game& game, int kind) {
    auto& list = game.socialState->socialRequests;
    const auto gone =
        std::remove_if(list.begin(), list.end(), [kind](const SocialRequest& r) { return r.kind == kind; });
    if (gone == list.end()) return;
    list.erase(gone, list.end());
    game.socialState->socialDirty = true;
}

// Raises the dirty flag even when the list was already empty, unlike the two drop functions.
void forgetSocialRequests(Game& game) {
    game.socialState->socialRequests.clear();
    game.socialState->socialDirty = true;
}

}  // namespace qz
