#pragma once
// The player's team and the requests of other players, as the service
// reports them, and what the social window and team following keep.
#include <cstdint>
#include <string>
#include <vector>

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

// A request another player made that waits for the player's answer.
struct SocialRequest {
    int kind = kSocialRequestTeam;
    std::int64_t playerId = 0;
    std::string name;
    std::string portrait;  // empty when that player is not in the scene
    double createdAt = 0.0;
    double expiresAt = 0.0;  // createdAt + 15
    int serial = 0;          // data-id of its buttons and id of its timer bar
};

struct TeamState {
    std::vector<TeamMember> teamMembers;        // never exactly one member
    std::vector<SocialRequest> socialRequests;  // newest first, at most 3
    int socialRequestSerial = 0;
    bool socialDirty = true;  // the social window is rebuilt on the next frame
    double teamFollowGotoAt = -1.0e9;
};

}  // namespace qz
