#pragma once
// Server-wide announcements (ban notices, alchemy prizes, system messages):
// the queue the event dispatch fills and the rules of the animated banner
// that shows them one at a time. The per-frame view on the game object is
// syncAnnouncementBanner (world/World.h).
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// At most this many announcements wait; the oldest gives way.
inline constexpr std::size_t kAnnouncementQueueLimit = 12;

// Appends the payload's announcement (the last element of a non-empty array,
// else the payload) when it is an object, dropping the oldest past the limit.
void pushAnnouncement(std::vector<nlohmann::json>& queue, const nlohmann::json& payload);

// How long an announcement stays: 8 s for a ban, else 4.6 s, or 3.2 s when
// `waiting` (this one included) is 4 or more.
double announcementDuration(bool ban, std::size_t waiting);

// What the banner shows for one announcement.
struct BannerLayout {
    bool ban = false;
    std::string msgRml;
    std::string whyRml;  // ban reason line (bans only)
    std::string tag;
    std::string icon;    // "src" of the icon image; empty: none
    bool iconShown = false;
    std::string msgLeft, msgWidth, msgFontSize, tagLeft, tagWidth;
};
BannerLayout bannerLayoutFor(const nlohmann::json& announcement, const std::string& uiDir);

// The entry, hold and exit of a banner shown for `duration` seconds, `age`
// seconds after it started.
struct BannerPose {
    float translate = 0.0f;  // dp, vertical
    float scale = 1.0f;
    float opacity = 1.0f;
};
BannerPose bannerPose(float age, float duration);

}  // namespace qz
