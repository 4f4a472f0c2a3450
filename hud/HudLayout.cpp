// Which layout item a HUD block uses, and the game's reading and sizing of
// the items of the active (or edited) layout.
#include "hud/HudLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/Game.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Answered for every block without an item; never written.
const HudLayoutItem kDefaultItem{};

}  // namespace

int hudLayoutItemIndex(int blockId, bool battleLayout) {
    if (blockId >= 0 && blockId <= 11) {
        // The battle keeps its own places for the chat, the chat icon and the hotbar.
        if (battleLayout && (blockId == 6 || blockId == 8 || blockId == 9)) return blockId + 12;
        return blockId;
    }
    if (blockId >= 100 && blockId <= 106) return blockId - 76;
    return -1;
}

namespace {

// The layout the HUD shows now: the editor's working copy while it is open.
template <typename G>
auto* currentLayout(G& game) {
    auto& list = game.hud->hudEditorOpen ? game.hud->hudEditLayouts : game.hud->hudLayouts;
    const int index = game.hud->hudEditorOpen ? game.hud->hudEditIndex : game.hud->hudActive;
    using Ptr = decltype(&list[0]);
    if (index < 0 || index >= static_cast<int>(list.size())) return static_cast<Ptr>(nullptr);
    return &list[static_cast<std::size_t>(index)];
}

bool battleLayoutApplies(const Game& game) {
    return game.battle->battleActive || (game.hud->hudEditorOpen && game.hud->hudEditBattleSet);
}

}  // namespace

const HudLayoutItem& hudLayoutItem(const Game& game, int id) {
    const int index = hudLayoutItemIndex(id, battleLayoutApplies(game));
    const HudLayout* layout = currentLayout(game);
    if (index < 0 || !layout) return kDefaultItem;
    return layout->items[static_cast<std::size_t>(index)];
}

HudLayoutItem* editedLayoutItem(Game& game, int id) {
    HudState& hud = *game.hud;
    if (!hud.hudEditorOpen) return nullptr;
    const int index = hudLayoutItemIndex(id, battleLayoutApplies(game));
    if (index < 0) return nullptr;
    if (hud.hudEditIndex < 0 || hud.hudEditIndex >= static_cast<int>(hud.hudEditLayouts.size())) {
        if (static_cast<int>(hud.hudEditLayouts.size()) >= kMaxHudLayouts) {
            game.showToast("Limite de 20 layouts. Exclua um para criar outro.");
            return nullptr;
        }
        HudLayout copy;
        copy.name = nextLayoutName(game);
        hud.hudEditLayouts.push_back(std::move(copy));
        hud.hudEditIndex = static_cast<int>(hud.hudEditLayouts.size()) - 1;
    }
    return &hud.hudEditLayouts[static_cast<std::size_t>(hud.hudEditIndex)].items[static_cast<std::size_t>(index)];
}

void setHudItemScale(Game& game, int id, float scale) {
    if (!std::isfinite(scale)) return;
    // In the editor the edited copy (a built-in layout becomes a personal
    // one first); otherwise the active layout.
    HudLayoutItem* item = nullptr;
    if (game.hud->hudEditorOpen) {
        item = editedLayoutItem(game, id);
    } else {
        const int index = hudLayoutItemIndex(id, battleLayoutApplies(game));
        HudLayout* layout = currentLayout(game);
        if (index >= 0 && layout) item = &layout->items[static_cast<std::size_t>(index)];
    }
    if (!item) return;
    float& current = item->scale;
    const float old = current;
    current = std::clamp(scale, 0.5f, 1.6f);
    if (hudItemOverlaps(game, id)) {
        current = old;
        game.showToast("Este item não pode sobrepor outro.");
    }
}

void hudSizeSliderChanged(Game& game, const std::string& text) {
    if (!game.hud->hudEditorOpen || game.hud->hudEditSelected < 0) return;
    double raw = std::atof(text.c_str());
    if (std::isnan(raw)) raw = 0.0;  // "nan" reads like any other non-number
    const float value = static_cast<float>(std::clamp(raw / 100.0, 0.5, 1.6));
    if (std::fabs(value - hudLayoutItem(game, game.hud->hudEditSelected).scale) < 0.004f) return;
    setHudItemScale(game, game.hud->hudEditSelected, value);
    game.hud->settings.editorViewDirty = true;
    game.hud->hudLayoutDirty = true;
}

void renameEditedLayout(Game& game, const std::string& name) {
    if (!game.hud->hudEditorOpen || game.hud->hudEditIndex < 0 || game.hud->hudEditIndex >= static_cast<int>(game.hud->hudEditLayouts.size())) return;
    game.hud->hudEditLayouts[static_cast<std::size_t>(game.hud->hudEditIndex)].name = name;
    game.hud->settings.editorViewDirty = true;
}

}  // namespace qz
