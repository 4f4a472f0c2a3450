// The letter keys that open and close windows, the back key that backs out
// of whatever is in front, closing every window at once, and the one place
// that sets the screen state.
#include <SDL.h>

#include <string>

#include "app/ui/Ui.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/chat/Chat.h"
#include "hud/chat/Links.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "hud/settings/Settings.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "panels/SysPanel.h"
#include "panels/SystemsState.h"
#include "panels/pets/PetsState.h"
#include "quests/QuestsState.h"
#include "social/SocialState.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// The map where the letter keys that pick a player, and the back key's
// closing of windows, do nothing.
constexpr int kArenaMapId = 73;

// The text a pick mode shows, followed by " (Esc cancela).".
const char* pickModeText(int mode) {
    switch (mode) {
        case 1: return "Clique no jogador que deseja atacar";
        case 2: return "Clique no jogador que deseja convidar para a equipe";
        case 3: return "Clique no jogador com quem deseja trocar";
        case 4: return "Clique no jogador em batalha que deseja assistir";
        default: return "";
    }
}

int pickModeOfKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_a: return 1;
        case SDLK_t: return 2;
        case SDLK_x: return 3;
        case SDLK_d: return 4;
        default: return 0;
    }
}

// The system panel a key opens; null for the other keys.
const char* panelOfKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_r: return "achievements";
        case SDLK_q: return "quests";
        case SDLK_k: return "social";
        case SDLK_e: return "clan";
        case SDLK_g: return "forge";
        case SDLK_v: return "refine";
        case SDLK_h: return "help";
        case SDLK_i: return "rank";
        case SDLK_z: return "activities";
        case SDLK_MINUS: return "nature-power";
        default: return nullptr;
    }
}

// The HUD button a key presses when its window is closed.
const char* hudLabelOfKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_b: return "Bolsa";
        case SDLK_c: return "Perso";
        case SDLK_w: return "Mascote";
        case SDLK_s: return "Magia";
        case SDLK_n: return "Mercado";
        case SDLK_p: return "Config";
        default: return nullptr;
    }
}

// Closes the window of one of the keys b, c, w, s, n, p when it is open;
// false when it was closed (or the key has no window of its own).
bool closeWindowOfKey(Game& game, SDL_Keycode key) {
    switch (key) {
        case SDLK_b:
            if (!game.inventoryState->bagOpen) return false;
            game.bagClearSelection();
            return true;
        case SDLK_c:
            if (!game.characterState->charOpen) return false;
            game.characterState->charOpen = false;
            game.characterState->charDirty = true;
            return true;
        case SDLK_w:
            if (!game.petsState->petShown) return false;
            game.petsState->petShown = false;
            return true;
        case SDLK_s:
            if (!game.battle->skills.skillsOpen) return false;
            game.battle->skills.skillsOpen = false;
            return true;
        case SDLK_n:
            if (!game.marketState->marketOpen) return false;
            game.marketState->marketOpen = false;
            return true;
        case SDLK_p:
            if (!game.hud->settings.open) return false;
            game.hud->settings.open = false;
            game.hud->settings.editorViewDirty = true;
            return true;
        default: return false;
    }
}

bool anyPanelOpen(const Game& game) {
    for (const auto& [key, panel] : game.sysPanels)
        if (panel && panel->open) return true;
    return false;
}

// The star document has no flag of its own: it counts while it is visible.
bool starDocumentShown(const Game& game) {
    const CharacterState& cs = *game.characterState;
    return cs.starAddDoc && game.ui && game.ui->isDocumentVisible(cs.starAddDoc);
}

bool anyWindowOpen(const Game& game) {
    const CombatWindowsState& combat = game.battle->combatWindows;
    return game.inventoryState->bagOpen || game.characterState->charOpen || game.petsState->petShown ||
           game.battle->skills.skillsOpen || game.marketState->marketOpen || game.marketState->npcShopMode ||
           game.hud->settings.open || combat.combatOpen || game.socialState->pmVisible || game.questsState->npcOpen ||
           game.systemsState->systemsOpen || game.characterState->titles.titlesOpen ||
           game.marketState->recharge.rechargeOpen || combat.actorMenuOpen || starDocumentShown(game) ||
           anyPanelOpen(game);
}

}  // namespace

