#pragma once
// What the social subsystem keeps between frames.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// Kinds of a pending request (SocialRequest::kind).
enum SocialRequestKind : int {
    kSocialRequestTeam = 0,
    kSocialRequestFriend = 1,
    kSocialRequestTrade = 2,
};

// A request another player made that waits for the player's answer.
struct SocialRequest {
    int kind = kSocialRequestTeam;
    std::int64_t playerId = 0;
    std::string name;
    double time = 0.0;  // game time it arrived
};

struct SocialState {
    int mailUnread = 0;          // unread mail count (mail panel)
    double mailHintUntil = 0.0;  // end of the HUD's new-mail glow
    // Pending requests in order of arrival; the social window lists them.
    std::vector<SocialRequest> socialRequests;
    bool socialDirty = true;  // the social window is rebuilt on the next frame
};

}  // namespace qz
