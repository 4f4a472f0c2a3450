#pragma once
// Markup builders of the character sheet. Positions and sizes are sheet
// units, written as dp times 1.35 with one decimal.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// "left:..dp; top:..dp; width:..dp; height:..dp;"
std::string sheetBox(float left, float top, float width, float height);
// "%.1f" of value × 1.35.
std::string sheetNum(float value);
// ` data-tip="{tip}"`, or empty for an empty tip.
std::string sheetTipAttr(const std::string& tip);
std::string sheetButton(const std::string& act, const std::string& id, const std::string& label, float left, float top,
                        float width, float height, const std::string& extraClass, const std::string& tip,
                        float fontSize);
std::string sheetLabel(const std::string& text, float left, float top, float width, float height, float fontSize,
                       const std::string& colour, const std::string& align, const std::string& tip);
std::string sheetPanelLabel(const std::string& text, float left, float top, float width, const std::string& align,
                            const std::string& colour);
std::string sheetBadge(const std::string& url, float left, float top, float width, float height,
                       const std::string& tip);
// The eye that hides a piece of the figure, a 13-unit box at (left, top).
std::string sheetToggle(const std::string& act, bool on, float left, float top, const std::string& tip);
std::string sheetSetBonus(const std::string& title, int lifePercent, int attackPercent, float x,
                          const std::string& tip);
// One item slot of width x height units; `item` null for an empty slot,
// whose label is written as it is.
std::string sheetItemSlot(const std::string& act, const nlohmann::json* item, float x, float y,
                          const std::string& label, float width, float height);
// The value rounded, a negative result shown as 0.
std::string sheetCount(float value);
// A member of the player's properties, else of the player's data, as text.
std::string playerMemberString(Game& game, const char* name);

struct EquipmentSetState {
    bool makerActive = false;
    int qualityType = 0;
    int starType = 0;
};
EquipmentSetState equipmentSetState(const nlohmann::json& equipmentDoc);

// The numeric side of the sheet: the attribute tab's body, the stats block
// under the equipment (free = the free attribute points) and the detail
// toggle with its panel.
std::string sheetAttributeTab(Game& game);
std::string sheetStatsBlock(Game& game, float freePoints);
std::string sheetDetailPanel(Game& game);

// The player standing in the equipment page's round backdrop, over the
// window; nothing while the window is closed, on another page or covered.
void drawCharacterFigure(Game& game);

}  // namespace qz