void Game::handlePanelHotkey(SDL_Keycode key) {
    SettingsState& s = hud->settings;
    const int mapId = world->mapId;
    // 1. The keys that pick a player for the next click.
    if (const int mode = pickModeOfKey(key)) {
        if (mapId == kArenaMapId) return;
        if (battleBusy()) {
            showToast("Termine a batalha primeiro.");
            return;
        }
        s.pickMode = mode;
        showToast(std::string(pickModeText(mode)) + " (Esc cancela).");
        return;
    }
    // 2. Any other key cancels a pending pick, without a word.
    s.pickMode = 0;
    // 3. Flying.
    if (key == SDLK_f) {
        if (hudAction) hudAction("Voar", "");
        return;
    }
    // 4. The maps of the wedding stage keep the bag and the pet shut.
    if ((mapId == 2007 || mapId == 2008 || mapId == 2009) && (key == SDLK_b || key == SDLK_o || key == SDLK_w)) return;
    // 5. A key whose window is open closes it.
    if (closeWindowOfKey(*this, key)) return;
    // 6. System panels: the key closes its panel when open, else opens it.
    if (const char* panelKey = panelOfKey(key)) {
        const auto it = sysPanels.find(panelKey);
        if (it != sysPanels.end() && it->second && it->second->open) {
            it->second->open = false;
            it->second->closed();
        } else if (battleBusy()) {
            showToast("Termine a batalha para abrir os paineis.");
        } else {
            openSysPanel(panelKey);
        }
        return;
    }
    // 7. The map: m for the world tab, the grave accent and the apostrophe for the local tab.
    if (key == SDLK_m || key == SDLK_BACKQUOTE || key == SDLK_QUOTE) {
        const bool worldTab = key == SDLK_m;
        if (worldTab && (mapId == kArenaMapId || mapId == 110)) return;
        if (battleBusy()) showToast("Termine a batalha para abrir os paineis.");
        else openMapTab(*this, worldTab);
        return;
    }
    // 8. The temporary bag.
    if (key == SDLK_o) {
        InventoryState& bag = *inventoryState;
        if (!bag.bagOpen) {
            openBag();
            if (!bag.auxOpen) requestTempBag();
        } else {
            requestTempBag();
        }
        bag.bagDirty = true;
        return;
    }
    // 9. The window keys press their HUD button, as a click on it would.
    if (const char* label = hudLabelOfKey(key))
        if (hudAction) hudAction(label, "");
}

void Game::handleBackKey() {
    InventoryState& bag = *inventoryState;
    // 1. A modal box.
    if (isModalOpen()) {
        modalClose();
        return;
    }
    // The link popup lies above everything but the modal.
    if (closeLinkPopup(*this)) return;
    // 2. The emote picker.
    if (hud->chat.emotePickerOpen) {
        showEmotePicker(*this, false);
        return;
    }
    // 3. A battle the player only watches is left.
    if (battle->battleOpen && battle->spectating) {
        battleAction("spect-leave", "");
        return;
    }
    // 4. The bag's pending operation, then its selection.
    if (bag.bagOpen && bag.bagToolMode != 0) {
        bag.bagToolMode = 0;
        bag.bagDirty = true;
        return;
    }
    if (bag.bagOpen && bag.bagTipItem != 0) {
        bag.bagTipItem = 0;
        bag.bagDirty = true;
        return;
    }
    // 5. The trade's password box (the trade window itself stays).
    if (marketState->tradeOpen && marketState->tradePassOpen) {
        tradeAction("m-cancel", "");
        return;
    }
    // 6. A pending pick.
    if (hud->settings.pickMode != 0) {
        hud->settings.pickMode = 0;
        showToast("Ação cancelada.");
        return;
    }
    // 7. Nothing more on the arena map.
    if (world->mapId == kArenaMapId) return;
    // 8. Every open window and panel.
    if (!anyWindowOpen(*this)) return;
    closeAllWindows(*this, false);
    CombatWindowsState& combat = battle->combatWindows;
    combat.actorMenuOpen = false;
    combat.actorMenuDirty = true;
    hud->settings.editorViewDirty = true;
    socialState->pmDirty = true;
    marketState->npcShop.npcShopDirty = true;
    questsState->npcDirty = true;
}

