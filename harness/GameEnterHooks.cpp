// The switches read right after the player enters the map: they open
// windows, fill the chat or arrange the HUD so that automated runs and
// screenshots start from a known screen. The timed hooks they arm are fired
// by the windows they drive.
#include "harness/Harness.h"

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

// Reads the leading number and ignores what follows; text without one gives 0, which callers that
// need a range clamp.
std::int64_t decimal(const char* text) { return std::strtoll(text, nullptr, 10); }

}  // namespace

// Runs the switches from top to bottom, and the order counts where two of them set the same field:
// the later one wins, as hudTest does over chatSize. Most blocks only store state or a due time
// for the windows to act on later.
void runEnterHooks(Game& game) {
    if (game.net && testHooks().dumpInv.get()) game.net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    if (game.net && testHooks().dumpEq.get()) game.net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
    if (const char* sel = testHooks().charSel.get()) {
        // The window is opened before its fields are filled, here and below, so the values stand
        // even if opening resets them.
        game.openCharacter();
        game.characterState->selectedItemId = decimal(sel);
        game.characterState->pendingPoints[0] = 3;
    }
    if (const char* script = testHooks().charDo.get()) {
        game.openCharacter();
        game.characterState->pendingPoints[0] = 3;
        game.characterState->pendingPoints[3] = 2;
        game.characterState->charScript = script;
    }
    if (const char* dress = testHooks().fakeDress.get()) game.player.dressResCode = dress;
    if (const char* mount = testHooks().fakeMount.get()) {
        const std::string v = mount;
        const std::size_t colon = v.find(':');
        // Without a colon the whole text is the code and the facing stays as it was.
        game.player.mountResCode = v.substr(0, colon);
        // The sprite held for the former mount would not match the new code.
        game.player.mountSprite = nullptr;
        // The mask keeps the facing within 0..7: ":10" gives 2.
        if (colon != std::string::npos) game.player.facing = std::atoi(v.c_str() + colon + 1) & 7;
    }
    if (testHooks().petOpen) game.petsState->petOpenAt = game.gameTime + 7.0;
    if (const char* script = testHooks().petDo.get()) {
        game.petsState->petScript = script;
        // With petOpen also set, this falls due 3.5 game seconds after the window's own opening
        // time.
        game.petsState->petScriptAt = game.gameTime + 10.5;
    }
    if (const char* shop = testHooks().npcshopOpen.get()) {
        const std::string v = shop;
        const std::size_t colon = v.find(':');
        // atoi stops at the colon, so "12:Armas" opens shop 12 under the title Armas; a bare "12"
        // gets the default title.
        game.openNpcShop(std::atoi(shop), colon == std::string::npos ? std::string("Loja de teste") : v.substr(colon + 1));
    }
    if (testHooks().marketOpen) {
        game.openMarket();
        // Read only when marketOpen is set too; the script falls due 2 game seconds after entry.
        if (const char* script = testHooks().marketDo.get()) {
            game.marketState->marketScript = script;
            game.marketState->marketScriptPace.dueAt(game.gameTime + 2.0);
        }
    }
    if (const char* open = testHooks().charOpen.get()) {
        game.openCharacter();
        const std::string v = open;
        // A value not listed here leaves the window as openCharacter showed it.
        if (v == "detail") game.characterAction("detail", "");
        else if (v == "ac") game.charTabSelect(1);
        else if (v == "star") game.charTabSelect(2);
        else if (v == "atri") game.charTabSelect(3);
        else if (v == "mount") game.charTabSelect(4);
        // Replaces a script that charDo stored above.
        if (const char* act = testHooks().charAct.get()) game.characterState->charScript = std::string("act:") + act;
        // Kept within 1..12: "20" gives 12, and text without a number gives 1.
        if (const char* star = testHooks().starSel.get()) game.characterState->starSel = static_cast<int>(std::clamp<std::int64_t>(decimal(star), 1, 12));
    }
    if (const char* bag = testHooks().bagOpen.get()) {
        game.openBag();
        const std::int64_t item = decimal(bag);
        game.inventoryState->bagTipItem = item;
        if (const char* test = testHooks().bagTest.get()) {
            const std::string v = test;
            // The tip set above gives way to the menu or dialog under test.
            game.inventoryState->bagTipItem = 0;
            if (v == "menu") {
                game.inventoryState->bagMenuItem = item;
            } else {
                if (v == "pass") {
                    game.inventoryState->bagDialog = kBagDialogDiscardPassword;
                    game.inventoryState->bagDialogItem = item;
                } else if (v == "petbuy") {
                    game.inventoryState->bagDialog = kBagDialogBuyPetPlace;
                } else {
                    // Any other value of bagTest ends here. The quantities are made up, not read
                    // from the item.
                    game.inventoryState->bagDialog = kBagDialogSplit;
                    game.inventoryState->bagDialogItem = item;
                    game.inventoryState->bagDialogQty = 999;
                    game.inventoryState->bagDialogMax = 1998;
                }
            }
        }
    }
    if (testHooks().chatOpen) game.hud->chat.chatOpen = true;
    if (const char* fill = testHooks().chatFill.get()) {
        game.hud->chat.chatOpen = true;
        // At least one line and at most 1000, whatever the switch says.
        const int n = static_cast<int>(std::clamp<std::int64_t>(decimal(fill), 1, 1000));
        for (int i = 1; i <= n; ++i) {
            std::string text = "mensagem " + std::to_string(i);
            if (i % 5 == 0) text += " com um texto bem mais comprido para quebrar em duas linhas na caixa do chat";
            game.addChatLine(i % 3 == 0 ? 1 : 0, "Jogador" + std::to_string(i % 7), text, 0, 0);
        }
    }
    if (const char* size = testHooks().chatSize.get()) game.hud->chat.chatSize = static_cast<int>(std::clamp<std::int64_t>(decimal(size), 0, 4));
    // No switch guards this line: whenever the function runs in a game that is not mobile, the
    // chat ends up open.
    if (!game.mobile) game.hud->chat.chatOpen = true;
    if (testHooks().cfgOpen) {
        game.hud->settings.open = true;
        game.hud->settings.editorViewDirty = true;
        if (const char* tab = testHooks().cfgTab.get()) game.hud->settings.tab = static_cast<int>(std::clamp<std::int64_t>(decimal(tab), 0, 5));
    }
    if (testHooks().hudTest) {
        // The dirty flags below go with the changed fields, telling the HUD, its layout and the
        // world list to refresh.
        game.hud->hudLayoutKind = 3;
        game.hud->hudTest = true;
        game.hud->hudDirty = true;
        game.hud->chat.chatSize = 2;
        game.hud->chat.chatOpen = true;
        game.hud->worldListOpen = true;
        game.hud->menus.worldListDirty = true;
        game.hud->hudLayoutDirty = true;
    }
    if (const char* edit = testHooks().hudEdit.get()) {
        // The editor opens first, since the selections and actions below work on it.
        game.openHudEditor();
        const std::string v = edit;
        if (v == "sel") game.hud->hudEditSelected = 9;
        // The prefix lets "sidehz" select block 5 here before the next line rotates it. In the
        // same way "battlesel" switches to tab 1 and then selects 100.
        if (v.starts_with("side")) game.hud->hudEditSelected = 5;
        if (v == "sidehz") game.editorAction("rotate", "");
        if (v == "mirror") game.editorAction("mirror-all", "");
        if (v.starts_with("battle")) game.editorAction("tab", "1");
        if (v == "battlesel") game.hud->hudEditSelected = 100;
    }
}

}  // namespace qz
