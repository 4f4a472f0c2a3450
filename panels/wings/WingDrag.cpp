// Dragging an item from the side view onto a work slot of the wing
// workshop (its icon follows the pointer in the interface's drag picture),
// and the sprites drawn over the document on the wing order tab: the
// character preview and two sample icons.
#include <algorithm>
#include <cmath>

#include "app/ui/Ui.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/CharacterLook.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {
namespace {

template <class Cell>
const Cell* hit(const std::vector<Cell>& cells, float x, float y) {
    for (const Cell& c : cells)
        if (x >= c.x && x <= c.x + c.size && y >= c.y && y <= c.y + c.size) return &c;
    return nullptr;
}

}  // namespace

void WingFunc::pointer(int phase, float x, float y) {
    if (phase == 0) {
        pressX = x, pressY = y;
        dragging = false;
        dragItemId = 0;
        if (const WingDragCell* cell = hit(dragCells, x, y)) dragItemId = cell->itemId;
        return;
    }
    if (dragItemId == 0) return;
    if (std::fabs(x - pressX) > 6.0f || std::fabs(y - pressY) > 6.0f) dragging = true;
    if (dragging) {
        dragX = x, dragY = y;
        dirty = true;
        // The item's 32 dp icon, a little see-through, centred on the pointer.
        const std::string code = jsonStr(findItem(dragItemId), "iconCode");
        if (phase == 1) showPanelDragPicture(*this, code.empty() ? std::string() : iconPath(code), x - 16.0f, y - 16.0f,
                                             32.0f, 32.0f, 0.85f);
    }
    if (phase != 2) return;
    hidePanelDragPicture(*this);
    if (dragging) {
        // The slot list is the one of the markup on screen; copy the key,
        // as placing redraws nothing yet but may in time.
        if (const WingDropSlot* slot = hit(dropSlots, x, y)) {
            const std::string key = slot->key;
            putItem(key, dragItemId);
        }
        lastDropTime = game ? game->gameTime : 0.0;
    }
    dragItemId = 0;
    dirty = true;
}

bool WingFunc::hasDrawOver() { return tab == 8; }

void WingFunc::drawOver(float x, float y, float scale) {
    if (!game) return;
    if (tab != 8) return;
    if (jsonFlagOr(data, "hasWing", false))
        drawSelfPreview((previewX - 75.0f) * scale + x, (previewY - 145.5f) * scale + y,
                        selfPreviewWidthForHeight(*game, 150.0f * scale), 0, true, -1);
    const struct {
        const char* code;
        int hue;
        float left;
    } samples[] = {{"4070200180005", 180, 121.0f}, {"4030200180365", 145, 190.0f}};
    for (const auto& s : samples) {
        const std::string path = iconPath(s.code) + "#cf=h" + std::to_string(s.hue * 1000) + ",b100";
        if (const Sprite* sprite = game->fetchImage(path, false))
            drawSprite(*sprite, s.left * scale + x, 291.0f * scale + y, 32.0f * scale, 32.0f * scale, 0xFFFFFFFFu, 0);
    }
}

}  // namespace qz
