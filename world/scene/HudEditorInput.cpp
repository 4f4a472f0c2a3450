// The HUD layout editor: entering it on a fresh copy of the saved layouts,
// the default names of new layouts, and the pointer inside it: a press
// selects the smallest block under it, a drag moves the block (never onto
// another one), a two-finger pinch scales it.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Blocks are hit a little outside their edges, so thin ones are easy to take.
constexpr float kHitMarginDp = 4.0f;
// A press must move this far (pixels) before it drags.
constexpr float kDragThresholdPx = 4.0f;
constexpr const char* kOverlapToast = "Este item não pode sobrepor outro.";

// Pixels per dp: 1 without a UI and never below 0.5, so dividing by it is always defined.
float uiScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

bool editorActive(const Game& game) { return game.screenState == kScreenMap && game.hud->hudEditorOpen; }

}  // namespace

void Game::openHudEditor() {
    HudLayoutState& s = world->layout;
    // The editor changes only this copy and its index, so the saved layouts stay as they were
    // while blocks are moved.
    hud->hudEditLayouts = hud->hudLayouts;
    hud->hudEditIndex = hud->hudActive;
    s.editorRenameMark.clear();
    hud->hudEditorOpen = true;
    // Starts on the map blocks with nothing selected and no gesture running, so a drag or pinch
    // left over from before cannot move a block.
    hud->hudEditBattleSet = false;
    hud->hudEditSelected = -1;
    s.hudEditorDock = 0;
    s.hudPinching = false;
    s.hudDragging = false;
    s.layoutListOpen = false;
    s.editorMarkupKey.clear();
    s.hudRefreshPending = true;
    hud->hudDirty = true;
    hud->hudLayoutDirty = true;
    s.hudEditorDirty = true;
    hud->configDirty = true;
    // The next HUD refresh applies the chat's visibility again.
    hud->chat.chatShown = !hud->chat.chatOpen;
}

// Searches the edited copy, so names not yet saved count as taken. With "Layout 1" and "Layout 3"
// the count starts at 3, finds it taken and returns "Layout 4"; the gap at 2 is not filled. The
// loop ends because the list is finite.
std::string nextLayoutName(const Game& game) {
    const auto& layouts = game.hud->hudEditLayouts;
    for (std::size_t n = layouts.size() + 1;; ++n) {
        const std::string candidate = "Layout " + std::to_string(n);
        if (std::none_of(layouts.begin(), layouts.end(), [&](const HudLayout& l) { return l.name == candidate; }))
            return candidate;
    }
}

// The editor's toolbar actions on the edited layout: the map or battle tab,
// turning the side bar into a row, mirroring every block.
void Game::editorAction(const std::string& act, const std::string& id) {
    // An unknown action, or a rotate with no item to turn, returns early and leaves the dirty
    // flags alone.
    if (!hud->hudEditorOpen) return;
    if (act == "tab") {
        hud->hudEditBattleSet = id == "1";
        // Each tab has its own block ids, so a selection must not carry over from one to the
        // other.
        hud->hudEditSelected = -1;
    } else if (act == "rotate") {
        HudLayoutItem* item = editedLayoutItem(*this, hud->hudEditSelected);
        if (!item) return;
        item->horiz = !item->horiz;
    } else if (act == "mirror-all") {
        // Flips each block's own flag, so a block that was already mirrored turns back.
        for (int block = 0; block <= 11; ++block)
            if (HudLayoutItem* item = editedLayoutItem(*this, block)) item->mirror = !item->mirror;
    } else {
        return;
    }
    hud->hudLayoutDirty = true;
    hud->configDirty = true;
    world->layout.hudEditorDirty = true;
}

int selectedHudItem(Game& game) { return game.hud->hudEditorOpen ? game.hud->hudEditSelected : -1; }

int hudEditSet(Game& game) { return game.hud->hudEditBattleSet ? 1 : 0; }

