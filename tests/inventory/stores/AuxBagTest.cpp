// The auxiliary bag: the reply handling, the change pacing, the support
// rules, where a stored item goes, and the screen's markup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "hud/HudState.h"
#include "inventory/AuxBag.h"
#include "inventory/InventoryState.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// These rules are plain functions over JSON, so no game is built. The readers take numbers,
// numeric text and booleans alike, and the cases pin which key is used when several are present.
TEST(AuxBagRules, TabsPricesAndReaders) {
    struct Tab {
        int kind, type, tab;
    };
    // Kind 14 goes to tab 3 although type 503 alone gives tab 2 under kind 6. Within kind 6 the
    // type decides: 503 and 552 give 2, 600 and 605 give 1, 611 gives 4. What matches nothing,
    // here 700 and the pair 0, 0, lands in tab 5.
    for (const Tab& t : {Tab{14, 503, 3}, Tab{6, 503, 2}, Tab{6, 552, 2}, Tab{6, 600, 1}, Tab{6, 605, 1},
                         Tab{6, 611, 4}, Tab{6, 700, 5}, Tab{0, 0, 5}})
        EXPECT_EQ(auxFilterTab(t.kind, t.type), t.tab) << t.kind << " " << t.type;
    // The price stops rising at 500, so counts 4 and 5 cost the same. The markup test below relies
    // on index 2: with two supports open the unlock button carries 100.
    const std::vector<int> prices = {10, 50, 100, 200, 500, 500};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(supportUnlockPrice(n), prices[static_cast<std::size_t>(n)]) << n;
    // With both spellings present the size comes from "proplNum", here as text, and not from the
    // 20 in "propNum".
    EXPECT_EQ(expansionBagSize({{"propNum", 20}, {"proplNum", "50"}}), 50);
    // A zero "stackNum" does not settle the count; the reader goes on to "num" and parses its
    // text. With no key at all the count is 1, never 0.
    EXPECT_EQ(auxItemCount({{"stackNum", 0}, {"num", "4"}}), 4);
    EXPECT_EQ(auxItemCount(json::object()), 1);
    // A zero "itemType" is passed over in the same way, so "type" gives 517.
    EXPECT_EQ(auxItemType({{"itemType", 0}, {"type", 517}}), 517);
    EXPECT_EQ(auxItemColour({{"colorCode", true}}), 1);
    EXPECT_DOUBLE_EQ(auxNumber({{"a", "12"}, {"b", false}, {"c", json::array()}}, "a"), 12.0);
    // A value that cannot be read as a number, such as an array, gives 0 instead of throwing.
    EXPECT_DOUBLE_EQ(auxNumber({{"c", json::array()}}, "c"), 0.0);
    // One document carries two bags: its own keys are the ordinary side and the object under "mx"
    // is the other. The same key therefore reads 20 or 5 depending on the flag.
    const json doc = {{"tempSlotNum", 20}, {"mx", {{"tempSlotNum", 5}}}};
    EXPECT_EQ(auxNumber(tempBagSide(doc, false), "tempSlotNum"), 20);
    EXPECT_EQ(auxNumber(tempBagSide(doc, true), "tempSlotNum"), 5);
    EXPECT_TRUE(isTempBagChange("oneKeyOpenAllMXTemp"));
    EXPECT_FALSE(isTempBagChange("getTBag"));
}

class AuxBagTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    AuxBagState& aux() { return game->inventoryState->aux; }
    void inventory(const json& items) { game->handleEvent({"qz:inventory", {{"inventory", {{"items", items}}}}}); }
    // Delivers the document as a successful "getTBag" result. Even the failure cases below arrive
    // with ok true, so it is the shape of the result that decides whether it is taken.
    void reply(const json& doc) {
        game->handleEvent({"qz:rpcResult", {{"method", "getTBag"}, {"ok", true}, {"result", doc}}});
    }
    // A document with two supports open and the given one at support 1. An empty object there
    // stands for a free support.
    json supportDoc(const json& support) {
        return {{"tempbagNum", 2}, {"tempSlotNum", 50}, {"tempBag", {{"1", support}}}};
    }
};

