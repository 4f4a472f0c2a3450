#pragma once
// The twelve HUD blocks: their built-in boxes, the automatic scale that grows
// them with the window, and where a point of a block lands once the player's
// layout (offset and zoom) is applied. The HUD, its layout editor, the battle
// slots and the fly-to-bag effect all place things with these, so they must
// agree to the fraction of a dp.
#include <array>
#include <vector>

#include "hud/HudLayout.h"

struct SDL_Window;

namespace qz {

class Game;

struct HudBlockRow {
    const char* elementId;
    const char* label;
    int anchor;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
    float x, y;  // dp from the anchored edges
    float width, height;
    float baseScale;
    bool sideAnchor;  // kept at its distance from its side by the layout clamp
};

inline constexpr int kHudBlockCount = 12;
extern const std::array<HudBlockRow, kHudBlockCount> hudBlockTable;

struct HudBox {
    float x = 0, y = 0, width = 0, height = 0;
};
struct HudPoint {
    float x = 0, y = 0;
};

// What the geometry reads from the window, the interface and the platform.
struct HudMetrics {
    float windowWidthPx = 0;
    float windowHeightPx = 0;
    float dpRatio = 1;
    float contentFactor = 1;
    int displayWidthPx = 0;  // primary display mode; 0 = unknown
    float bottomInset = 0;   // dp
    bool mobile = false;
};

// The width of the display that shows the window, in the units of its
// display mode (0 when unknown). A window is never wider than the display it
// is on, so a narrower answer (a headless driver reports a fixed 1024 px
// screen whatever the window) does not describe this window's display: its
// own width counts instead, as for a window filling its screen.
int hudDisplayWidth(SDL_Window* window);

// Window width and usable height in dp.
float hudWidthDp(const HudMetrics& m);
float hudHeightDp(const HudMetrics& m);
// The automatic scale of a block (1 on mobile or for an index outside 0..11).
float hudAutoScale(const HudMetrics& m, int index);
// How far (dp of the block, before its scale) the block stands above its
// built-in row: the chat rises above the hotbar and the navigation bar in a
// window too narrow for it beside them; every other block 0.
float hudBlockLift(const HudMetrics& m, int index);
// The block's unscaled default box; block 5 takes its horizontal form when asked.
HudBox hudDefaultBox(const HudMetrics& m, int index, bool horizontal);
// The default box scaled about its anchor corner, without layout offsets.
HudBox hudDefaultScaledBox(const HudMetrics& m, int index);
// Where a point of the block's default box lands with the auto scale and the item applied.
HudPoint hudLayoutPoint(const HudMetrics& m, int index, const HudLayoutItem& item, float px, float py);
// The block's box, with or without the layout item applied.
HudBox hudLaidOutBox(const HudMetrics& m, int index, const HudLayoutItem& item, bool applyLayout);
// The side bar's box as the layout item places it, its toggle included:
// where the HUD's side column stands while it shows.
HudBox hudSideColumnBox(const HudMetrics& m, const HudLayoutItem& item);
// Boxes that overlap by more than half a dp on both axes.
bool hudBoxesOverlap(const HudBox& a, const HudBox& b);

// The same boxes for the running game, in dp: indices 0..11 are the HUD
// blocks, 100 and above the battle blocks.
HudBox hudSlotRect(Game& game, int index, bool applyLayout);
HudBox hudDefaultScaledRect(Game& game, int index);
float hudElementScale(Game& game, int index);
float hudBlockLift(Game& game, int index);
HudPoint hudAnchoredPoint(Game& game, int index, float px, float py);
// Whether the block, as laid out, covers another one it did not cover by default.
bool hudItemOverlaps(Game& game, int index);
// The battle HUD block of a kind (0..6 for the blocks 100..106; any other
// kind answers the last one), on the whole window height, with or without
// its layout item.
HudBox hudItemRect(Game& game, int kind, bool applyLayout);
// The unscaled default box of block 0..11 (block 5 in its row form when its
// item says so), reduced to the corner the layout keeps in place: px is its
// left edge when its centre lies in the left half of the window, else its
// right edge; py its top or bottom edge alike; cx its centre x. False for
// another id.
bool hudBlockDefaultRect(Game& game, int index, float& px, float& py, float& cx);
// The block ids of a layout set: the map blocks 0..9, or the battle blocks
// 100..106 with the hotbar, the chat icon and the chat.
std::vector<int> hudBlockIds(int layoutSet);
// Keeps the edited item of the block inside the window, 2 dp from its
// edges; the side bar standing upright goes back against the nearer side.
void clampHudItem(Game& game, int index);

}  // namespace qz