// Selects a block and arms the drag, but moves nothing yet. Every press is consumed while the
// editor is active, even one that hits no block: that one clears the selection.
bool hudEditorMouseDown(Game& game, float x, float y) {
    if (!editorActive(game) || game.isModalOpen()) return false;
    HudLayoutState& s = game.world->layout;
    const float scale = uiScale(game);
    // Block rectangles are in dp, the pointer in pixels.
    const float px = x / scale, py = y / scale;
    int best = -1;
    float bestArea = 0.0f;
    for (int id : hudBlockIds(game.hud->hudEditBattleSet ? 1 : 0)) {
        if (id == 8 && game.hud->chat.chatOpen) continue;  // the chat icon sits under the open chat
        const HudBox r = hudSlotRect(game, id, true);
        const bool hit = px >= r.x - kHitMarginDp && px <= r.x + r.width + kHitMarginDp && py >= r.y - kHitMarginDp &&
                         py <= r.y + r.height + kHitMarginDp;
        if (!hit) continue;
        // The margin widens the hit test but not the area compared. A 40 x 40 button (1600) wins
        // over a 200 x 100 panel (20000) beneath it; on equal areas the earlier id stays.
        const float area = r.width * r.height;
        if (best < 0 || area < bestArea) {
            best = id;
            bestArea = area;
        }
    }
    game.hud->hudEditSelected = best;
    s.layoutListOpen = false;
    // Kept in pixels, because the drag threshold is measured in pixels; the item offsets below are
    // in dp.
    s.hudPressX = x;
    s.hudPressY = y;
    s.hudDragMoved = false;
    s.hudDragging = best >= 0 && !s.hudPinching;
    s.hudEditorDirty = true;
    game.hud->configDirty = true;
    if (best < 0) return true;
    const HudLayoutItem& item = hudLayoutItem(game, best);
    // The start offset stays fixed for the whole drag, while the good offset follows the last
    // place without an overlap.
    s.hudItemStartX = s.hudItemGoodX = item.dx;
    s.hudItemStartY = s.hudItemGoodY = item.dy;
    return true;
}

void hudEditorMouseMove(Game& game, float x, float y) {
    HudLayoutState& s = game.world->layout;
    const int id = game.hud->hudEditSelected;
    if (!editorActive(game) || !s.hudDragging || id < 0 || s.hudPinching) return;
    // Measured from the press, not from the previous event, so rounding does not add up over a
    // long drag.
    const float dx = x - s.hudPressX, dy = y - s.hudPressY;
    if (!s.hudDragMoved) {
        // Compares squares to avoid a root: (3, 2) gives 13, under 16, and stays a press; (4, 1)
        // gives 17 and starts the drag. Once started, going back under the threshold does not stop
        // it.
        if (dx * dx + dy * dy < kDragThresholdPx * kDragThresholdPx) return;
        s.hudDragMoved = true;
    }
    HudLayoutItem* item = editedLayoutItem(game, id);
    if (!item) {
        s.hudDragging = false;
        return;
    }
    const float scale = uiScale(game);
    // At a scale of 2, a drag of 30 pixels moves the block 15 dp.
    item->dx = s.hudItemStartX + dx / scale;
    item->dy = s.hudItemStartY + dy / scale;
    // Clamping comes first, so that the overlap test sees the place the block would really take.
    clampHudItem(game, id);
    // On an overlap the block waits at its last good place. The next move is again computed from
    // the start offset, so the block can jump past an obstacle once the pointer is beyond it.
    if (hudItemOverlaps(game, id)) {
        item->dx = s.hudItemGoodX;
        item->dy = s.hudItemGoodY;
        game.showToast(kOverlapToast);
    } else {
        s.hudItemGoodX = item->dx;
        s.hudItemGoodY = item->dy;
    }
    game.hud->hudLayoutDirty = true;
}

bool hudEditorMouseUp(Game& game, float x, float y) {
    (void)x, (void)y;
    // The offsets were already written during the moves, so a release only ends the drag and marks
    // the editor for a refresh.
    if (!editorActive(game)) return false;
    HudLayoutState& s = game.world->layout;
    s.hudDragging = false;
    s.hudEditorDirty = true;
    game.hud->configDirty = true;
    return true;
}

// Needs a selected block. The drag is switched off so that the two fingers scale the block without
// also moving it.
void Game::beginHudPinch() {
    if (!editorActive(*this) || hud->hudEditSelected < 0) return;
    HudLayoutState& s = world->layout;
    s.hudPinching = true;
    s.hudDragging = false;
    s.hudPinchStartScale = hudLayoutItem(*this, hud->hudEditSelected).scale;
}

void Game::hudPinch(float ratio) {
    HudLayoutState& s = world->layout;
    // Written as a negated comparison so that NaN is rejected along with zero and negative ratios.
    if (!s.hudPinching || hud->hudEditSelected < 0 || !(ratio > 0.0f) || !std::isfinite(ratio)) return;
    // The ratio applies to the scale at the start of the pinch, so repeated events do not
    // compound. Rounding is to hundredths: from 1.0, a ratio of 1.257 gives 126 and a scale of
    // 1.26; a ratio of 3 gives 3.0 and is cut to 1.6.
    const double wanted = std::clamp(static_cast<double>(ratio) * s.hudPinchStartScale * 100.0, 0.0, 1000.0);
    const float scale = std::clamp(static_cast<float>(std::round(wanted) / 100.0), 0.5f, 1.6f);
    setHudItemScale(*this, hud->hudEditSelected, scale);
    hud->hudLayoutDirty = true;
    s.hudEditorDirty = true;
    hud->configDirty = true;
}

// The drag stays off until the next press, so a finger left on the screen does not pull the block
// along.
void Game::endHudPinch() { world->layout.hudPinching = false; }

}  // namespace qz
