// Which layout item a HUD block uses, and the game's reading and sizing of
// the items of the active (or edited) layout.
#include "hud/HudLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/Game.h"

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
    auto& list = game.hudEditorOpen ? game.hudEditLayouts : game.hudLayouts;
    const int index = game.hudEditorOpen ? game.hudEditIndex : game.hudActive;
    using Ptr = decltype(&list[0]);
    if (index < 0 || index >= static_cast<int>(list.size())) return static_cast<Ptr>(nullptr);
    return &list[static_cast<std::size_t>(index)];
}

bool battleLayoutApplies(const Game& game) {
    return game.battleActive || (game.hudEditorOpen && game.hudEditBattleSet);
}

}  // namespace

const HudLayoutItem& Game::hudLayoutItem(int id) const {
    const int index = hudLayoutItemIndex(id, battleLayoutApplies(*this));
    const HudLayout* layout = currentLayout(*this);
    if (index < 0 || !layout) return kDefaultItem;
    return layout->items[static_cast<std::size_t>(index)];
}

void Game::setHudItemScale(int id, float scale) {
    const int index = hudLayoutItemIndex(id, battleLayoutApplies(*this));
    HudLayout* layout = currentLayout(*this);
    if (index < 0 || !layout || !std::isfinite(scale)) return;
    float& current = layout->items[static_cast<std::size_t>(index)].scale;
    const float old = current;
    current = std::clamp(scale, 0.5f, 1.6f);
    if (hudItemOverlaps(id)) {
        current = old;
        showToast("Este item não pode sobrepor outro.");
    }
}

void Game::hudSizeSliderChanged(const std::string& text) {
    if (!hudEditorOpen || hudEditSelected < 0) return;
    double raw = std::atof(text.c_str());
    if (std::isnan(raw)) raw = 0.0;  // "nan" reads like any other non-number
    const float value = static_cast<float>(std::clamp(raw / 100.0, 0.5, 1.6));
    if (std::fabs(value - hudLayoutItem(hudEditSelected).scale) < 0.004f) return;
    setHudItemScale(hudEditSelected, value);
    configDirty = true;
    hudLayoutDirty = true;
}

void Game::renameEditedLayout(const std::string& name) {
    if (!hudEditorOpen || hudEditIndex < 0 || hudEditIndex >= static_cast<int>(hudEditLayouts.size())) return;
    hudEditLayouts[static_cast<std::size_t>(hudEditIndex)].name = name;
    configDirty = true;
}

}  // namespace qz
