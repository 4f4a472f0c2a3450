// The smallest forms of the feature windows that the map-entry hooks and the
// settings bindings open: the character window, the pet window, the market
// and NPC shop, the bag, and the HUD layout editor. Each keeps only the state
// the game core writes and reads; the windows' views are drawn elsewhere.
#include "game/Game.h"

#include <string>

#include "net/NetThread.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"

namespace qz {

// ---- character window --------------------------------------------------------

void Game::openCharacter() {
    characterOpen = true;
    statsDirty = true;
    if (net) {
        net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
        net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    }
}

void Game::charTabSelect(int tab) {
    if (tab < 0 || tab > 4) return;
    charTab = tab;
    statsDirty = true;
}

void Game::characterAction(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "detail") charDetailOpen = true;
    statsDirty = true;
}

// ---- pet window ------------------------------------------------------------------

void Game::openPet() { petShown = true; }

void Game::petAction(const std::string& act, const std::string& id) { (void)act, (void)id; }

// ---- market and NPC shop ---------------------------------------------------------

void Game::openMarket() { marketOpen = true; }

void Game::marketAction(const std::string& act, const std::string& id) { (void)act, (void)id; }

void Game::openNpcShop(int shopId, const std::string& title) {
    if (shopId < 1) return;
    npcShopOpen = true;
    npcShopId = shopId;
    npcShopTitle = title.empty() ? "loja global" : title;
    // The shop takes the NPC dialog's place and a late click answer must not reopen it.
    npcDialogShown = false;
    npcDialogSuppressed = true;
    if (net) net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    openBag();
}

// ---- bag -----------------------------------------------------------------------------

void Game::preloadBag() {}

void Game::openBag() {
    bagOpen = true;
    bagDirty = true;
    bagSelected = 0;
    if (net) net->rpc("initViewPetMngP", json::array({nullptr}));
}

// ---- HUD layout editor -----------------------------------------------------------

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
