// The HUD's acts through the handler the HUD document stored: what each act
// reaches (a window, a flag, a saved setting, a remote call, a toast), the
// battle gate, world changes and the hotbar.
#include <functional>
#include <string>
#include <vector>

#include "battle/AutoBattle.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "tests/hud/core/HudCoreFixture.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The panel gate's wording, shared by the Forjar, Magia and Mapa rows. Changing world during a
// battle is refused with a different text, so the two are not interchangeable.
constexpr const char* kBattleGateToast = "Termine a batalha para abrir os paineis.";

// One row of the act table. The name labels failures, setup runs on a freshly entered map, and act
// and id go to the stored handler. The calls must match exactly and in order, so an empty array
// means that the act may not call the service at all.
struct ActCase {
    const char* name;
    std::function<void(Game&)> setup;  // null: nothing
    const char* act;
    const char* id;
    const char* toast;                 // expected toast text ("" none)
    json calls;                        // expected remote calls, in order
    std::function<bool(Game&)> check;  // null: nothing more
};

class HudActionsTest : public HudCoreTest {};

// A battle, started by its own push, keeps the player busy.
void startBattleFlag(Game& g) {
    // The arguments travel as an array even when there is only one. An id and an empty fighter
    // list are all this battle carries, which is enough for the gate.
    g.handleEvent({"onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}})});
}

// Builds the same two-key object that rpcCalls() returns, so expected and received calls compare
// with a plain ==. Braces around nullptr give an array holding one null, not a bare null.
json rpcCall(const char* method, json args) { return json{{"method", method}, {"args", std::move(args)}}; }

TEST_F(HudActionsTest, EachActReachesItsEffect) {
    // The automatic-battle settings as switching the mode on uploads them.
    json kAutoOn = defaultAutoBattleSettings();
    // Only this key differs from the defaults, and the whole settings object is compared, so the
    // Lutar row also fails if the upload drops or alters another setting.
    kAutoOn["enabled"] = true;
    // What opening the character window asks the service for.
    const json kCharacterOpening = json::array({rpcCall("gtl", {nullptr}), rpcCall("getCharCurrencies", {nullptr}),
                                                rpcCall("getAppearanceVisibility", {nullptr})});
    const std::vector<ActCase> cases = {
        {"side act folds the bar and opens the Forge", nullptr, "Forjar", "", "",
         json::array({rpcCall("getForgeData", {nullptr}), rpcCall("getTBag", {nullptr}),
                      rpcCall("stoneSealGetData", {nullptr})}),
         [](Game& g) {
             // Looked up with find and tested for null before reading the flag, so a panel that
             // was not created fails the check instead of crashing the test or adding an entry to
             // the map.
             auto it = g.sysPanels.find("forge");
             return g.world->layout.sideCollapsed && it != g.sysPanels.end() && it->second && it->second->open;
         }},
        {"side act in battle: no fold, battle gate", startBattleFlag, "Forjar", "", kBattleGateToast, json::array(),
         [](Game& g) { return !g.world->layout.sideCollapsed; }},
        {"VIP opens the membership panel, which asks for its state", nullptr, "VIP", "", "",
         json::array({rpcCall("initPmData", {nullptr})}),
         [](Game& g) {
             auto it = g.sysPanels.find("vip");
             return it != g.sysPanels.end() && it->second && it->second->open;
         }},
        {"Refinar opens the refine panel, which asks for the pets", nullptr, "Refinar", "", "",
         json::array({rpcCall("initViewPetMngP", {nullptr})}),
         [](Game& g) {
             auto it = g.sysPanels.find("refine");
             return it != g.sysPanels.end() && it->second && it->second->open;
         }},
        {"Combate folds the bar even in battle", startBattleFlag, "Combate", "", "", json::array(),
         [](Game& g) { return g.world->layout.sideCollapsed; }},
        {"Magia in battle hits the gate", startBattleFlag, "Magia", "", kBattleGateToast, json::array(), nullptr},
        {"Mapa in battle hits the gate", startBattleFlag, "Mapa", "", kBattleGateToast, json::array(), nullptr},
        {"Produção folds the side bar and says no panel opens", nullptr, "Produção", "",
         "Produção: painel entra nas proximas fases.", json::array(),
         [](Game& g) { return g.world->layout.sideCollapsed; }},
        {"unknown act", nullptr, "nada", "", "nada: painel entra nas proximas fases.", json::array(), nullptr},
        {"bb opens the blood bag of its kind, which asks for the reserves", nullptr, "bb", "3", "",
         json::array({rpcCall("getBloodBag", {nullptr})}),
         [](Game& g) {
             // The act's id becomes part of the panel's key: id 3 must open the panel stored under
             // bloodbag-3.
             auto it = g.sysPanels.find("bloodbag-3");
             return it != g.sysPanels.end() && it->second && it->second->open;
         }},
        {"PK asks for the opposite mode", nullptr, "PK", "", "", json::array({rpcCall("setPkMode", {nullptr, true})}),
         nullptr},
        {"PK when on asks to turn it off",
         [](Game& g) { g.handleEvent({"onPkState", json::array({json{{"pkOpen", true}}})}); }, "PK", "", "",
         json::array({rpcCall("setPkMode", {nullptr, false})}), [](Game& g) { return g.battle->pkOpen; }},
        {"Voar starts flying", nullptr, "Voar", "", "", json::array({rpcCall("beginFlying", {nullptr})}),
         [](Game& g) { return g.world->layout.sideCollapsed; }},
        {"hb-lock locks and saves", nullptr, "hb-lock", "", "Barra de atalhos travada.", json::array(),
         [](Game& g) { return g.world->layout.hbLocked && g.hud->hudDirty; }},
        {"hb-rows shows three rows", nullptr, "hb-rows", "", "", json::array(),
         [](Game& g) { return g.world->layout.hbRows == 3; }},
        // The map entry carried interface data: the switched-on settings go to the service.
        {"Lutar turns automatic battle on", nullptr, "Lutar", "", "Auto combate ligado pelo Lutar.",
         json::array({rpcCall("saveAutoBattleConfig", {nullptr, kAutoOn})}),
         [](Game& g) { return g.battle->autoBattle.autoBattleOn; }},
        {"Config opens the settings window", nullptr, "Config", "", "", json::array(),
         [](Game& g) { return g.hud->settings.open && g.hud->settings.editorViewDirty; }},
        {"Perso opens the character window", nullptr, "Perso", "", "", kCharacterOpening,
         [](Game& g) { return g.characterState->charOpen; }},
        {"gauge on desktop names the gauge and opens the character window", nullptr, "gauge", "sp", "", kCharacterOpening,
         [](Game& g) { return g.hud->gaugeTipKey == "sp" && g.characterState->charOpen; }},
        {"Bolsa opens the bag", nullptr, "Bolsa", "", "", json::array({rpcCall("initViewPetMngP", {nullptr})}),
         [](Game& g) { return g.inventoryState->bagOpen; }},
        {"use-item-pet opens the bag in choice mode", nullptr, "use-item-pet", "",
         "Escolha um item da mochila para usar no mascote.", json::array({rpcCall("initViewPetMngP", {nullptr})}),
         [](Game& g) { return g.inventoryState->bagOpen; }},
        {"loc opens the world list", nullptr, "loc", "", "", json::array(),
         [](Game& g) { return g.hud->worldListOpen && g.hud->menus.worldListDirty && g.hud->hudDirty; }},
        {"wclose closes it", [](Game& g) { g.hudAction("loc", ""); }, "wclose", "", "", json::array(),
         [](Game& g) { return !g.hud->worldListOpen; }},
        {"wbuff remembers the tapped buff", nullptr, "wbuff", "77", "", json::array(),
         [](Game& g) { return g.hud->tappedBuffId == "77"; }},
        {"guide-x closes the guide", nullptr, "guide-x", "", "", json::array(),
         [](Game& g) { return g.world->layout.guideClosed; }},
        {"favs-toggle folds the pinned systems", nullptr, "favs-toggle", "", "", json::array(),
         [](Game& g) { return g.world->layout.favBarCollapsed; }},
        {"a chat link from the document's own listener is ignored", nullptr, "clink", "0", "", json::array(), nullptr},
        {"Sistema opens the systems window and folds the bar", nullptr, "Sistema", "", "", json::array(),
         [](Game& g) { return g.world->layout.sideCollapsed; }},
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new game and a drained call log, so folds, open windows and calls from
        // one row cannot leak into the next. It must come before the setup, because it replaces
        // the game.
        enterMap();
        if (c.setup) c.setup(*game);
        // Cleared after the setup, so a toast raised by entering the map or by the setup is not
        // taken for the act's own.
        game->hud->toastText.clear();
        act(c.act, c.id);
        EXPECT_EQ(game->hud->toastText, c.toast);
        // rpcCalls() sends a marker and waits for it to show up in the service log. The list is
        // therefore read only once the marker has arrived, which matters most for rows that expect
        // no calls.
        EXPECT_EQ(json(rpcCalls()), c.calls);
        // Calling an empty std::function throws, so rows without a check are skipped here.
        if (c.check) {
            EXPECT_TRUE(c.check(*game));
        }
    }
}

TEST_F(HudActionsTest, SettingActsAreSavedToTheSettingsFile) {
    enterMap();
    // Each act is sent once, so the values read below are one step away from the defaults.
    for (const char* a : {"hb-lock", "hb-rows", "side-toggle", "guide-col", "favs-toggle"}) act(a);
    // Six presses are more than the scale has steps, so the value must stop at 4 rather than run
    // on.
    for (int i = 0; i < 6; ++i) act("chat-expand");
    // No frame is run between the acts and this read, so the file has to be written without
    // waiting for an update.
    json saved = json::parse(readFile(cache / "hud.json"));
    EXPECT_EQ(saved["hbLocked"], true);
    EXPECT_EQ(saved["hbRows"], 3);
    EXPECT_EQ(saved["sideCollapsed"], true);
    EXPECT_EQ(saved["guideCollapsed"], true);
    EXPECT_EQ(saved["chatSize"], 4);  // stays at the top step
    // From 4, four presses reach 0 and the last two must leave it there.
    for (int i = 0; i < 6; ++i) act("chat-collapse");
    saved = json::parse(readFile(cache / "hud.json"));
    EXPECT_EQ(saved["chatSize"], 0);  // and at the bottom one
    act("hb-lock");
    EXPECT_EQ(game->hud->toastText, "Barra de atalhos destravada.");
    // A second press goes from three rows straight back to one. The file is parsed again because
    // the earlier json is only a snapshot.
    act("hb-rows");
    EXPECT_EQ(json::parse(readFile(cache / "hud.json"))["hbRows"], 1);
}

TEST_F(HudActionsTest, WorldChangesKeepTheirGap) {
    enterMap();
    // Puts the player on world 2, which makes the choice of 2 below a choice of the current world.
    game->handleEvent({"qz:line", {{"ok", true}, {"lineId", 2}}});
    ASSERT_EQ(game->start->currentLine, 2);
    struct Row {
        const char* id;
        const char* toast;
    };
    // Not a change: the current line, zero, no number.
    for (const Row& r : {Row{"2", ""}, Row{"0", ""}, Row{"abc", ""}, Row{"-4", ""}}) {
        game->hud->toastText.clear();
        act("wsel", r.id);
        EXPECT_EQ(game->hud->toastText, r.toast) << r.id;
    }
    // The list is opened first, so that finding it closed afterwards shows that the accepted
    // change closed it.
    act("loc");
    act("wsel", "3");
    EXPECT_EQ(game->hud->toastText, "Trocando para o Mundo 3...");
    EXPECT_FALSE(game->hud->worldListOpen);
    const double accepted = game->gameTime;
    // Stops an eighth of a second short of five. Both 4.875 and 0.125 are exact in binary, so the
    // two steps add up to exactly 5 and the limit can be tested from both sides.
    game->update(4.875);
    act("wsel", "4");
    EXPECT_EQ(game->hud->toastText, "Aguarde um instante para trocar de mundo de novo.");
    // A refused try must leave the time of the last change alone. Otherwise every impatient click
    // would start the wait again.
    EXPECT_EQ(game->hud->lastWorldChange, accepted);
    // Now 4.875 + 0.125 = 5 seconds have passed, and a gap of exactly five seconds is already
    // enough.
    game->update(0.125);
    act("wsel", "4");
    EXPECT_EQ(game->hud->toastText, "Trocando para o Mundo 4...");
    EXPECT_EQ(game->hud->lastWorldChange, game->gameTime);
    // No time has passed since world 4 was accepted, so the waiting rule would refuse this try as
    // well. The battle text shows that the battle takes precedence.
    startBattleFlag(*game);
    act("wsel", "5");
    EXPECT_EQ(game->hud->toastText, "Termine a batalha para trocar de mundo.");
}

TEST_F(HudActionsTest, HotbarSlots) {
    // The i of a saved slot counts from 1, while the act's id counts from 0: i 30 is slot 29. One
    // item id is a number and the other a string, and both forms must work.
    const json slots = json::array({json{{"i", 1}, {"t", "skill"}, {"id", 7}}, json{{"i", 2}, {"t", "petskill"}, {"id", 8}},
                                    json{{"i", 3}, {"t", "item"}, {"id", 55}}, json{{"i", 30}, {"t", "item"}, {"id", "99"}}});
    struct Row {
        const char* id;
        const char* toast;
    };
    // Ids outside the bar are pulled to its ends: 45 becomes 29 and -3 becomes 0. Text that is no
    // number, such as x, also counts as slot 0, hence the same skill message as -3.
    const std::vector<Row> rows = {
        {"45", ""},  // slot 29: the item is in the bag and gets used
        {"-3", "Magia pronta na barra. Entre em combate e escolha um alvo para usar."},  // slot 0
        {"1", "Skill de mascote so pode ser usada em combate."},
        {"2", "Esse item acabou na mochila."},
        {"5", "Atalho vazio."},
        {"x", "Magia pronta na barra. Entre em combate e escolha um alvo para usar."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        enterMap(slots);
        // The bag holds only item 99. Slot 29 therefore finds its item, though its id was saved as
        // a string, while slot 2 asks for 55 and is told that it ran out.
        game->handleEvent({"qz:inventory", {{"inventory", {{"items", json::array({json{{"tid", 99}, {"instanceId", "5001"}}})}}}}});
        game->hud->toastText.clear();
        act("slot", r.id);
        EXPECT_EQ(game->hud->toastText, r.toast);
    }
}

// An item on the hotbar takes its picture from the bag: a bag that arrives
// after the hotbar was drawn gives the slot its picture, and a bag without
// the item takes it away again.
TEST_F(HudActionsTest, AnItemSlotFollowsTheBagThatArrivesAfterIt) {
    enterMap(json::array({json{{"i", 3}, {"t", "item"}, {"id", 55}}}));
    // Has to come before the test hands in its own bag, or the reply to the HUD's first inventory
    // request could replace it.
    settleInventory();
    game->refreshHud();
    // The saved i 3 is drawn in the element numbered 2, since element ids count from 0.
    Rml::Element* icon = game->hudDoc->GetElementById("hk-ico-2");
    ASSERT_NE(icon, nullptr);
    // Reads the property at each call, so the same lambda serves before and after the bag changes.
    const auto shown = [&] { return icon->GetProperty("display") != "none"; };
    const json withItem = json::array({json{{"templateId", 55}, {"instanceId", 9001}, {"iconPath", "img/items/pocao.png"}}});
    game->handleEvent({"qz:inventory", {{"inventory", {{"items", withItem}}}}});
    game->refreshHud();
    EXPECT_TRUE(shown());
    EXPECT_EQ(icon->GetAttribute("src", std::string()), "img/items/pocao.png");
    // An empty list replaces the whole bag, so the item is gone although the hotbar still refers
    // to it.
    game->handleEvent({"qz:inventory", {{"inventory", {{"items", json::array()}}}}});
    game->refreshHud();
    EXPECT_FALSE(shown());
}

TEST_F(HudActionsTest, RecoveryActsNameTheirGauge) {
    enterMap();
    game->handleEvent({"qz:inventory", {{"inventory", {{"items", json::array({json{{"templateId", 1}, {"instanceId", 42}}})}}}}});
    act("rec-pmp");
    EXPECT_EQ(game->hud->gaugeTipKey, "pmp");
    // No update runs after the act, so the tip's time must equal the current game time exactly.
    EXPECT_EQ(game->hud->gaugeTipTime, game->gameTime);
    // Kept in a variable because each look returns only the calls since the previous one; a second
    // look would come back empty. The size is asserted before the first entry is read.
    const std::vector<json> calls = rpcCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "fullMpRecoverByItem");
}

TEST_F(HudActionsTest, MapButtonOpensTheWorldMap) {
    enterMap();
    game->hud->toastText.clear();
    act("Mapa");
    const auto it = game->sysPanels.find("map");
    // These two checks must stop the test on failure, since the next line goes through the
    // iterator and the pointer.
    ASSERT_NE(it, game->sysPanels.end());
    ASSERT_NE(it->second, nullptr);
    EXPECT_TRUE(it->second->open);
    // An empty toast rules out both the battle gate and the message for acts without a panel.
    EXPECT_EQ(game->hud->toastText, "");
    // The button is in the side bar of the HUD document.
    Rml::Element* button = game->hudDoc->GetElementById("sb-map");
    // act() goes straight to the handler and bypasses the document, so the button's own act name
    // has to be checked separately.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetAttribute("data-act", std::string()), "Mapa");
}

}  // namespace
}  // namespace qz::test
