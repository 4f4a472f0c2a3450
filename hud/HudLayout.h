#pragma once
// Named arrangements of the HUD blocks.
//
// Every layout holds 31 items. Blocks 0..11 are the map HUD; while the battle
// layout applies, blocks 6, 8 and 9 take the items 18, 20 and 21 instead;
// the battle blocks 100..106 take the items 24..30. The other items (12..17,
// 19, 22, 23) belong to no block but travel with the layout.
#include <array>
#include <string>

namespace qz {

class Game;

struct HudLayoutItem {
    float dx = 0.0f;  // dp
    float dy = 0.0f;
    float scale = 1.0f;  // kept within 0.5..1.6
    bool hidden = false;
    bool mirror = false;  // normal blocks only
    bool horiz = false;   // the side bar only: it lies as a row
};

// Whether the item changes nothing about its block.
bool hudItemIsNeutral(const HudLayoutItem& item);

struct HudLayout {
    static constexpr int kItemCount = 31;
    std::string name;
    std::array<HudLayoutItem, kItemCount> items{};
};

// Index of the item that the HUD block id uses, or -1 when the id has none.
int hudLayoutItemIndex(int blockId, bool battleLayout);

// The most layouts a player keeps.
inline constexpr int kMaxHudLayouts = 20;
inline constexpr float kHudMinScale = 0.5f;
inline constexpr float kHudMaxScale = 1.6f;

// The seven blocks of the battle screen, ids 100..106: their key in the
// settings file, the name the editor shows and whether the player may hide it.
struct BattleHudBlock {
    int id;
    const char* key;
    const char* label;
    bool mayHide;
};
inline constexpr int kBattleHudBlockCount = 7;
extern const std::array<BattleHudBlock, kBattleHudBlockCount> battleHudBlocks;

// The name of a normal or battle block; empty for any other id.
std::string hudBlockLabel(int id);
// Every normal block may be hidden; a battle block only when the fight can do without it.
bool hudBlockHideable(int id);

// Marks the layout for applying again when the window size or the dp ratio
// differs from the one it was last applied at; true when it did.
bool hudLayoutSizeChanged(Game& game);

// The battle places apply: on the editor's battle tab while it is open,
// otherwise while a battle is shown.
bool battleLayoutActive(const Game& game);

}  // namespace qz
