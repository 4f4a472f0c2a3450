#pragma once
// The square badges that show a buff list: above every combatant in the
// battle scene (compact) and as the player's own bar in the battle window
// (full, with one hit rectangle per badge for the buff tooltip).
#include <nlohmann/json.hpp>

namespace qz {

// Where one badge lies (dp, the markup's coordinates) and the buff it shows.
struct BuffRect {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    nlohmann::json buff;
};

// The markup of every badge of `buffs` (an array of buff objects) laid out
// in rows centred on `centreX` from `top`, at `scale`. The full form spans
// 82 % of the screen width and grows downward; the compact one is 80 dp
// wide and grows upward. One rectangle per badge is appended to `rects`
// when given. "" for an empty or non-array list.
std::string buffBadgesMarkup(const nlohmann::json& buffs, float centreX, float top, float scale, bool full,
                             float screenWidthDp, std::vector<BuffRect>* rects = nullptr);

}  // namespace qz