TEST_F(AuxBagTest, RepliesAreUnwrappedAndOthersIgnored) {
    reply({{"_result", {{{"tempSlotNum", 20}, {"tempBag", json::object()}}}}});
    EXPECT_TRUE(aux().auxLoaded);
    EXPECT_EQ(aux().tempBagDoc.value("tempSlotNum", 0), 20);
    // Neither a bare text nor an object without the bag's keys may wipe what is loaded, so the 20
    // from the first reply must survive both.
    reply("erro");
    reply({{"ok", false}});
    EXPECT_EQ(aux().tempBagDoc.value("tempSlotNum", 0), 20) << "a reply without the keys leaves the document";
}

TEST_F(AuxBagTest, ChangesWaitForTheirResultOrSixSeconds) {
    game->sendTempBagRpc("tempBagSort", json::array({nullptr}));
    const double blocked = aux().tempRpcBlockedUntil;
    EXPECT_DOUBLE_EQ(blocked, game->gameTime + 6.0);
    // Time has to pass before the second send: had it been accepted, it would have set a later
    // block time, so an unchanged value proves it was dropped.
    frame(1.0);
    game->sendTempBagRpc("tempBagSort", json::array({nullptr}));
    EXPECT_DOUBLE_EQ(aux().tempRpcBlockedUntil, blocked) << "dropped while blocked";
    // The result of the change lifts the block at once, even when it failed. The failure also
    // brings the toast and sets the next poll one second ahead.
    game->handleEvent({"qz:rpcResult", {{"method", "tempBagSort"}, {"ok", false}, {"result", nullptr}}});
    EXPECT_DOUBLE_EQ(aux().tempRpcBlockedUntil, 0.0);
    EXPECT_EQ(game->hud->toastText, "Não foi possível completar a ação na bolsa auxiliar.");
    EXPECT_DOUBLE_EQ(aux().tempBagPollAt, game->gameTime + 1.0);
}

TEST_F(AuxBagTest, SupportReplacementRules) {
    // Bag 11 has 20 spaces and bag 12 has 50. Against a support of 50 they are the smaller and the
    // equal bag.
    inventory({{{"instanceId", 11}, {"itemType", 517}, {"propNum", 20}},
               {{"instanceId", 12}, {"itemType", 517}, {"propNum", 50}}});
    struct Row {
        const char* what;
        json support;
        std::int64_t bag;
        int dialog;
        const char* toast;
    };
    // Size is compared first: 20 against 50 is refused unless "ot" marks the support as expired.
    // An equal size is refused when "expiresAt" is 0, which means permanent, and allowed when it
    // is a time such as 99. An allowed choice only opens a dialog, and a free support gets a
    // different one from an occupied support.
    const std::vector<Row> rows = {
        {"smaller bag on a live one", {{"tid", 9}, {"slotNum", 50}, {"expiresAt", 5}}, 11, 0,
         "Só pode ser substituída por uma bolsa igual ou maior."},
        {"smaller bag on an expired one", {{"tid", 9}, {"slotNum", 50}, {"ot", 1}}, 11, kBagDialogReplaceSupport, ""},
        {"same size on a permanent one", {{"tid", 9}, {"slotNum", 50}, {"expiresAt", 0}}, 12, 0,
         "Não é possível substituir uma bolsa permanente por outra com o mesmo número de espaços."},
        {"same size on a timed one", {{"tid", 9}, {"slotNum", 50}, {"expiresAt", 99}}, 12, kBagDialogReplaceSupport, ""},
        {"free support", json::object(), 11, kBagDialogPlaceSupport, ""},
    };
    // The game is shared by all rows, so the dialog and the toast of the previous row are cleared
    // before the choice. Otherwise a row expecting 0 or an empty toast would see what the last one
    // left.
    for (const Row& r : rows) {
        reply(supportDoc(r.support));
        game->bagItemAction("m-cancel", "");  // the last row's dialog closes
        game->hud->toastText.clear();
        game->chooseSupport(1, r.bag);
        EXPECT_EQ(game->inventoryState->bagDialog, r.dialog) << r.what;
        EXPECT_EQ(game->hud->toastText, r.toast) << r.what;
    }
    // The last row chose bag 11, and the dialog keeps its instance id for the confirmation.
    EXPECT_EQ(game->inventoryState->bagDialogItem, 11);
}

