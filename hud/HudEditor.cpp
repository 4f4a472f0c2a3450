// The HUD layout editor: it works on a copy of the saved layouts; its tabs
// choose the map or the battle set and its actions turn and mirror blocks.
#include "game/Game.h"

namespace qz {

void Game::openHudEditor() {
    hudEditLayouts = hudLayouts;
    hudEditIndex = hudActive;
    hudEditorOpen = true;
    hudEditBattleSet = false;
    hudEditSelected = -1;
    hudDirty = true;
    hudLayoutDirty = true;
    configDirty = true;
}

void Game::editorAction(const std::string& act, const std::string& id) {
    if (!hudEditorOpen || hudEditIndex < 0 || hudEditIndex >= static_cast<int>(hudEditLayouts.size())) return;
    HudLayout& layout = hudEditLayouts[static_cast<std::size_t>(hudEditIndex)];
    if (act == "tab") {
        hudEditBattleSet = id == "1";
        hudEditSelected = -1;
    } else if (act == "rotate") {
        const int index = hudLayoutItemIndex(hudEditSelected, battleActive || hudEditBattleSet);
        if (index < 0) return;
        layout.items[static_cast<std::size_t>(index)].horiz = !layout.items[static_cast<std::size_t>(index)].horiz;
    } else if (act == "mirror-all") {
        for (int block = 0; block <= 11; ++block) {
            const int index = hudLayoutItemIndex(block, battleActive || hudEditBattleSet);
            layout.items[static_cast<std::size_t>(index)].mirror = !layout.items[static_cast<std::size_t>(index)].mirror;
        }
    } else {
        return;
    }
    hudLayoutDirty = true;
    configDirty = true;
}

}  // namespace qz
