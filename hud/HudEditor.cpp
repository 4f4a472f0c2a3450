// The HUD layout editor: it works on a copy of the saved layouts; its tabs
// choose the map or the battle set and its actions turn and mirror blocks.
#include "game/Game.h"
#include "hud/HudState.h"
#include "battle/BattleState.h"

namespace qz {

void Game::openHudEditor() {
    hud->hudEditLayouts = hud->hudLayouts;
    hud->hudEditIndex = hud->hudActive;
    hud->hudEditorOpen = true;
    hud->hudEditBattleSet = false;
    hud->hudEditSelected = -1;
    hud->hudDirty = true;
    hud->hudLayoutDirty = true;
    hud->configDirty = true;
}

void Game::editorAction(const std::string& act, const std::string& id) {
    if (!hud->hudEditorOpen || hud->hudEditIndex < 0 || hud->hudEditIndex >= static_cast<int>(hud->hudEditLayouts.size())) return;
    HudLayout& layout = hud->hudEditLayouts[static_cast<std::size_t>(hud->hudEditIndex)];
    if (act == "tab") {
        hud->hudEditBattleSet = id == "1";
        hud->hudEditSelected = -1;
    } else if (act == "rotate") {
        const int index = hudLayoutItemIndex(hud->hudEditSelected, battle->battleActive || hud->hudEditBattleSet);
        if (index < 0) return;
        layout.items[static_cast<std::size_t>(index)].horiz = !layout.items[static_cast<std::size_t>(index)].horiz;
    } else if (act == "mirror-all") {
        for (int block = 0; block <= 11; ++block) {
            const int index = hudLayoutItemIndex(block, battle->battleActive || hud->hudEditBattleSet);
            layout.items[static_cast<std::size_t>(index)].mirror = !layout.items[static_cast<std::size_t>(index)].mirror;
        }
    } else {
        return;
    }
    hud->hudLayoutDirty = true;
    hud->configDirty = true;
}

}  // namespace qz
