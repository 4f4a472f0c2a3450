// The bag's actions, tool taps, dialog confirmations and call results,
// driven through the action handler and the result events.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "character/CharacterState.h"
#include "panels/pets/PetsState.h"
#include "tests/inventory/bag/BagFixture.h"
#include "world/WorldState.h"

namespace qz::test::bag_commands {
namespace {

using json = nlohmann::json;

// Commands go in through the bag's action handler and call results come in as events, so these
// tests can play both the player and the service. What happened is read from the bag's state and
// from the toast.
class BagCommands : public BagTest {
protected:
    void act(const std::string& a, const std::string& id = "") { game->bagItemAction(a, id); }
    // ok tells whether the call itself went through, and r is its answer. The two are separate: a
    // call can succeed and still carry a refusal such as {"success": false}.
    void result(const std::string& method, const json& r, bool ok = true) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", r}}});
    }
};

TEST_F(BagCommands, TabsAndPetPagesStayInRange) {
    struct Case {
        const char* act;
        const char* id;
        int tab, page;
    };
    // The rows share one game and build on each other. Tab 9 is cut to 7 and -3 to 0, "4x" is read
    // as 4 and an empty id as 0. Going back from pet page 0 stays at 0, and the page reached, 1,
    // survives the later change of tab.
    const Case cases[] = {{"tab", "9", 7, 0},      {"tab", "-3", 0, 0},     {"tab", "4x", 4, 0},
                          {"pet-prev", "", 4, 0},  {"pet-next", "", 4, 1},  {"tab", "", 0, 1}};
    for (const Case& c : cases) {
        act(c.act, c.id);
        EXPECT_EQ(bag().bagTab, c.tab) << c.act << " " << c.id;
        EXPECT_EQ(bag().bagPetPage, c.page) << c.act << " " << c.id;
    }
    // From page 1, eight steps would lead to 9; the last page is 5.
    for (int i = 0; i < 8; ++i) act("pet-next");
    EXPECT_EQ(bag().bagPetPage, 5);
}

// A tap on a pet's place names the pet and its level; a level no pet has
// (below 0, past any count, not a number at all) is told as bad data.
TEST_F(BagCommands, APetTapShowsItsLevelOrBadData) {
    // The level is kept as json so that the rows can mix types: the string "7" is accepted like a
    // number, while 1e308 is a valid number far outside the range of an int.
    const struct {
        json level;
        const char* toast;
    } cases[] = {
        {12, "Lobinho (nível 12)"},
        {"7", "Lobinho (nível 7)"},
        {1e308, "O servidor enviou dados inválidos."},
        {-1, "O servidor enviou dados inválidos."},
        {-1e308, "O servidor enviou dados inválidos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        const json pet = {{"id", 7}, {"petName", "Lobinho"}, {"level", c.level}, {"property", json::object()}};
        game->handleEvent({"onInitViewPetMngP", json::array({{{"list", json::array({pet})}}})});
        ASSERT_EQ(game->petsState->pets.size(), 1u);
        // Two neighbouring rows expect the same error text, so the old toast must go or it could
        // pass for the new one.
        game->showToast("");
        // The id is the pet's place in the list, 0, and not its own id, 7.
        act("pet", "0");
        EXPECT_EQ(toast(), c.toast);
    }
}

TEST_F(BagCommands, SortHasAThirtySecondCooldown) {
    game->gameTime = 100.0;
    act("sort");
    EXPECT_EQ(toast(), "Mochila organizada.");
    // A sort schedules an inventory reload 0.35 s later: 100 + 0.35.
    EXPECT_DOUBLE_EQ(bag().inventoryReloadAt, 100.35);
    // 10 of the 30 seconds have passed, so 20 are left.
    game->gameTime = 110.0;
    act("sort");
    EXPECT_EQ(toast(), "Aguarde 20 s para organizar de novo.");
    // The cooldown ends at 130, and 130 - 109.6 = 20.4 is rounded up to 21. The refused sort at
    // 110 did not start the cooldown again, or the wait would be longer.
    game->gameTime = 109.6;  // 20.4 s left
    act("sort");
    EXPECT_EQ(toast(), "Aguarde 21 s para organizar de novo.");
}

TEST_F(BagCommands, ToolModesExcludeEachOtherAndTheUseMode) {
    struct Case {
        const char* act;
        int tool;
        bool useMode;
        const char* message;  // null: the toast is left as it was
    };
    // The order matters, as each row starts from the mode the previous one left. Choosing a tool
    // ends the use mode and replaces the tool before it; choosing "use" sets the tool back to 0.
    // The same command twice in a row, as with "bind" and the last "use", switches the mode off
    // without a message.
    const Case cases[] = {
        {"use", 0, true, "Usar: toque no item da mochila para usá-lo."},
        {"split", 2, false, "Dividir: toque numa pilha e depois numa casa vazia."},
        {"bind", 3, false, "Fixar: toque no item para deixá-lo Fixado."},
        {"bind", 0, false, nullptr},
        {"discard", 1, false, "Modo lixo: toque no item para excluir."},
        {"resolve", 5, false, "Desmontar: toque num equipamento da mochila (devolve parte dos materiais)."},
        {"use", 0, true, "Usar: toque no item da mochila para usá-lo."},
        {"use", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        // A marker text, which shows whether the command wrote a toast at all.
        game->hud->toastText = "antes";
        act(c.act);
        EXPECT_EQ(bag().bagToolMode, c.tool) << c.act;
        EXPECT_EQ(bag().bagUseMode, c.useMode) << c.act;
        EXPECT_EQ(toast(), c.message ? c.message : "antes") << c.act;
    }
}

TEST_F(BagCommands, CellClicksRightAfterAReleaseAreIgnored) {
    openBag();
    // In discard mode an accepted tap on an item opens dialog 1, which makes it easy to see
    // whether the click counted.
    act("discard");
    click(cellCentre(2));  // a tap on the empty cell 2 ends a press now
    // A click 0.3 s after the release is dropped, and one at 0.6 s is taken. This keeps the
    // release that ends a press from also acting as a click on a cell.
    game->gameTime += 0.3;
    act("cell", "0");
    EXPECT_EQ(bag().bagDialog, 0);
    game->gameTime += 0.3;
    act("cell", "0");
    EXPECT_EQ(bag().bagDialog, 1);
    EXPECT_EQ(bag().bagDialogItem, 5001);
}

TEST_F(BagCommands, CurrencySwitchesAndTheirMessages) {
    // A reference into the game's world state, so it shows each switch without being fetched
    // again.
    auto& layout = game->world->layout;
    // Ids 0 and 2 choose paper or coin for silver, 1 and 3 the same for gold. Each pair sets its
    // own flag.
    act("cur", "2");
    EXPECT_FALSE(layout.bagSilverPaper);
    act("cur", "0");
    EXPECT_TRUE(layout.bagSilverPaper);
    // Emptied to show that switching silver to coin says nothing, whereas both gold switches
    // announce themselves.
    game->hud->toastText.clear();
    act("cur", "2");
    EXPECT_EQ(toast(), "");
    act("cur", "3");
    EXPECT_FALSE(layout.bagGoldPaper);
    EXPECT_EQ(toast(), "Loja: compras com Moeda de Ouro.");
    act("cur", "1");
    EXPECT_TRUE(layout.bagGoldPaper);
    EXPECT_EQ(toast(), "Loja: compras com Papel de Ouro (item vinculado). Loja Limite e Bônus não aceitam Papel.");
}

TEST_F(BagCommands, QuantitySteppersClampToTheDialogRange) {
    // How many of the pet tab's stack of 7 to use: from 1 up to 7.
    openBag();
    game->bagUse(5201, false);
    ASSERT_EQ(bag().bagDialog, kBagDialogMultiUse);
    ASSERT_EQ(bag().bagDialogMax, 7);
    ASSERT_EQ(bag().bagDialogQty, 1);
    struct Case {
        const char* act;
        int qty;
    };
    // Each step starts from the last quantity: 1 - 1 stays at 1, 1 + 10 = 11 is cut to 7, then 6,
    // then 6 - 10 = -4 is raised to 1, then 2, and "q-max" jumps to 7.
    const Case cases[] = {{"q-1", 1}, {"q+10", 7}, {"q-1", 6}, {"q-10", 1}, {"q+1", 2}, {"q-max", 7}};
    for (const Case& c : cases) {
        act(c.act);
        EXPECT_EQ(bag().bagDialogQty, c.qty) << c.act;
    }
    // A stack of 2 that fills one pet place a use, with one place free: at most 1.
    act("m-cancel");
    json inventory = bagTestInventory();
    // The stack would allow 2 uses, but each takes one pet place and the event below leaves one
    // free, so the smaller limit, 1, must win.
    inventory["items"].push_back({{"instanceId", 5006}, {"templateId", 21008}, {"slotId", 2111}, {"stackNum", 2},
                                  {"petsPerUse", 1}});
    loadInventory(inventory);
    game->handleEvent({"onInitPetSolt", json::array({{{"openNum", 1}}})});
    game->bagUse(5006, false);
    ASSERT_EQ(bag().bagDialog, kBagDialogMultiUse);
    ASSERT_EQ(bag().bagDialogMax, 1);
    // Even the jump to the maximum obeys the limit set by the free places, not the stack size.
    act("q-max");
    EXPECT_EQ(bag().bagDialogQty, 1);
}

TEST_F(BagCommands, DismantleTakesOnlyEquipment) {
    act("resolve");
    // A potion stack is refused without a dialog. The dismantle mode stays on, so the next tap
    // needs no new "resolve".
    game->bagTapItem(5001, 2101);
    EXPECT_EQ(bag().bagDialog, 0);
    EXPECT_EQ(toast(), "Só equipamentos podem ser desmontados.");
    game->bagTapItem(5002, 2102);
    // 5002 is equipment, so dialog 10 asks before anything is dismantled.
    EXPECT_EQ(bag().bagDialog, 10);
    EXPECT_EQ(bag().bagDialogItem, 5002);
}

TEST_F(BagCommands, SplitPickRefusesBoundAndSingleItems) {
    act("split");
    // A refused tap picks nothing and leaves the split mode on: all three taps here follow a
    // single "split".
    game->bagTapItem(5003, 2104);
    EXPECT_EQ(bag().splitItem, 0);
    EXPECT_EQ(toast(), "Item fixado não pode ser dividido.");
    game->bagTapItem(5002, 2102);
    EXPECT_EQ(toast(), "Só dá para dividir pilhas com 2 ou mais.");
    game->bagTapItem(5001, 2101);
    EXPECT_EQ(bag().splitItem, 5001);
    EXPECT_EQ(toast(), "Dividir: toque numa casa vazia.");
    // An empty cell of the same bag asks for the quantity.
    game->bagTapItem(0, 2103);
    // With the target chosen, the pick and the tool mode are both cleared and the rest is up to
    // dialog 2. The quantity starts at 1 and may go up to the full stack of 12.
    EXPECT_EQ(bag().splitItem, 0);
    EXPECT_EQ(bag().bagToolMode, 0);
    EXPECT_EQ(bag().bagDialog, 2);
    EXPECT_EQ(bag().splitTarget, 2103);
    EXPECT_EQ(bag().bagDialogMax, 12);
    EXPECT_EQ(bag().bagDialogQty, 1);
}

TEST_F(BagCommands, SplitIntoAnotherBagKeepsThePick) {
    act("split");
    game->bagTapItem(5001, 2101);
    // Leaves the bag that holds the picked stack, so the empty cell tapped next is in another one.
    act("tab", "6");
    game->bagTapItem(0, 0);
    EXPECT_EQ(toast(), "Escolha uma casa livre da mesma mochila.");
    // The refusal keeps the pick, so the player can go back and choose a valid cell without
    // starting over.
    EXPECT_EQ(bag().splitItem, 5001);
    EXPECT_EQ(bag().bagDialog, 0);
}

TEST_F(BagCommands, MobileTapSelectsAndASecondTapDeselects) {
    game->mobile = true;
    game->bagTapItem(5001, 2101);
    // On mobile a tap without a tool only selects the item; no command is run.
    EXPECT_EQ(bag().bagTipItem, 5001);
    game->bagTapItem(5001, 2101);
    EXPECT_EQ(bag().bagTipItem, 0);
    // An empty cell has item 0, and tapping it selects nothing.
    game->bagTapItem(0, 2103);
    EXPECT_EQ(bag().bagTipItem, 0);
}

TEST_F(BagCommands, LongPressMenuDeleteOpensTheDiscardDialog) {
    game->mobile = true;
    openBag();
    // The press is on cell 1, which holds item 5002.
    pointer(0, cellCentre(1));
    game->gameTime += 0.5;
    // Moving the clock does nothing by itself; the held press is examined in syncBag. At 0.5 s
    // there is no menu yet, at 0.53 s there is.
    game->syncBag();
    EXPECT_EQ(bag().bagMenuItem, 0);
    game->gameTime += 0.03;
    game->syncBag();
    EXPECT_EQ(bag().bagMenuItem, 5002);
    EXPECT_TRUE(bag().bagLongPressed);
    act("m-del");
    EXPECT_EQ(bag().bagDialog, 1);
    EXPECT_EQ(bag().bagDialogItem, 5002);
    // The menu gives way to the discard dialog, which has taken over its item.
    EXPECT_EQ(bag().bagMenuItem, 0);
    act("m-cancel");
    EXPECT_EQ(bag().bagDialog, 0);
}

TEST_F(BagCommands, ClosingClearsTheTransientStateOnly) {
    openBag();
    act("tab", "2");
    act("split");
    game->bagTapItem(5001, 2101);  // split mode: the pick
    // Ends the split mode but not the pick. The tool mode is therefore already 0 before the bag
    // closes, and the use mode is what "close" has to clear.
    act("use");
    act("close");
    EXPECT_FALSE(bag().bagUseMode);
    EXPECT_FALSE(bag().bagOpen);
    EXPECT_EQ(bag().bagTipItem, 0);
    // The tab and the picked stack outlast the closing.
    EXPECT_EQ(bag().bagTab, 2);
    EXPECT_EQ(bag().bagToolMode, 0);
    EXPECT_EQ(bag().splitItem, 5001);
}

TEST_F(BagCommands, UnlockMoneyResultReadsTheLastSay) {
    struct Case {
        const char* label;
        bool ok;
        json result;
        const char* say;
        bool unlocked;
        const char* message;
    };
    // A say that came before the result is shown in place of the standard text, and a
    // wrong-password say turns even {"success": true} into a failure. The second row also shows
    // that a failure clears the unlocked flag set by the first. An answer may be a bare true as
    // well as an object.
    const Case cases[] = {
        {"plain success", true, {{"success", true}}, "", true, "Bolsa destrancada. A senha de segurança foi dispensada."},
        {"say says wrong", true, {{"success", true}}, "Senha incorreta!", false, "Senha incorreta!"},
        {"success false", true, {{"success", false}}, "", false, "Senha de segurança incorreta."},
        {"call failed", false, json(), "", false, "Senha de segurança incorreta."},
        {"say on success", true, json(true), "Pronto.", true, "Pronto."},
    };
    for (const Case& c : cases) {
        // Must come before the result, whose handler reads the last say when it arrives.
        if (*c.say) game->handleEvent({"onSystemSay", json::array({c.say})});
        result("unlockMoney", c.result, c.ok);
        EXPECT_EQ(bag().moneyUnlocked, c.unlocked) << c.label;
        EXPECT_EQ(toast(), c.message) << c.label;
        // The say is used up by the result. If it stayed, "Senha incorreta!" from the second row
        // would appear again in the third, which has no say of its own.
        EXPECT_EQ(game->characterState->lastSayText, "") << c.label;
    }
}

TEST_F(BagCommands, SellAndDiscardResultsAskForThePassword) {
    act("discard");
    game->bagTapItem(5002, 2102);
    act("m-ok");
    EXPECT_EQ(bag().dropStage, 1);
    // The service wants a password, so the discard does not go on to its second stage: the stage
    // returns to 0 and dialog 3 asks, still for the same item.
    result("dropItem", {{"needSecurityPassword", true}});
    EXPECT_EQ(bag().bagDialog, 3);
    EXPECT_EQ(bag().bagDialogItem, 5002);
    EXPECT_EQ(bag().dropStage, 0);
    // An empty password keeps the dialog open and sends nothing.
    act("m-ok");
    EXPECT_EQ(bag().bagDialog, 3);

    act("m-cancel");
    // Selling takes the same path with its own dialogs: 8 to confirm, then 9 for the password.
    game->askSellItem(5004);
    EXPECT_EQ(bag().bagDialog, 8);
    act("m-ok");
    result("sellItem", {{"needSecurityPassword", true}});
    EXPECT_EQ(bag().bagDialog, 9);
    EXPECT_EQ(bag().bagDialogItem, 5004);
    act("m-ok");
    EXPECT_EQ(bag().bagDialog, 9);
    // Unlike the request for a password, this answer means one was given and did not match.
    result("sellItem", {{"securityPasswordWrong", true}});
    EXPECT_EQ(toast(), "Senha de segurança incorreta.");
}

// A drop on the character window that puts nothing on tells the player why:
// the item is not one the character wears, or the service refused it.
TEST_F(BagCommands, ADropOnTheCharacterWindowThatEquipsNothingSaysWhy) {
    json inventory = bagTestInventory();
    // Slot 2103 is the bag's third cell, index 2, which is otherwise empty. The cases drag from
    // there for pet equipment, from cell 0 for a potion and from cell 1 for equipment that can be
    // worn.
    inventory["items"].push_back({{"instanceId", 5006}, {"templateId", 21008}, {"slotId", 2103},
                                  {"name", "Coleira"}, {"kind", 9}, {"stackNum", 1}});
    loadInventory(inventory);
    struct Case {
        const char* name;
        int cell;
        bool answered;  // an "equipOn" result comes
        bool ok;
        json result;
        const char* toast;
    };
    // The first two drops are refused by the game itself, so no result is fed in. The others get
    // an "equipOn" result, whose refusal may be written as ok or success set to false; a message
    // in it replaces the standard text. A successful one leaves the toast empty.
    const Case cases[] = {
        {"not equipment", 0, false, true, nullptr, "Só equipamentos podem ser vestidos."},
        {"pet equipment", 2, false, true, nullptr, "Equipamento de mascote: solte-o na janela do Mascote."},
        {"refused", 1, true, true, {{"ok", false}}, "Não foi possível equipar o item."},
        {"refused with a reason", 1, true, true, {{"success", false}, {"message", "Nível insuficiente."}},
         "Nível insuficiente."},
        {"the call failed", 1, true, false, nullptr, "Não foi possível equipar o item."},
        {"put on", 1, true, true, {{"ok", true}}, ""},
    };
    openBag();
    game->openCharacter();
    ui.update();
    ASSERT_TRUE(game->characterState->charOpen);
    // A point of the character window beside the bag (opening the window
    // may have moved either aside).
    const float d = std::max(ui.dpRatio(), 0.5f);
    const WindowOffset moved = windowDragOffset(game->characterState->charDoc);
    // The screen's centre in those units, shifted by how far the character window has been moved.
    const float cx = static_cast<float>(renderer.pixelWidth()) / d / 2.0f + moved.x;
    const float cy = static_cast<float>(renderer.pixelHeight()) / d / 2.0f + moved.y;
    float ox = 0.0f, oy = 0.0f;
    game->bagWindowOrigin(ox, oy);
    const float bagRight = ox + 400.0f * game->bagScale();
    // Takes a point 245 units left of the window's centre if that is clear of the bag's left edge,
    // otherwise the same distance to the right. The assertion below stops the test if the bag
    // covers that point too, because the drop would then land in the bag.
    const float x = cx - 245.0f < ox ? cx - 245.0f : cx + 245.0f;
    ASSERT_TRUE(x < ox || x > bagRight) << "no room for the drop beside the bag";
    // Back to pixels for the drag.
    const SDL_FPoint onCharacter{x * d, cy * d};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row expects no message at all, so the previous refusal must not remain.
        game->showToast("");
        drag(cellCentre(c.cell), onCharacter);
        if (c.answered) result("equipOn", c.result, c.ok);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(bag().bagDialog, 0) << "no discard asked";
    }
}

TEST_F(BagCommands, RepairResultMessageOnlyAfterARepairRequest) {
    // No repair was asked for, so the message of this result is not shown.
    result("repair", {{"message", "Reparado."}});
    EXPECT_NE(toast(), "Reparado.");
    act("repair");
    game->bagTapItem(5002, 2102);
    // The tap in repair mode marks a result as awaited. The next one shows its message and clears
    // the mark, so a further result would be silent again.
    EXPECT_EQ(bag().resultPending, 1);
    result("repair", {{"message", "Reparado."}});
    EXPECT_EQ(toast(), "Reparado.");
    EXPECT_EQ(bag().resultPending, 0);
}

// ---- the calls that reach the service ----

class BagCommandCalls : public BagCallsTest {
protected:
    void act(const std::string& a, const std::string& id = "") { game->bagItemAction(a, id); }
    void result(const std::string& method, const json& r) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", true}, {"result", r}}});
    }
    // The equipment documents asked for so far: every call sent before a
    // marker call has reached the service once the marker has.
    int equipmentRequests() {
        // Calls may still be on their way when the test gets here; waiting for the marker makes
        // the count below complete.
        rpcsUpToMarker(*game, service);
        // With exceptions switched off, bad text gives a discarded value, which is not an object,
        // so the count stays 0 and nothing is thrown.
        const json stats = json::parse(service.stats(), nullptr, false);
        int n = 0;
        if (stats.is_object() && stats["requests"].is_array())
            for (const json& r : stats["requests"]) n += r == "POST /api/bootstrap/equipment" ? 1 : 0;
        return n;
    }
};

// A bag command's result brings the reloads forward: the inventory's, and
// the equipment document's, which the character window asks for on its next
// frame; a move inside the bag leaves the equipment alone.
TEST_F(BagCommandCalls, ResultsOfItemCallsAskForTheDocumentsAgain) {
    // Answers the equipment request many times over, enough for every game this test creates.
    service.script(R"([{"path": "/api/bootstrap/equipment", "times": 100,
                        "json": {"ok": true, "equipment": {"slots": []}}}])");
    struct Case {
        const char* method;
        int equipmentRequests;  // after the result
    };
    const Case cases[] = {{"useItem", 1}, {"equipOn", 1}, {"moveItem", 0}, {"bankMove", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A new game each time, its character window open, an inventory
        // reload scheduled far ahead.
        game.reset();
        makeGame(serverUrl());
        game->setScreenState(kScreenMap);
        game->openCharacter();
        // Lets the newly opened character window make its own first request, so that it falls in
        // the count taken before the result and not in the difference.
        stepUndrawn();
        // With the reload 49 s away, a move to the present is plain to see.
        game->scheduleInventoryReload(49.0);
        const int before = equipmentRequests();
        // Read after the count and just before the result, so it is the game time at which the
        // result is handled and the reload time can be compared exactly.
        const double now = game->gameTime;
        result(c.method, json::object());
        EXPECT_DOUBLE_EQ(bag().inventoryReloadAt, now);
        stepUndrawn();
        // Only the difference counts, since the service keeps the requests of the earlier rows
        // too.
        EXPECT_EQ(equipmentRequests() - before, c.equipmentRequests);
    }
    // A result of another feature leaves the bag alone.
    const double now = game->gameTime;
    game->scheduleInventoryReload(49.0);
    result("getLimitShopConfig", json::object());
    // The reload keeps its time of 49 s ahead, as this method is not a bag command.
    EXPECT_DOUBLE_EQ(bag().inventoryReloadAt, now + 49.0);
}

