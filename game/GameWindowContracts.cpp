// The smallest forms of the feature windows that the map-entry hooks and the
// settings bindings open: the character window, the pet window, the market
// and NPC shop, the bag, and the HUD layout editor. Each keeps only the state
// the game core writes and reads; the windows' views are drawn elsewhere.
#include "game/Game.h"

#include <string>

#include "net/NetThread.h"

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
