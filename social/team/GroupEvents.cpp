// The player's team and the requests of other players as the service pushes
// them, their answers, and the invite operations of the player menus.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "character/JsonLookups.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "social/SocialState.h"
#include "social/team/TeamState.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

using json = nlohmann::json;

// With this many requests waiting, a fourth pushes out the oldest; addSocialRequest keeps the
// limit.
constexpr std::size_t kMaxRequests = 3;

// Without a connection the call is dropped silently, while callers still go on with their local
// changes. Every argument array built in this file starts with null, with the player id after it
// where the call takes one.
void teamRpc(Game& game, const char* method, json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

void teamSystemLine(Game& game, const std::string& text) { game.addChatLine(7, "", text, 0, 0); }

void teamTell(Game& game, const std::string& text) {
    teamSystemLine(game, text);
    game.showToast(text);
}

std::string teamPushName(const json& p) { return jsonFirstString(p, {"name", "n"}); }

// ---- one small function per push ----

void onTeamTeleportRefused(Game& game, const json& p) {
    const std::string text = jsonFirstString(p, {"message"});
    if (!text.empty()) game.showToast(text);
}

// With "allowGroupJoin" off, the request is refused at once and never reaches the list; an id
// below 1 leaves nobody to answer, so nothing is sent.
void onGroupInvited(Game& game, const json& p) {
    const std::int64_t id = jsonFirstPositive(p, {"fromId", "inviterCid", "leaderId", "id", "cid"});
    if (!game.prefEnabled("allowGroupJoin")) {
        if (id >= 1) teamRpc(game, "groupDeny", json::array({nullptr, id}));
        return;
    }
    const auto request = p.find("isRequest");
    // Only a boolean true makes this a request to join; a missing key or a number 1 counts as an
    // invitation. Both kinds get the same answer calls, but onGroupJoined drops only the
    // invitations.
    const bool isRequest = request != p.end() && request->is_boolean() && jsonAsBool(*request);
    const std::string name = jsonFirstString(p, {"fromName", "inviterName", "name", "n"});
    game.addSocialRequest(isRequest ? kSocialRequestJoin : kSocialRequestTeam, id, name);
}

void onAddFriendRequest(Game& game, const json& p) {
    const std::int64_t id = jsonFirstPositive(p, {"fromId", "inviterCid", "leaderId", "id", "cid"});
    game.addSocialRequest(kSocialRequestFriend, id, jsonFirstString(p, {"fromName", "inviterName", "name", "n"}));
}

void onGroupRequestSent(Game& game, const json& p) {
    teamTell(game, "Pedido para entrar enviado para " + teamPushName(p) + ".");
}

void onGroupRequestFailed(Game& game, const json& p) { teamTell(game, jsonFirstString(p, {"message", "msg"})); }

void onGroupInviteSent(Game& game, const json& p) {
    std::string text = jsonFirstString(p, {"message", "info"});
    // The service's own text wins; the line with the name is built only when neither key gives
    // one.
    if (text.empty()) text = "Convite de equipe enviado para " + teamPushName(p) + ".";
    teamTell(game, text);
}

void onGroupInviteFailed(Game& game, const json& p) {
    std::string text = jsonFirstString(p, {"message", "info"});
    if (text.empty()) text = "Convite de equipe falhou.";
    teamTell(game, text);
}

void onGroupDeny(Game& game, const json& p) { teamTell(game, teamPushName(p) + " recusou o pedido de equipe."); }

// The member object of "onGroupJoined": the first of its keys holding an object.
const json* groupMemberObject(const json& p) {
    // The order of the keys decides. A key holding an array or null is passed over, and without
    // any object the caller is left with an empty team.
    for (const char* key : {"groupCharactorList", "data", "groupList"}) {
        const auto it = p.find(key);
        if (it != p.end() && it->is_object()) return &*it;
    }
    return nullptr;
}

// The whole key has to be a decimal number: "123" gives 123, while "12a" stops at the letter and
// gives 0, which the caller skips.
std::int64_t groupEntryKeyId(const std::string& key) {
    if (key.empty()) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(key.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<std::int64_t>(v) : 0;
}

// Replaces the whole team rather than merging into it, so members missing from this push
// disappear. The away ids are gathered first because each member's flag is looked up in them.
void onGroupJoined(Game& game, const json& p) {
    TeamState& t = *game.socialState;
    const std::int64_t captainId = jsonFirstPositive(p, {"leaderId", "captainId"});
    std::vector<std::int64_t> away;
    if (const auto it = p.find("groupAKFCidList"); it != p.end() && it->is_array())
        for (const json& v : *it)
            if (v.is_number()) away.push_back(jsonAsInt64(v));
    t.teamMembers.clear();
    if (const json* members = groupMemberObject(p)) {
        for (const auto& [key, record] : members->items()) {
            TeamMember m;
            m.id = jsonFirstPositive(record, {"cid", "id"});
            // A record without an id of its own takes it from its key: {"42": {"name": "A"}}
            // becomes player 42.
            if (m.id == 0) m.id = groupEntryKeyId(key);
            if (m.id < 1) continue;
            m.name = jsonFirstString(record, {"name", "n", "nickname"});
            if (m.name.empty()) m.name = "Jogador " + std::to_string(m.id);
            // The larger of the two keys counts, so "lv" 0 beside "level" 35 gives 35.
            m.level = static_cast<int>(std::max(jsonNumberOr(record, "lv", 0.0), jsonNumberOr(record, "level", 0.0)));
            m.classId = static_cast<int>(std::max({jsonNumberOr(record, "classId", 0.0),
                                                   jsonNumberOr(record, "class_id", 0.0), jsonNumberOr(record, "job", 0.0)}));
            // The presence of "gender" decides, not its value; "sex" is read only when "gender" is
            // absent.
            const bool hasGender = record.is_object() && record.contains("gender");
            m.gender = jsonIntField(record, hasGender ? "gender" : "sex", 0);
            // Only a boolean false marks a member offline.
            m.online = jsonBool(record, "online", true);
            m.captain = m.id == captainId || jsonNumberOr(record, "isLeader", 0.0) != 0.0;
            m.afk = std::find(away.begin(), away.end(), m.id) != away.end();
            t.teamMembers.push_back(std::move(m));
        }
    }
    // The captain moves to the front and the others keep their order, which is that of the keys as
    // text. Keys "10", "42" and "9" with 42 as captain give 42, 10, 9.
    std::stable_sort(t.teamMembers.begin(), t.teamMembers.end(),
                     [](const TeamMember& a, const TeamMember& b) { return a.captain && !b.captain; });
    // One member alone is no team; hasOwnTeam and followsTeamCaptain use the same lower limit of
    // two.
    if (t.teamMembers.size() < 2) t.teamMembers.clear();
    game.dropSocialRequests(kSocialRequestTeam);
    t.socialDirty = true;
}

void onGroupLeave(Game& game, const json& p) {
    TeamState& t = *game.socialState;
    const std::int64_t id = jsonFirstPositive(p, {"sid", "cid"});
    const bool kicked = jsonNumberOr(p, "kicked", 0.0) != 0.0;
    const std::string name = jsonString(p, "name");
    t.socialDirty = true;
    if (id < 1) return;
    // The player's own departure ends the whole team here, and no chat line is written for it.
    if (id == game.player.id) {
        t.teamMembers.clear();
        return;
    }
    auto& list = t.teamMembers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const TeamMember& m) { return m.id == id; }), list.end());
    const std::int64_t leaderId = jsonFirstPositive(p, {"leaderId"});
    // Captain flags are rewritten only when the push names a leader; otherwise the remaining
    // members keep theirs.
    if (leaderId >= 1)
        for (TeamMember& m : list) m.captain = m.id == leaderId;
    // When one of two members leaves, the list drops to one and is emptied. The chat line below
    // uses the name from the push, so it is still written.
    if (list.size() < 2) list.clear();
    if (!name.empty()) teamSystemLine(game, name + (kicked ? " foi removido do grupo." : " saiu do grupo."));
}

