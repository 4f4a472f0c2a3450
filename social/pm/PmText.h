#pragma once
// Texts and markup pieces of the messenger's view.
#include <cstdint>
#include <string>

namespace qz {

// "hh:mm" for a time of today (local time), "dd/mm" for another day, ""
// for a time of 0 or less.
std::string pmTimeLabel(std::int64_t unixSeconds);
// A portrait badge: the picture (when a path is given), the online dot
// (dot 1 online, 0 offline, -1 none) and the level (when above 0).
std::string pmAvatarRml(const std::string& portrait, int level, int dot);

}  // namespace qz
