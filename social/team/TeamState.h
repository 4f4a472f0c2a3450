#pragma once
// The player's team and the requests of other players, as the service
// reports them, and what the social window and team following keep.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Rml {
class ElementDocument;
}

namespace qz {

// Kinds of a pending request (SocialRequest::kind).
enum SocialRequestKind : int {
    kSocialRequestTeam = 0,    // an invitation into another player's team
    kSocialRequestFriend = 1,  // a friend request
    kSocialRequestTrade = 2,   // a trade request
    kSocialRequestJoin = 3,    // another player asks to join the player's team
};

// One member of the player's team.
struct TeamMember {
    std::int64_t id = 0;
    std::string name;
    int level = 0;
    int classId = 0;  // below 1: no portrait
    int gender = 0;   // 1 = female
    bool online = false;
    bool captain = false;
    bool afk = false;  // away: does not follow the captain
};

// Game seconds a request waits for an answer; its timer bar shows the share left.
inline constexpr double kSocialRequestLifetime = 15.0;

// A request another player made that waits for the player's answer.
struct SocialRequest {
    int kind = kSocialRequestTeam;
    std::int64_t playerId = 0;
    std::string name;
    std::string portrait;  // empty when that player is not in the scene
    double createdAt = 0.0;
    double expiresAt = 0.0;  // createdAt + kSocialRequestLifetime
    int serial = 0;          // data-id of its buttons and id of its timer bar
};

struct TeamState {
    using TrailPoint = std::pair<float, float>;

    std::vector<TeamMember> teamMembers;        // never exactly one member
    std::vector<SocialRequest> socialRequests;  // newest first, at most 3
    int socialRequestSerial = 0;
    bool socialDirty = true;  // the social window is rebuilt on the next frame
    double teamFollowGotoAt = -1.0e9;  // the service's last walk order for a follower

    // Following the member ahead: its recent positions, oldest first.
    std::vector<TrailPoint> teamFollowTrail;
    std::int64_t teamFollowLeaderId = 0;  // whose positions the trail holds; 0 = none
    TrailPoint teamFollowGoal{-1.0e9f, -1.0e9f};  // last walk target sent; far away = none
    double teamFollowNextAt = 0.0;
    double teamFollowHintAt = -1.0e9;
    // Per queued follower: recent positions of the member ahead of it.
    std::unordered_map<std::int64_t, std::vector<TrailPoint>> teamQueueTrails;
    double teamQueueLogAt = -1.0e9;

    // The floating social window.
    Rml::ElementDocument* socialDocument = nullptr;  // "interacao.rml", owned by the interface context
    int socialViewKey = -1;  // what is visible, packed; a change rebuilds the markup
    // One-shot test hooks already fired for this game.
    bool teamHookAfkDone = false;
    bool teamHookBackDone = false;
    bool teamHookKickDone = false;
    bool teamHookInviteDone = false;
};

}  // namespace qz