void onGroupGiveLeader(Game& game, const json& p) {
    TeamState& t = *game.socialState;
    const std::int64_t id = jsonFirstPositive(p, {"tid"});
    // Only the flags change; the new captain keeps their place in the list.
    if (id >= 1)
        for (TeamMember& m : t.teamMembers) m.captain = m.id == id;
    const std::string name = jsonString(p, "nName");
    if (!name.empty()) teamSystemLine(game, name + " foi promovido a capitão do grupo.");
    t.socialDirty = true;
}

void onTeamFollowGoto(Game& game, const json& p) {
    // The time is noted before the checks, so it also advances for pushes that lead to no walk.
    game.socialState->teamFollowGotoAt = game.gameTime;
    if (!game.followsTeamCaptain() || game.battle->battleOpen) return;
    if (!p.contains("x") || !p.contains("y")) return;
    const float x = static_cast<float>(jsonNumberOr(p, "x", 0.0)), y = static_cast<float>(jsonNumberOr(p, "y", 0.0));
    // Targets closer than 10 units are ignored. From (100, 100), a target at (103, 104) is 5 away
    // and causes no walk, while (106, 108) is exactly 10 away and does.
    if (std::hypot(x - game.player.x, y - game.player.y) >= 10.0f) walkTo(game, x, y);
}

