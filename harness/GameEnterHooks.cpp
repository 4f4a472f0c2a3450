// What happens right after the player enters the map beyond the map itself:
// the window state of the previous character is dropped, and the test hooks
// (environment variables) open windows, fill the chat or arrange the HUD so
// that automated runs and screenshots start from a known screen. The timed
// hooks they arm are fired by the windows they drive.
#include "game/Game.h"
#include "panels/pets/PetsState.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "net/NetThread.h"
#include "hud/HudState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

std::int64_t decimal(const char* text) { return std::strtoll(text, nullptr, 10); }

}  // namespace

void Game::resetWindowStateOnEnter() {
    // Character window.
    characterState->selectedItemId = 0;
    characterState->pendingPoints = {};
    characterState->charTab = 0;
    characterState->detailOpen = false;
    characterState->charScript.clear();
    characterState->starSel = 0;
    // Bag window.
    inventoryState->bagTipItem = 0;
    inventoryState->bagMenuItem = 0;
    inventoryState->bagDialog = 0;
    inventoryState->bagDialogItem = 0;
    inventoryState->bagPressItem = 0;
    inventoryState->bagTab = 0;
    inventoryState->bagToolMode = 0;
    inventoryState->dropStage = 0;
    inventoryState->dropItemId = 0;
    inventoryState->moneyUnlocked = false;
    if (net) net->setRevision("");
    // A paid action's security password is asked again in each login.
    marketState->securityPasswordOk = false;
    // Market automation.
    marketState->marketScript.clear();
    marketState->marketScriptPace = StepPace{};
}

void Game::runEnterHooks() {
    if (net && testHooks().dumpInv.get()) net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    if (net && testHooks().dumpEq.get()) net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
    if (const char* sel = testHooks().charSel.get()) {
        openCharacter();
        characterState->selectedItemId = decimal(sel);
        characterState->pendingPoints[0] = 3;
    }
    if (const char* script = testHooks().charDo.get()) {
        openCharacter();
        characterState->pendingPoints[0] = 3;
        characterState->pendingPoints[3] = 2;
        characterState->charScript = script;
    }
    if (const char* dress = testHooks().fakeDress.get()) player.dressResCode = dress;
    if (const char* mount = testHooks().fakeMount.get()) {
        const std::string v = mount;
        const std::size_t colon = v.find(':');
        player.mountResCode = v.substr(0, colon);
        player.mountSprite = nullptr;
        if (colon != std::string::npos) player.facing = std::atoi(v.c_str() + colon + 1) & 7;
    }
    if (testHooks().petOpen) petsState->petOpenAt = gameTime + 7.0;
    if (const char* script = testHooks().petDo.get()) {
        petsState->petScript = script;
        petsState->petScriptAt = gameTime + 10.5;
    }
    if (const char* shop = testHooks().npcshopOpen.get()) {
        const std::string v = shop;
        const std::size_t colon = v.find(':');
        openNpcShop(std::atoi(shop), colon == std::string::npos ? std::string("Loja de teste") : v.substr(colon + 1));
    }
    if (testHooks().marketOpen) {
        openMarket();
        if (const char* script = testHooks().marketDo.get()) {
            marketState->marketScript = script;
            marketState->marketScriptPace.dueAt(gameTime + 2.0);
        }
    }
    if (const char* open = testHooks().charOpen.get()) {
        openCharacter();
        const std::string v = open;
        if (v == "detail") characterAction("detail", "");
        else if (v == "ac") charTabSelect(1);
        else if (v == "star") charTabSelect(2);
        else if (v == "atri") charTabSelect(3);
        else if (v == "mount") charTabSelect(4);
        if (const char* act = testHooks().charAct.get()) characterState->charScript = std::string("act:") + act;
        if (const char* star = testHooks().starSel.get()) characterState->starSel = static_cast<int>(std::clamp<std::int64_t>(decimal(star), 1, 12));
    }
    if (const char* bag = testHooks().bagOpen.get()) {
        openBag();
        const std::int64_t item = decimal(bag);
        inventoryState->bagTipItem = item;
        if (const char* test = testHooks().bagTest.get()) {
            const std::string v = test;
            inventoryState->bagTipItem = 0;
            if (v == "menu") {
                inventoryState->bagMenuItem = item;
            } else {
                if (v == "pass") {
                    inventoryState->bagDialog = kBagDialogDiscardPassword;
                    inventoryState->bagDialogItem = item;
                } else if (v == "petbuy") {
                    inventoryState->bagDialog = kBagDialogBuyPetPlace;
                } else {
                    inventoryState->bagDialog = kBagDialogSplit;
                    inventoryState->bagDialogItem = item;
                    inventoryState->bagDialogQty = 999;
                    inventoryState->bagDialogMax = 1998;
                }
            }
        }
    }
    if (testHooks().chatOpen) hud->chat.chatOpen = true;
    if (const char* fill = testHooks().chatFill.get()) {
        hud->chat.chatOpen = true;
        const int n = static_cast<int>(std::clamp<std::int64_t>(decimal(fill), 1, 1000));
        for (int i = 1; i <= n; ++i) {
            std::string text = "mensagem " + std::to_string(i);
            if (i % 5 == 0) text += " com um texto bem mais comprido para quebrar em duas linhas na caixa do chat";
            addChatLine(i % 3 == 0 ? 1 : 0, "Jogador" + std::to_string(i % 7), text, 0, 0);
        }
    }
    if (const char* size = testHooks().chatSize.get()) hud->chat.chatSize = static_cast<int>(std::clamp<std::int64_t>(decimal(size), 0, 4));
    if (!mobile) hud->chat.chatOpen = true;
    if (testHooks().cfgOpen) {
        hud->settings.open = true;
        hud->settings.editorViewDirty = true;
        if (const char* tab = testHooks().cfgTab.get()) hud->settings.tab = static_cast<int>(std::clamp<std::int64_t>(decimal(tab), 0, 5));
    }
    if (testHooks().hudTest) {
        hud->hudLayoutKind = 3;
        hud->hudTest = true;
        hud->hudDirty = true;
        hud->chat.chatSize = 2;
        hud->chat.chatOpen = true;
        hud->worldListOpen = true;
        hud->menus.worldListDirty = true;
        hud->hudLayoutDirty = true;
    }
    if (const char* edit = testHooks().hudEdit.get()) {
        openHudEditor();
        const std::string v = edit;
        if (v == "sel") hud->hudEditSelected = 9;
        if (v.starts_with("side")) hud->hudEditSelected = 5;
        if (v == "sidehz") editorAction("rotate", "");
        if (v == "mirror") editorAction("mirror-all", "");
        if (v.starts_with("battle")) editorAction("tab", "1");
        if (v == "battlesel") hud->hudEditSelected = 100;
    }
}

}  // namespace qz