TEST_F(AuxBagTest, ExpansionBagWaitsForTheDocument) {
    inventory({{{"instanceId", 11}, {"itemType", 517}, {"propNum", 20}}});
    // No document has arrived yet, so the free supports are unknown. The call opens the auxiliary
    // bag and keeps the item's id until a reply can settle it.
    game->useExpansionBag(11);
    EXPECT_TRUE(game->inventoryState->auxOpen);
    EXPECT_EQ(aux().pendingExpansionBag, 11);
    // The reply settles the waiting bag: with no support open it is dropped with a toast, and the
    // id returns to 0 so that a later reply does not take it up again.
    reply({{"tempbagNum", 0}, {"tempSlotNum", 0}, {"tempBag", json::object()}});
    EXPECT_EQ(aux().pendingExpansionBag, 0);
    EXPECT_NE(game->hud->toastText.find("libere um suporte"), std::string::npos) << game->hud->toastText;
    // Support 1 is occupied by tid 5, so the first free one of the two is support 2. The document
    // is loaded by now, so this call opens the dialog without waiting for a reply.
    reply({{"tempbagNum", 2}, {"tempSlotNum", 20}, {"tempBag", {{"1", {{"tid", 5}}}}}});
    game->useExpansionBag(11);
    EXPECT_EQ(aux().chosenSupport, 2);
    EXPECT_EQ(game->inventoryState->bagDialog, kBagDialogPlaceSupport);
}

TEST_F(AuxBagTest, StoringRefusesOrSends) {
    inventory({{{"instanceId", 21}, {"templateId", 700}, {"color", 2}, {"kind", 6}}});
    struct Row {
        const char* what;
        json doc;
        const char* toast;
        bool sent;
    };
    // Two items in two spaces are not over the limit, but there is no room either. Slot 3 has a
    // "t" of 0 yet lies past the capacity of 2, so it must not be taken as a free space.
    json full = {{"tempSlotNum", 2}, {"curNum", 2}, {"tempList", {{"1", {{"t", 1}}}, {"2", {{"t", 2}}}, {"3", {{"t", 0}}}}}};
    // The refusals differ by cause: capacity 0 means no active bag, 3 items in 2 spaces is over
    // the limit, and 2 in 2 is merely full.
    const std::vector<Row> rows = {
        {"no bag", {{"tempSlotNum", 0}, {"tempBag", json::object()}}, "Ative uma bolsa (20/50 espaços) nos suportes antes de guardar.", false},
        {"over the limit", {{"tempSlotNum", 2}, {"curNum", 3}}, "Item excedeu o limite. Retire itens ou coloque outra bolsa nos suportes.", false},
        {"full within the capacity", full, "Bolsa auxiliar cheia — sem espaço livre.", false},
        {"room", {{"tempSlotNum", 20}, {"curNum", 0}}, "", true},
    };
    for (const Row& r : rows) {
        reply(r.doc);
        game->hud->toastText.clear();
        // Lifts the block that an earlier send may have left, so that a block time above 0 after
        // the store can only come from this row.
        game->handleEvent({"qz:rpcResult", {{"method", "addtItemFromBag"}, {"ok", true}, {"result", nullptr}}});
        auxStoreItem(*game, 21);
        EXPECT_EQ(game->hud->toastText, r.toast) << r.what;
        EXPECT_EQ(aux().tempRpcBlockedUntil > 0.0, r.sent) << r.what;
    }
}

