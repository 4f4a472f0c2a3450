// Guild emblems as interface markup. The full emblem art belongs to the guild
// window; beside a name the emblem is a small shield in its own colours.
#include "social/GuildEmblem.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace qz {

namespace {

// "#rrggbb" from the member, or the fallback when it is not such a colour.
std::string cssColour(const nlohmann::json& emblem, const char* key, const char* fallback) {
    const std::string v = jsonString(emblem, key);
    if (v.size() != 7 || v[0] != '#') return fallback;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return fallback;
    return v;
}

}  // namespace

std::string guildEmblemInline(const nlohmann::json& emblem, int size) {
    const int s = std::clamp(size, 1, 256);
    const int border = std::max(1, s / 8);
    return "<span class=\"guild-emblem\" style=\"display:inline-block;width:" + std::to_string(s) +
           "px;height:" + std::to_string(s) + "px;background-color:" + cssColour(emblem, "primaryColor", "#274f36") +
           ";border:" + std::to_string(border) + "px " + cssColour(emblem, "accentColor", "#e6c66a") +
           ";border-radius:" + std::to_string(s / 3) + "px;\"></span>";
}

}  // namespace qz
