#pragma once
// What the mail panel tells the HUD: the badge count and the glow.

namespace qz {

struct MailBadgeState {
    int mailUnread = 0;          // the mail badge count (mail panel)
    double mailHintUntil = 0.0;  // end of the HUD's new-mail glow
};

}  // namespace qz