TEST_F(AuxBagTest, ScreenMarkupOfSupportsSlotsAndPages) {
    // Slot 1 is the only entry with a count, a colour and a name; the border looked for below
    // belongs to its "c" of 2.
    json list = {{"1", {{"t", 5}, {"n", 3}, {"c", 2}, {"name", "Minério"}}}, {"2", {{"t", 6}}}, {"3", {{"t", 7}}}};
    reply({{"tempbagNum", 2}, {"tempSlotNum", 20}, {"curNum", 3}, {"tempList", list},
           {"tempBag", {{"1", {{"tid", 9}, {"slotNum", 20}, {"ot", 1}}}, {"2", {{"tid", 8}, {"slotNum", 50}, {"daysLeft", 0}}}}}});
    std::string m = auxBagMarkup(*game);
    EXPECT_NE(m.find("msup filled hit ot"), std::string::npos);
    EXPECT_NE(m.find(">venc.<"), std::string::npos);
    EXPECT_EQ(m.find("0d<"), std::string::npos) << "no days line for 0 days";
    // Two supports are open, so the next one offers its unlock at supportUnlockPrice(2), which is
    // 100. Supports after it are drawn as locked without an offer.
    EXPECT_NE(m.find("data-act=\"mb-unlock\" data-id=\"100\""), std::string::npos);
    EXPECT_NE(m.find("msup lockedoff"), std::string::npos);
    EXPECT_NE(m.find("border: 2dp #1f6bff;"), std::string::npos);
    EXPECT_NE(m.find(">1/1<"), std::string::npos);
    // A page has 49 cells. The capacity is 20, so 49 - 20 = 29 cells lie beyond it, and only those
    // carry this class; the free cells 4 to 20 must not be counted.
    std::size_t empties = 0;
    for (std::size_t at = m.find("mslot empty"); at != std::string::npos; at = m.find("mslot empty", at + 1)) ++empties;
    EXPECT_EQ(empties, 29u) << "cells 21 to 49";
    EXPECT_NE(m.find("mpg hit off\" data-act=\"mb-pg\" data-id=\"st:next\""), std::string::npos);

    // A used slot beyond the capacity makes a second page and warns.
    list["60"] = {{"t", 9}};
    // Slot 60 falls on the second page, which starts at slot 50. The 41 items against 40 spaces
    // are what turns the label into a warning.
    reply({{"tempbagNum", 2}, {"tempSlotNum", 40}, {"curNum", 41}, {"tempList", list}});
    game->auxBagAction("mb-pg", "st:next");
    m = auxBagMarkup(*game);
    // The page is counted from 0 in the state and from 1 on the screen, so 1 here is shown as 2/2.
    EXPECT_EQ(aux().tempListPage, 1);
    EXPECT_NE(m.find(">2/2<"), std::string::npos);
    EXPECT_NE(m.find("mlbl warn"), std::string::npos);
    EXPECT_NE(m.find("data-id=\"60\""), std::string::npos);
    game->auxBagAction("mb-pg", "st:next");
    // The markup is built for its effect on the page alone, so the check holds once the screen has
    // been drawn again.
    auxBagMarkup(*game);
    EXPECT_EQ(aux().tempListPage, 1) << "clamped at the last page";
    // An unknown action with the "mb-" prefix still counts as handled, while "close" is reported
    // as not handled and left to the caller.
    EXPECT_TRUE(game->auxBagAction("mb-nada", ""));
    EXPECT_FALSE(game->auxBagAction("close", ""));
}

TEST_F(AuxBagTest, PickingABagForASupport) {
    // With no expansion bag carried there is nothing to choose from, and the player is told so.
    inventory(json::array());
    game->pickExpansionBag(1);
    EXPECT_EQ(game->hud->toastText, "Nenhuma \"Bolsa de Expansão\" na mochila.");
    inventory({{{"instanceId", 11}, {"itemType", 517}, {"propNum", 20}, {"name", "Bolsa P"}},
               {{"instanceId", 12}, {"itemType", 517}, {"propNum", 50}}});
    // Both bags are offered in the order of the inventory, and support 3 is remembered for when
    // one is chosen. No bag document was delivered in this test, so the choice does not wait for
    // one.
    game->pickExpansionBag(3);
    EXPECT_EQ(game->inventoryState->bagDialog, kBagDialogChooseSupportBag);
    EXPECT_EQ(aux().expansionChoices, (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(aux().chosenSupport, 3);
}

}  // namespace
}  // namespace qz::test
