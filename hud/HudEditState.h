#pragma once
// The quest guide's view and links, and the drag of the guide by its title.
// (The layouts and the editor's selection live in the HUD state, the
// editor's dock, drag and pinch in the world's layout state.)
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// What one link of the quest guide leads to.
struct GuideLink {
    enum Kind : int { Npc = 0, ItemRequirement = 1, Requirement = 2, Monster = 3, Quest = 4 };
    int kind = Npc;
    std::int64_t questId = 0;
    std::string name, desc, location, progress;
    int mapId = 0;
    std::int64_t targetId = 0;  // the NPC, or the monster of a requirement
    float x = 0.0f, y = 0.0f;   // the NPC on its map
};

struct HudEditState {
    // Quest guide: the links of the last render (a link's index is its
    // button's data-id), the markup, and the markup the HUD shows now.
    std::vector<GuideLink> guideLinks;
    std::string guideMarkup = "<div></div>";
    std::string guideMarkupShown;

    // The window size (pixels) and dp ratio the HUD layout was last applied at.
    int layoutWidthPx = 0, layoutHeightPx = 0;
    float layoutDpRatio = 0.0f;

    // Dragging the guide by its title, outside the editor.
    bool guideDragging = false;
    bool guideDragMoved = false;
    float guidePressX = 0.0f, guidePressY = 0.0f;    // pixels
    float guideStartDx = 0.0f, guideStartDy = 0.0f;  // dp
};

}  // namespace qz