namespace {

// The game's own windows one by one: the document each shows, how it is
// closed, and whether closing all windows closes it too.
struct OwnWindow {
    const char* key;
    Rml::ElementDocument* (*document)(Game&);
    void (*close)(Game&);
    bool closedWithAll = true;
};

const OwnWindow kOwnWindows[] = {
    // A running trade is the player's business with another player: closing
    // every window (the back key among others) leaves it, and only its own
    // close ends it, with the service too, giving back the bag it opened.
    {"trade", [](Game& g) { return g.marketState->tradeDoc; }, [](Game& g) { g.closeTrade(true); }, false},
    {"bag", [](Game& g) { return g.inventoryState->bagDocument; },
     [](Game& g) {
         if (g.inventoryState->bagOpen) g.bagClearSelection();
     }},
    {"titles", [](Game& g) { return g.characterState->titles.titlesDoc; },
     [](Game& g) { g.characterState->titles.titlesOpen = false; }},
    {"settings", [](Game& g) { return g.configDoc; }, [](Game& g) { g.hud->settings.open = false; }},
    {"recharge", [](Game& g) { return g.marketState->recharge.rechargeWindow; },
     [](Game& g) { g.marketState->recharge.rechargeOpen = false; }},
    {"npc-shop", [](Game& g) { return g.marketState->npcShop.npcShopWindow; },
     [](Game& g) { g.marketState->npcShopMode = false; }},
    {"npc", [](Game& g) { return g.questsState->npcDoc; }, [](Game& g) { g.questsState->npcOpen = false; }},
    {"market", [](Game& g) { return g.marketState->marketDoc; },
     [](Game& g) {
         g.marketState->marketOpen = false;
         // The buy dialog goes with its window: left shown, its veil would take every click on the map.
         if (g.marketState->buyDoc && g.ui && g.ui->isDocumentVisible(g.marketState->buyDoc))
             g.ui->hideDocument(g.marketState->buyDoc);
     }},
    {"casino", [](Game& g) { return g.marketState->casinoDoc; },
     [](Game& g) {
         if (g.marketState->casinoState) g.casinoAction("close", "");
     }},
    {"pet", [](Game& g) { return g.petsState->petDoc; }, [](Game& g) { g.petsState->petShown = false; }},
    {"character", [](Game& g) { return g.characterState->charDoc; },
     [](Game& g) { g.characterState->charOpen = false; }},
    {"stars", [](Game& g) { return g.characterState->starAddDoc; },
     [](Game& g) {
         if (starDocumentShown(g)) {
             g.ui->hideDocument(g.characterState->starAddDoc);
             g.characterState->starView = 0;
         }
     }},
    {"systems", [](Game& g) { return g.systemsState->systemsDoc; },
     [](Game& g) { g.systemsState->systemsOpen = false; }},
    {"battle", [](Game& g) { return g.battle->combatWindows.combatDoc; },
     [](Game& g) { g.battle->combatWindows.combatOpen = false; }},
    {"skills", [](Game& g) { return g.battle->skills.skillsDocument; },
     [](Game& g) { g.battle->skills.skillsOpen = false; }},
};

}  // namespace

void closeAllWindows(Game& game, bool soft) {
    game.hud->settings.pickMode = 0;
    for (const OwnWindow& window : kOwnWindows)
        if (window.closedWithAll) window.close(game);
    game.closeMessenger();
    for (auto& [key, panel] : game.sysPanels) {
        if (!panel || !panel->open) continue;
        if (soft && panel->survivesCloseAll()) continue;
        panel->open = false;
        panel->closed();
    }
    game.modalClose();
}

std::string ownWindowKeyOf(Game& game, const Rml::ElementDocument* document) {
    if (!document) return {};
    for (const OwnWindow& window : kOwnWindows)
        if (window.document(game) == document) return window.key;
    if (document == game.socialState->pmDocument) return "messenger";
    if (document == game.characterState->modalDoc) return "modal";
    return {};
}

bool isOwnWindowKey(const std::string& key) {
    for (const OwnWindow& window : kOwnWindows)
        if (key == window.key) return true;
    return key == "messenger" || key == "modal";
}

bool closeOwnWindow(Game& game, const std::string& key) {
    for (const OwnWindow& window : kOwnWindows)
        if (key == window.key) {
            window.close(game);
            return true;
        }
    if (key == "messenger") {
        game.closeMessenger();
        return true;
    }
    if (key == "modal") {
        game.modalClose();
        return true;
    }
    return false;
}

void Game::setScreenState(ScreenState state) {
    screenState = state;
    start->lastScreenState = state;
}

}  // namespace qz
