#pragma once
// Named arrangements of the HUD blocks and the placement of one block.
#include <array>
#include <string>

namespace qz {

struct HudLayoutItem {
    int dx = 0;
    int dy = 0;
    float scale = 1.0f;
    bool hidden = false;
    bool mirror = false;
    bool horiz = false;
};

struct HudLayout {
    static constexpr int kItemCount = 31;
    std::string name;
    std::array<HudLayoutItem, kItemCount> items{};
};

}  // namespace qz
