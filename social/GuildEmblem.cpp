// Smallest form of the guild emblem until the guild code draws emblems: the
// box in the emblem's background colour.
#include "social/GuildEmblem.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace qz {

std::string guildEmblemBox(const nlohmann::json& emblem, float x, float y, float w, float h) {
    const int colour = std::clamp(jsonInt(emblem, "bgColor", 0x3a5a8c, kJsonIntegerOrHexText), 0, 0xffffff);
    char text[192];
    std::snprintf(text, sizeof text,
                  "<div class=\"gemb\" style=\"position: absolute; left: %.2fdp; top: %.2fdp; width: %.2fdp; "
                  "height: %.2fdp; background-color: #%06x;\"></div>",
                  static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h),
                  static_cast<unsigned>(colour));
    return text;
}

}  // namespace qz
