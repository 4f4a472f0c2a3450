// Which layout item a HUD block uses, and the game's reading and sizing of
// the items of the active (or edited) layout.
#include "hud/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

const std::array<BattleHudBlock, kBattleHudBlockCount> battleHudBlocks = {{
    {100, "bt-cmd", "Comandos", false},
    {101, "bt-timer", "Contador", true},
    {102, "bt-speed", "Velocidade", true},
    {103, "bt-target", "Escolha de alvo", false},
    {104, "bt-auto", "Aviso do Auto", true},
    {105, "bt-pmagic", "Magias do mascote", false},
    {106, "bt-swap", "Trocar mascote", false},
}};

namespace {

// Answered for every block without an item; never written.
const HudLayoutItem kNeutralItem{};

}  // namespace

bool hudItemIsNeutral(const HudLayoutItem& item) {
    return item.dx == 0.0f && item.dy == 0.0f && item.scale == 1.0f && !item.hidden && !item.mirror && !item.horiz;
}

int hudLayoutItemIndex(int blockId, bool battleLayout) {
    if (blockId >= 0 && blockId <= 11) {
        // The battle keeps its own places for the chat, the chat icon and the hotbar.
        if (battleLayout && (blockId == 6 || blockId == 8 || blockId == 9)) return blockId + 12;
        return blockId;
    }
    if (blockId >= 100 && blockId <= 106) return blockId - 76;
    return -1;
}

std::string hudBlockLabel(int id) {
    if (id >= 0 && id < kHudBlockCount) return hudBlockTable[static_cast<std::size_t>(id)].label;
    if (id >= 100 && id < 100 + kBattleHudBlockCount) return battleHudBlocks[static_cast<std::size_t>(id - 100)].label;
    return {};
}

bool hudBlockHideable(int id) {
    if (id >= 0 && id < kHudBlockCount) return true;
    if (id >= 100 && id < 100 + kBattleHudBlockCount) return battleHudBlocks[static_cast<std::size_t>(id - 100)].mayHide;
    return false;
}

bool battleLayoutActive(const Game& game) {
    if (game.hud->hudEditorOpen) return game.hud->hudEditBattleSet;
    return game.battle->battleOpen;
}

bool hudLayoutSizeChanged(Game& game) {
    if (!game.renderer) return false;
    HudEditState& e = game.hud->edit;
    const int w = game.renderer->windowWidth, h = game.renderer->windowHeight;
    const float ratio = game.ui ? game.ui->dpRatio() : 1.0f;
    if (w == e.layoutWidthPx && h == e.layoutHeightPx && ratio == e.layoutDpRatio) return false;
    // The first size seen is no change: the layout is applied when the map is entered.
    const bool known = e.layoutWidthPx > 0 && e.layoutHeightPx > 0;
    e.layoutWidthPx = w;
    e.layoutHeightPx = h;
    e.layoutDpRatio = ratio;
    if (!known) return false;
    game.hud->hudLayoutDirty = true;
    return true;
}

namespace {

// The layout the HUD shows now: the editor's working copy while it is open;
// null for the built-in layout.
const HudLayout* layoutInForce(const Game& game) {
    const HudState& hud = *game.hud;
    const auto& list = hud.hudEditorOpen ? hud.hudEditLayouts : hud.hudLayouts;
    const int index = hud.hudEditorOpen ? hud.hudEditIndex : hud.hudActive;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

const HudLayoutItem& hudLayoutItem(const Game& game, int id) {
    const int index = hudLayoutItemIndex(id, battleLayoutActive(game));
    const HudLayout* layout = layoutInForce(game);
    if (index < 0 || !layout) return kNeutralItem;
    return layout->items[static_cast<std::size_t>(index)];
}

HudLayoutItem* editedLayoutItem(Game& game, int id) {
    HudState& hud = *game.hud;
    if (!hud.hudEditorOpen) return nullptr;
    const int index = hudLayoutItemIndex(id, battleLayoutActive(game));
    if (hud.hudEditIndex < 0 || hud.hudEditIndex >= static_cast<int>(hud.hudEditLayouts.size())) {
        // The built-in layout is never changed: its first change starts a personal one.
        if (static_cast<int>(hud.hudEditLayouts.size()) >= kMaxHudLayouts) {
            game.showToast("Limite de 20 layouts. Exclua um para criar outro.");
            return nullptr;
        }
        HudLayout fresh;
        fresh.name = nextLayoutName(game);
        hud.hudEditLayouts.push_back(std::move(fresh));
        hud.hudEditIndex = static_cast<int>(hud.hudEditLayouts.size()) - 1;
        game.world->layout.hudEditorDirty = true;
        hud.settings.editorViewDirty = true;
    }
    if (index < 0) return nullptr;
    return &hud.hudEditLayouts[static_cast<std::size_t>(hud.hudEditIndex)].items[static_cast<std::size_t>(index)];
}

void setHudItemScale(Game& game, int id, float scale) {
    if (!std::isfinite(scale)) return;
    HudLayoutItem* item = editedLayoutItem(game, id);
    if (!item) return;
    const HudLayoutItem before = *item;
    item->scale = std::clamp(scale, kHudMinScale, kHudMaxScale);
    clampHudItem(game, id);
    if (hudItemOverlaps(game, id)) {
        *item = before;
        game.showToast("Este item não pode sobrepor outro.");
    }
}

}  // namespace qz