using TeamPush = void (*)(Game&, const json&);

// The keys are views of string literals, which last as long as the program. Each handler may rely
// on getting an object, since groupEvent checks that before the call.
const std::unordered_map<std::string_view, TeamPush> kTeamPushes = {
    {"onTeamTeleportRefused", onTeamTeleportRefused},
    {"onGroupInvited", onGroupInvited},
    {"onAddFriendRequest", onAddFriendRequest},
    {"onGroupRequestSent", onGroupRequestSent},
    {"onGroupRequestFailed", onGroupRequestFailed},
    {"onGroupInviteSent", onGroupInviteSent},
    {"onGroupInviteFailed", onGroupInviteFailed},
    {"onGroupDeny", onGroupDeny},
    {"onGroupJoined", onGroupJoined},
    {"onGroupLeave", onGroupLeave},
    {"onGroupGiveLeader", onGroupGiveLeader},
    {"onTeamFollowGoto", onTeamFollowGoto},
    {"onTeamTeleportChoice", [](Game& g, const json& p) { g.teamTeleportPrompt(p); }},
    {"onTransportToll", [](Game& g, const json& p) { g.transportTollPrompt(p); }},
};

}  // namespace

void Game::groupEvent(const std::string& name, const json& data) {
    const auto it = kTeamPushes.find(name);
    // Unknown names return before the payload is looked at, so the log line below appears only for
    // pushes in the table.
    if (it == kTeamPushes.end()) return;
    // A push whose first argument is no object carries nothing to act on: an
    // empty payload would wipe the team or write lines with empty names.
    if (!data.is_array() || data.empty() || !data[0].is_object()) {
        SDL_Log("EQUIPE: %s sem objeto de dados (%s); ignorado", name.c_str(),
                data.is_array() && !data.empty() ? data[0].type_name() : data.type_name());
        return;
    }
    it->second(*this, data[0]);
}

