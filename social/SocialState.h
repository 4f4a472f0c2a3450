#pragma once
// What the social subsystem keeps between frames.

namespace qz {

struct SocialState {
    int mailUnread = 0;          // unread mail count (mail panel)
    double mailHintUntil = 0.0;  // end of the HUD's new-mail glow
};

}  // namespace qz
