#pragma once
// What the mail panel tells the HUD: the badge count and the glow.

namespace qz {

struct MailBadgeState {
    int mailBadgeCount = 0;      // unread mails, else mails with an attachment (mail panel)
    double mailGlowUntil = 0.0;  // game time until which the HUD's mail button glows
};

}  // namespace qz
