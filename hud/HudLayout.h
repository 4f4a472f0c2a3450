#pragma once
// Named arrangements of the HUD blocks and the placement of one block.
//
// Every layout holds 31 items. Blocks 0..11 are the map HUD; while the battle
// layout applies, blocks 6, 8 and 9 take the items 18, 20 and 21 instead;
// the battle blocks 100..106 take the items 24..30. The other items (12..17,
// 19, 22, 23) belong to no block but travel with the layout.
#include <array>
#include <string>

namespace qz {

struct HudLayoutItem {
    float dx = 0.0f;  // dp
    float dy = 0.0f;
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

// Index of the item that the HUD block id uses, or -1 when the id has none.
int hudLayoutItemIndex(int blockId, bool battleLayout);

// The most layouts a player keeps.
inline constexpr int kMaxHudLayouts = 20;

}  // namespace qz