TEST_F(BagCommandCalls, DiscardIsSentTwiceWithoutAPasswordRequest) {
    act("discard");
    game->bagTapItem(5002, 2102);
    act("m-ok");
    result("dropItem", json::object());  // stage 1: once more
    result("dropItem", json::object());  // stage 2: done
    result("dropItem", json::object());  // nothing in flight
    // Three results came in but only two calls went out: the first result caused the repeat, the
    // second ended the discard, and the third found nothing to continue.
    const std::vector<json> drops = calls("dropItem");
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0], json::array({nullptr, 5002}));
    EXPECT_EQ(drops[1], json::array({nullptr, 5002}));
    EXPECT_EQ(bag().dropStage, 0);
    // The finished discard has also left the tool mode.
    EXPECT_EQ(bag().bagToolMode, 0);
}

TEST_F(BagCommandCalls, ToolTapsSendTheirCalls) {
    // Makes silver purchases use coin, which is the currency expected in the repair calls below.
    game->world->layout.bagSilverPaper = false;
    act("bind");
    game->bagTapItem(5003, 2104);  // already bound: nothing
    game->bagTapItem(5001, 2101);
    act("repair");
    game->bagTapItem(5002, 2102);
    // With Ctrl held, "repair" repairs everything at once and waits for no tap. The modifier state
    // is global to SDL, so it is reset right after, or later tests would run with Ctrl down.
    SDL_SetModState(KMOD_LCTRL);
    act("repair");
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(bag().bagToolMode, 0);
    // A single call: the tap on the bound item sent nothing and left the bind mode on for the next
    // tap.
    EXPECT_EQ(calls("bindBagSlot"), (std::vector<json>{json::array({nullptr, 5001})}));
    const json coin = {{"bagCurrency", {{"silver", "coin"}}}};
    EXPECT_EQ(calls("repair"), (std::vector<json>{json::array({nullptr, 5002, coin})}));
    EXPECT_EQ(calls("repairAll"), (std::vector<json>{json::array({nullptr, coin})}));
}