// A repeated request replaces the earlier one of the same kind and player and comes back at the
// front with a new lifetime. Requests of different kinds from one player stand side by side.
void Game::addSocialRequest(int kind, std::int64_t playerId, const std::string& name) {
    if (playerId < 1) return;
    TeamState& t = *socialState;
    auto& list = t.socialRequests;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const SocialRequest& r) { return r.kind == kind && r.playerId == playerId; }),
               list.end());
    SocialRequest r;
    r.kind = kind;
    r.playerId = playerId;
    r.name = name.empty() ? "Jogador" : name;
    // A player in the scene can supply the portrait, and the name too if the push had none; a name
    // from the push is kept.
    if (const auto actor = world->scenePlayers.find(playerId); actor != world->scenePlayers.end()) {
        if (actor->second.classId > 0) r.portrait = classPortrait(*this, actor->second.classId, actor->second.gender);
        if (name.empty() && !actor->second.name.empty()) r.name = actor->second.name;
    }
    r.createdAt = gameTime;
    r.expiresAt = gameTime + kSocialRequestLifetime;
    r.serial = ++t.socialRequestSerial;
    // New requests go in front, so the back of the list is the oldest.
    list.insert(list.begin(), std::move(r));
    if (list.size() > kMaxRequests) {
        // A copy: answering may touch the list.
        const SocialRequest oldest = list.back();
        list.pop_back();
        // The request pushed out is refused towards the service and reported in the chat as
        // expired, even if its lifetime had not run out.
        answerSocialRequest(oldest, false, true);
    }
    t.socialDirty = true;
}

// Sends the answer but does not take the request off the list; addSocialRequest, for one, removes
// it before calling. Accepting and refusing differ only in the call sent, except for trades.
void Game::answerSocialRequest(const SocialRequest& request, bool accept, bool expired) {
    // The argument may refer to an element of the request list, so the copy stays valid if that
    // list changes during the calls.
    const SocialRequest r = request;
    switch (r.kind) {
        case kSocialRequestTeam:
        case kSocialRequestJoin:
            teamRpc(*this, accept ? "groupAccept" : "groupDeny", json::array({nullptr, r.playerId}));
            break;
        case kSocialRequestFriend:
            teamRpc(*this, accept ? "addFriendAccept" : "addFriendDeny", json::array({nullptr, r.playerId}));
            break;
        case kSocialRequestTrade:
            // Accepting a trade during a battle turns into clearing it. The early return also
            // skips the expiry line.
            if (accept && battle->battleOpen) {
                showToast("Termine a batalha antes de negociar.");
                teamRpc(*this, "tradeClear", json::array({nullptr}));
                return;
            }
            if (accept) teamRpc(*this, "tradeAccept", json::array({nullptr, r.playerId}));
            else teamRpc(*this, "tradeClear", json::array({nullptr}));
            break;
        default:
            break;
    }
    if (expired) teamSystemLine(*this, "Pedido de " + r.name + " expirou.");
}

void Game::dropSocialRequests(int kind) {
    auto& list = socialState->socialRequests;
    const auto gone =
        std::remove_if(list.begin(), list.end(), [kind](const SocialRequest& r) { return r.kind == kind; });
    // Nothing removed means nothing to redraw, so the dirty mark is left alone.
    if (gone == list.end()) return;
    list.erase(gone, list.end());
    socialState->socialDirty = true;
}

void Game::addFriend(std::int64_t id) {
    if (id < 1 || id == player.id) return;
    teamRpc(*this, "addFriend", json::array({nullptr, id}));
}

namespace {

// The preference that turns away incoming invitations also blocks outgoing ones. An invalid id or
// the player's own is ignored without a message, before the preference is checked.
void teamAsk(Game& game, const char* method, std::int64_t id) {
    if (id < 1 || id == game.player.id) return;
    if (!game.prefEnabled("allowGroupJoin")) {
        game.showToast("Entrada em grupo esta desativada nas configuracoes.");
        return;
    }
    teamRpc(game, method, json::array({nullptr, id}));
}

}  // namespace

void Game::inviteToGroup(std::int64_t id) { teamAsk(*this, "groupInvite", id); }

void Game::requestGroupJoin(std::int64_t id) { teamAsk(*this, "groupRequest", id); }

bool Game::hasOwnTeam() const { return socialState->teamMembers.size() >= 2; }

// True only if the player is found in the team and is neither its captain nor away; a list without
// the player gives false.
bool Game::followsTeamCaptain() const {
    const auto& list = socialState->teamMembers;
    if (list.size() < 2 || player.id < 1) return false;
    for (const TeamMember& m : list)
        if (m.id == player.id) return !m.captain && !m.afk;
    return false;
}

}  // namespace qz