TEST_F(BagCommandCalls, DialogConfirmationsSendTheirCalls) {
    Rml::ElementDocument* doc = nullptr;
    openBag();
    doc = bag().bagDocument;
    ASSERT_NE(doc, nullptr);
    // Split 5 of the 12 potions onto the empty slot 2103.
    act("split");
    game->bagTapItem(5001, 2101);
    game->bagTapItem(0, 2103);
    // Typed into the dialog's field in the document, which is where the confirmation takes the
    // quantity from. The call then names the two slots and the amount: 2101, 2103, 5.
    setValueById(doc, "m-qin", "5");
    act("m-ok");
    // The lock: a password, then "lock" once it is open.
    act("lock");
    EXPECT_EQ(bag().bagDialog, 4);
    setValueById(doc, "m-pass", "123456");
    act("m-ok");
    // The password must not stay in the field once it has been sent.
    EXPECT_EQ(getValueById(doc, "m-pass"), "");
    result("unlockMoney", {{"success", true}});
    // The bag is now unlocked, so the same command locks it at once, without a password dialog.
    act("lock");
    // A pet place bought with gold paper and silver coin.
    game->world->layout.bagSilverPaper = false;
    act("pet-buy");
    act("m-ok");
    EXPECT_EQ(calls("moveItemNum"), (std::vector<json>{json::array({nullptr, 2101, 2103, 5})}));
    EXPECT_EQ(calls("unlockMoney"), (std::vector<json>{json::array({nullptr, "123456"})}));
    EXPECT_EQ(calls("lockMoney").size(), 1u);
    EXPECT_EQ(calls("petOpenSlot"),
              (std::vector<json>{json::array({nullptr, {{"bagCurrency", {{"silver", "coin"}, {"gold", "paper"}}}}})}));
    EXPECT_FALSE(bag().moneyUnlocked);
}

TEST_F(BagCommandCalls, SortSendsArrangeOnce) {
    act("sort");
    // Falls within the cooldown started by the first sort, as no game time has passed, so it sends
    // nothing.
    act("sort");
    EXPECT_EQ(calls("arrangeBag"), (std::vector<json>{json::array({nullptr})}));
}

}  // namespace
}  // namespace qz::test::bag_commands
