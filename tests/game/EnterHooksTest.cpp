// The test hooks read right after entering the map, the timed ones fired by
// the frame, and the window state a new character starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/GameFixture.h"
#include "hud/HudState.h"
#include "util/TestHooks.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "quests/QuestsState.h"
#include "panels/pets/PetsState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Each name here is removed from the environment before every test of this file. A hook left set
// in the developer's shell would otherwise open windows in cases that never asked for it, and
// NoHooksOpenNothing would fail. A hook added to a case below belongs in this list too.
constexpr const char* kHookNames[] = {
    "QZ_DUMP_INV",  "QZ_DUMP_EQ",  "QZ_CHAR_SEL",  "QZ_CHAR_DO",   "QZ_FAKE_DRESS", "QZ_FAKE_MOUNT",
    "QZ_PET_OPEN",  "QZ_PET_DO",   "QZ_NPCSHOP_OPEN", "QZ_MARKET_OPEN", "QZ_MARKET_DO", "QZ_CHAR_OPEN",
    "QZ_CHAR_ACT",  "QZ_STAR_SEL", "QZ_BAG_OPEN",  "QZ_BAG_TEST",  "QZ_CHAT_OPEN",  "QZ_CHAT_FILL",
    "QZ_CHAT_SIZE", "QZ_CFG_OPEN", "QZ_CFG_TAB",   "QZ_HUD_TEST",  "QZ_HUD_EDIT"};

// Shared by the table of one-shot hooks and by the longer tests further down. A test sets its
// variables first, then calls makeGame() and enter(), and only then looks at the state.
class EnterHooksTest : public GameTest {
protected:
    // The variables go before the reload, and both come before the base SetUp, so nothing the
    // fixture prepares can still see an inherited hook.
    void SetUp() override {
        for (const char* name : kHookNames) unsetenv(name);
        qz::reloadTestHooksForTest();
        GameTest::SetUp();
    }
    // A character of level 90, past the level gates of the character window's tabs.
    void enter() { game->handleEvent({"qz:entered", json{{"character", {{"level", 90}}}}}); }
    // The bag open on tab 3 (through its tab button), a stack of 3 in its first cell.
    void openBagOnTab3() {
        // Instance 5 is the stack itself and 2248 the slot of the first cell. Later taps must pass
        // the same pair to hit this stack.
        game->handleEvent({"qz:inventory", json{{"inventory", {{"items", {{{"instanceId", 5}, {"slotId", 2248}, {"stackNum", 3}}}}}}}});
        game->openBag();
        // Tab 3 rather than the default, so that a later bagTab of 0 proves a reset.
        game->bagItemAction("tab", "3");
    }
    // The pointer moves onto the first cell and presses there (left button).
    void pointAtFirstCell() {
        // The move (first argument 1) comes before the press (0). After both, the hovered and the
        // pressed item should each be the stack, 5, which the caller asserts before relying on it.
        const SDL_FPoint p = firstBagCellPoint();
        game->mouseButtonPressed(1, 1, false);
        game->bagPointer(1, p.x, p.y);
        game->bagPointer(0, p.x, p.y);
    }
    // Zero stands for nothing selected, pressed, open or in flight in these fields. The checks are
    // EXPECTs, so one run reports every field that outlived the entering and not just the first.
    void expectBagReset() {
        EXPECT_EQ(game->inventoryState->bagTipItem, 0);
        EXPECT_EQ(game->inventoryState->bagMenuItem, 0);
        EXPECT_EQ(game->inventoryState->bagDialog, 0);
        EXPECT_EQ(game->inventoryState->bagDialogItem, 0);
        EXPECT_EQ(game->inventoryState->bagPressItem, 0);
        EXPECT_EQ(game->inventoryState->bagTab, 0);
        EXPECT_EQ(game->inventoryState->bagToolMode, 0);
        EXPECT_EQ(game->inventoryState->dropStage, 0);
        EXPECT_EQ(game->inventoryState->dropItemId, 0);
        EXPECT_FALSE(game->inventoryState->moneyUnlocked);
    }
    // Runs whole frames until the game clock reaches the time.
    void runUntil(double time) {
        while (game->gameTime < time) game->update(std::min(0.25, time - game->gameTime + 1e-9));
    }
};

// One row of the table: the variables to set before the game is built, and the check to run
// straight after entering. The check gets a const Game, so it can read the state but not push it
// on. The name ends up as the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
struct HookCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    std::function<void(const Game&)> check;
};

// GoogleTest finds this by argument lookup when it prints the parameter. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

// The item the editor shows: the built-in layout's items are all neutral.
const HudLayoutItem& editedItem(const Game& g, int index) {
    // Static because the function returns a reference, which must outlive the call. A negative
    // hudEditIndex means the editor is still on the built-in layout and has no copy in
    // hudEditLayouts to read from.
    static const HudLayoutItem neutral{};
    if (g.hud->hudEditIndex < 0) return neutral;
    return g.hud->hudEditLayouts.at(static_cast<std::size_t>(g.hud->hudEditIndex)).items[static_cast<std::size_t>(index)];
}

// No update() is called between entering and the check, so what these rows expect has to be done
// by the entered event itself. Rows that set a dependent hook without its opener check that it is
// ignored.
const HookCase kHookCases[] = {
    {"CharSelSelectsTheItemWithThreeStrengthPending", {{"QZ_CHAR_SEL", "4711"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterState->charOpen);
         // The value is read as an item id; the three pending points come with the hook and not
         // from the value.
         EXPECT_EQ(g.characterState->selectedItemId, 4711);
         EXPECT_EQ(g.characterState->pendingPoints, (std::array<int, 5>{3, 0, 0, 0, 0}));
     }},
    {"CharSelNotANumberSelectsNothing", {{"QZ_CHAR_SEL", "abc"}},
     [](const Game& g) {
         // The hook being set is enough to open the window. The value only picks the item, so
         // "abc" leaves the selection at 0.
         EXPECT_TRUE(g.characterState->charOpen);
         EXPECT_EQ(g.characterState->selectedItemId, 0);
     }},
    {"CharDoIsTheScriptWithStrengthAndIntelligencePending", {{"QZ_CHAR_DO", "equip:12"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterState->charOpen);
         // Slot 0 is strength and slot 3 intelligence: 3 and 2 points wait to be confirmed.
         EXPECT_EQ(g.characterState->pendingPoints, (std::array<int, 5>{3, 0, 0, 2, 0}));
         // The script is stored whole; right after entering none of it has been consumed.
         EXPECT_EQ(g.characterState->charScript, "equip:12");
     }},
    {"CharOpenDetailRunsTheDetailAction", {{"QZ_CHAR_OPEN", "detail"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterState->charOpen);
         EXPECT_TRUE(g.characterState->detailOpen);
         // The detail view is a flag of its own, so the tab stays on the first one.
         EXPECT_EQ(g.characterState->charTab, 0);
     }},
    {"CharOpenAc", {{"QZ_CHAR_OPEN", "ac"}}, [](const Game& g) { EXPECT_EQ(g.characterState->charTab, 1); }},
    {"CharOpenStar", {{"QZ_CHAR_OPEN", "star"}}, [](const Game& g) { EXPECT_EQ(g.characterState->charTab, 2); }},
    {"CharOpenAtri", {{"QZ_CHAR_OPEN", "atri"}}, [](const Game& g) { EXPECT_EQ(g.characterState->charTab, 3); }},
    {"CharOpenMountWaitsForTheServiceCheck", {{"QZ_CHAR_OPEN", "mount"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterState->charOpen);
         // Unlike "ac", "star" and "atri", which land on tabs 1, 2 and 3 at once, "mount" is still
         // on tab 0 when entering is done.
         EXPECT_EQ(g.characterState->charTab, 0);
     }},
    {"CharOpenWithActAndHighStar", {{"QZ_CHAR_OPEN", "1"}, {"QZ_CHAR_ACT", "wear"}, {"QZ_STAR_SEL", "40"}},
     [](const Game& g) {
         EXPECT_TRUE(g.characterState->charOpen);
         EXPECT_FALSE(g.characterState->detailOpen);
         EXPECT_EQ(g.characterState->charTab, 0);
         // QZ_CHAR_ACT shares charScript with QZ_CHAR_DO and is stored with a prefix: "wear"
         // becomes "act:wear".
         EXPECT_EQ(g.characterState->charScript, "act:wear");
         // 40 is cut to the top of the range. With the next row, where -4 becomes 1, the accepted
         // range is 1 to 12.
         EXPECT_EQ(g.characterState->starSel, 12);
     }},
    {"StarSelBelowOneIsOne", {{"QZ_CHAR_OPEN", "1"}, {"QZ_STAR_SEL", "-4"}},
     [](const Game& g) { EXPECT_EQ(g.characterState->starSel, 1); }},
    {"ActAndStarNeedTheCharacterHook", {{"QZ_CHAR_ACT", "wear"}, {"QZ_STAR_SEL", "5"}},
     [](const Game& g) {
         EXPECT_FALSE(g.characterState->charOpen);
         EXPECT_EQ(g.characterState->charScript, "");
         // 0 and not the lower limit 1: the value was never applied, which a clamped one could not
         // show.
         EXPECT_EQ(g.characterState->starSel, 0);
     }},
    {"NpcShopWithTitle", {{"QZ_NPCSHOP_OPEN", "12:Armas e Escudos"}},
     [](const Game& g) {
         EXPECT_TRUE(g.marketState->npcShopMode);
         // The text is split at the colon: 12 is the shop's id and the rest, spaces included, its
         // title.
         EXPECT_EQ(g.marketState->npcShopId, 12);
         EXPECT_EQ(g.marketState->npcShop.npcShopTitle, "Armas e Escudos");
         EXPECT_TRUE(g.inventoryState->bagOpen);  // the shop sells from the bag
         EXPECT_TRUE(g.questsState->npcClickAnswered);
     }},
    {"NpcShopDefaultTitle", {{"QZ_NPCSHOP_OPEN", "7"}},
     [](const Game& g) {
         EXPECT_EQ(g.marketState->npcShopId, 7);
         // Without a colon the whole value is the id and the title falls back to a fixed one.
         EXPECT_EQ(g.marketState->npcShop.npcShopTitle, "Loja de teste");
     }},
    {"NpcShopWithoutAnIdStaysClosed", {{"QZ_NPCSHOP_OPEN", "loja:Armas"}},
     [](const Game& g) {
         // "loja" before the colon gives no id. The title alone opens nothing, and the bag that
         // goes with a shop stays shut as well.
         EXPECT_FALSE(g.marketState->npcShopMode);
         EXPECT_FALSE(g.inventoryState->bagOpen);
     }},
    {"MarketOpenWithoutScript", {{"QZ_MARKET_OPEN", "1"}},
     [](const Game& g) {
         EXPECT_TRUE(g.marketState->marketOpen);
         EXPECT_EQ(g.marketState->marketScript, "");
         // A negative due time means nothing is scheduled. With a script it would be the entering
         // time plus 2 s, as the timed test below shows.
         EXPECT_LT(g.marketState->marketScriptPace.dueAt(), 0.0);
     }},
    {"MarketScriptNeedsTheMarketHook", {{"QZ_MARKET_DO", "buy:3"}},
     [](const Game& g) {
         EXPECT_FALSE(g.marketState->marketOpen);
         EXPECT_EQ(g.marketState->marketScript, "");
         EXPECT_LT(g.marketState->marketScriptPace.dueAt(), 0.0);
     }},
    {"BagOpenSelectsTheItem", {{"QZ_BAG_OPEN", "55"}},
     [](const Game& g) {
         EXPECT_TRUE(g.inventoryState->bagOpen);
         // Without QZ_BAG_TEST the item only gets its tip; the rows below turn the same item into
         // a menu or a prompt.
         EXPECT_EQ(g.inventoryState->bagTipItem, 55);
         EXPECT_EQ(g.inventoryState->bagDialog, 0);
         EXPECT_EQ(g.inventoryState->bagMenuItem, 0);
     }},
    {"BagMenu", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "menu"}},
     [](const Game& g) {
         // The menu takes the place of the tip: 55 moves from bagTipItem to bagMenuItem and the
         // tip is cleared.
         EXPECT_EQ(g.inventoryState->bagTipItem, 0);
         EXPECT_EQ(g.inventoryState->bagMenuItem, 55);
         EXPECT_EQ(g.inventoryState->bagDialog, 0);
     }},
    {"BagPassPrompt", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "pass"}},
     [](const Game& g) {
         EXPECT_EQ(g.inventoryState->bagDialog, 3);
         // The prompt keeps the item it was opened for, so a confirmation knows what it acts on.
         EXPECT_EQ(g.inventoryState->bagDialogItem, 55);
     }},
    {"BagPetBuyPrompt", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "petbuy"}},
     [](const Game& g) {
         EXPECT_EQ(g.inventoryState->bagDialog, 5);
     }},
    {"BagAmountPrompt", {{"QZ_BAG_OPEN", "55"}, {"QZ_BAG_TEST", "split"}},
     [](const Game& g) {
         EXPECT_EQ(g.inventoryState->bagTipItem, 0);
         EXPECT_EQ(g.inventoryState->bagDialog, 2);
         EXPECT_EQ(g.inventoryState->bagDialogItem, 55);
         // The row sends no inventory, so the amounts cannot come from a real stack: the hook
         // supplies a maximum of 1998 and a starting quantity of half that, 999.
         EXPECT_EQ(g.inventoryState->bagDialogQty, 999);
         EXPECT_EQ(g.inventoryState->bagDialogMax, 1998);
     }},
    {"BagTestNeedsTheBagHook", {{"QZ_BAG_TEST", "menu"}},
     [](const Game& g) {
         EXPECT_FALSE(g.inventoryState->bagOpen);
         EXPECT_EQ(g.inventoryState->bagMenuItem, 0);
     }},
    {"ConfigOpen", {{"QZ_CFG_OPEN", "1"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->settings.open);
         EXPECT_TRUE(g.hud->settings.editorViewDirty);
         // Tab 0 when no tab is asked for. The next two rows give the limits: 9 becomes 5 and -2
         // becomes 0.
         EXPECT_EQ(g.hud->settings.tab, 0);
     }},
    {"ConfigTabAboveFive", {{"QZ_CFG_OPEN", "1"}, {"QZ_CFG_TAB", "9"}}, [](const Game& g) { EXPECT_EQ(g.hud->settings.tab, 5); }},
    {"ConfigTabBelowZero", {{"QZ_CFG_OPEN", "1"}, {"QZ_CFG_TAB", "-2"}}, [](const Game& g) { EXPECT_EQ(g.hud->settings.tab, 0); }},
    {"ConfigTabNeedsTheOpenHook", {{"QZ_CFG_TAB", "3"}},
     [](const Game& g) {
         EXPECT_FALSE(g.hud->settings.open);
         EXPECT_EQ(g.hud->settings.tab, 0);
     }},
    {"HudTestComesAfterTheChatSize", {{"QZ_CHAT_SIZE", "0"}, {"QZ_HUD_TEST", "1"}},
     [](const Game& g) {
         // QZ_CHAT_SIZE asks for 0, yet the size ends as 2, so the HUD test writes it last.
         // Swapping the two hooks would break this line.
         EXPECT_EQ(g.hud->chat.chatSize, 2);
         EXPECT_EQ(g.hud->hudLayoutKind, 3);
         EXPECT_TRUE(g.hud->hudTest);
     }},
    {"ChatSizeIsClamped", {{"QZ_CHAT_SIZE", "99999999999"}}, [](const Game& g) { EXPECT_EQ(g.hud->chat.chatSize, 4); }},
    {"HudEditSel", {{"QZ_HUD_EDIT", "sel"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->hudEditorOpen);
         EXPECT_FALSE(g.hud->hudEditBattleSet);
         // The selection is an item index of the normal set; -1, as in the rows below, means
         // nothing is selected.
         EXPECT_EQ(g.hud->hudEditSelected, 9);
     }},
    {"HudEditSide", {{"QZ_HUD_EDIT", "side"}},
     [](const Game& g) {
         EXPECT_EQ(g.hud->hudEditSelected, 5);
         EXPECT_FALSE(editedItem(g, 5).horiz);
     }},
    {"HudEditSideRotated", {{"QZ_HUD_EDIT", "sidehz"}},
     [](const Game& g) {
         EXPECT_EQ(g.hud->hudEditSelected, 5);
         // The hook ran "rotate": the bar lies down, or, where lying down it
         // would cover another block in this small window, the refusal says so.
         EXPECT_TRUE(editedItem(g, 5).horiz || g.hud->toastText == "Este item não pode sobrepor outro.");
         // Until that change hudEditIndex is negative and editedItem() would return the neutral
         // item.
         EXPECT_EQ(g.hud->hudEditLayouts.size(), 1u);  // the first change made a layout of its own
         EXPECT_TRUE(g.hud->hudLayouts.empty());  // only the editor's copy changes
     }},
    {"HudEditMirror", {{"QZ_HUD_EDIT", "mirror"}},
     [](const Game& g) {
         EXPECT_EQ(g.hud->hudEditSelected, -1);
         // Every block the editor offers; the buffs and the pinned systems are not offered.
         for (int i = 0; i <= 9; ++i) EXPECT_TRUE(editedItem(g, i).mirror) << i;
         for (int i : {10, 11}) EXPECT_FALSE(editedItem(g, i).mirror) << i;
     }},
    {"HudEditBattleTab", {{"QZ_HUD_EDIT", "battle"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->hudEditBattleSet);
         EXPECT_EQ(g.hud->hudEditSelected, -1);
     }},
    {"HudEditBattleSelection", {{"QZ_HUD_EDIT", "battlesel"}},
     [](const Game& g) {
         EXPECT_TRUE(g.hud->hudEditBattleSet);
         // The battle set has its own numbering: 100 lies outside the 0 to 11 that the mirror row
         // uses as item indices, so it must not be passed to editedItem().
         EXPECT_EQ(g.hud->hudEditSelected, 100);
     }},
    {"HudEditUnknownValueOnlyOpens", {{"QZ_HUD_EDIT", "xyz"}},
     [](const Game& g) {
         // The hook being set opens the editor; a value it does not know adds no selection and no
         // tab change.
         EXPECT_TRUE(g.hud->hudEditorOpen);
         EXPECT_EQ(g.hud->hudEditSelected, -1);
         EXPECT_FALSE(g.hud->hudEditBattleSet);
     }},
    {"NoHooksOpenNothing", {},
     [](const Game& g) {
         // The baseline for the whole table: if a window were open without any hook, the rows
         // above would prove nothing.
         EXPECT_FALSE(g.characterState->charOpen);
         EXPECT_FALSE(g.inventoryState->bagOpen);
         EXPECT_FALSE(g.marketState->marketOpen);
         EXPECT_FALSE(g.marketState->npcShopMode);
         EXPECT_FALSE(g.hud->settings.open);
         EXPECT_FALSE(g.hud->hudEditorOpen);
         // Negative times again mean not scheduled, here for the pet window and its script.
         EXPECT_LT(g.petsState->petOpenAt, 0.0);
         EXPECT_LT(g.petsState->petScriptAt, 0.0);
         EXPECT_TRUE(g.hud->chat.chatOpen);  // desktop
     }},
};

// The parameter is mixed in here and not in EnterHooksTest, so that the plain TEST_F tests below
// can use the same fixture without one.
class EnterHookCases : public EnterHooksTest, public ::testing::WithParamInterface<HookCase> {};

// The variables are set before makeGame(), so they are in place for construction as well as for
// entering.
TEST_P(EnterHookCases, EnteringAppliesTheHook) {
    for (const auto& [name, value] : GetParam().env) setEnv(name, value);
    makeGame();
    enter();
    // An ASSERT, because the checks make no sense if entering did not reach the map screen (4).
    ASSERT_EQ(game->screenState, 4);
    GetParam().check(*game);
}

// Uses the row's name instead of an index, so a failing test reads EnteringAppliesTheHook/BagMenu.
INSTANTIATE_TEST_SUITE_P(Hooks, EnterHookCases, ::testing::ValuesIn(kHookCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

// Follows three due times across frames. runUntil() steps at most 0.25 s and trims the last step
// to land a hair past the wanted time, so each check knows which side of a due time it is on.
TEST_F(EnterHooksTest, TimedHooksFireFromTheFrameAtTheirGameTime) {
    setEnv("QZ_PET_OPEN", "1");
    setEnv("QZ_PET_DO", "feed");
    setEnv("QZ_MARKET_OPEN", "1");
    setEnv("QZ_MARKET_DO", "buy:3");
    makeGame();
    // The clock moves to 1 s before entering. Entered at 0, a due time counted from the start of
    // the game would look the same as one counted from the entering.
    runUntil(1.0);
    const double t0 = game->gameTime;
    enter();
    EXPECT_TRUE(game->marketState->marketOpen);
    EXPECT_DOUBLE_EQ(game->marketState->marketScriptPace.dueAt(), t0 + 2.0);
    EXPECT_DOUBLE_EQ(game->petsState->petOpenAt, t0 + 7.0);
    EXPECT_DOUBLE_EQ(game->petsState->petScriptAt, t0 + 10.5);
    EXPECT_FALSE(game->petsState->petShown);

    runUntil(t0 + 1.9);
    // Still 0.1 s before the market script is due, so it must be untouched.
    EXPECT_EQ(game->marketState->marketScript, "buy:3");
    runUntil(t0 + 2.1);
    // Market commands wait for the catalogue, which never arrives here.
    EXPECT_EQ(game->marketState->marketScript, "buy:3");

    runUntil(t0 + 6.9);
    EXPECT_FALSE(game->petsState->petShown);
    // The pet window waits for the HUD refresh, which runs before the frame
    // moves the clock on: it opens in the first frame that starts past 7 s.
    runUntil(t0 + 7.1);
    // With t0 = 1 the window is due at 8.0. This frame starts at about 7.9 and ends at 8.1, so at
    // its start the time had not come. The next one starts at 8.1 and opens the window.
    EXPECT_FALSE(game->petsState->petShown);
    runUntil(t0 + 7.35);
    EXPECT_TRUE(game->petsState->petShown);
    // Firing sets the time back to negative, which is what keeps the hook from firing again.
    EXPECT_LT(game->petsState->petOpenAt, 0.0);
    EXPECT_EQ(game->petsState->petScript, "feed");

    // The script's steps run in the pet window's view once it has pets,
    // which never come here: the script waits.
    runUntil(t0 + 10.6);
    EXPECT_EQ(game->petsState->petScript, "feed");

    // Fired hooks do not come back.
    game->petsState->petShown = false;
    // The window is closed by hand and the clock runs far past both pet times. A due time still
    // standing would open it again.
    runUntil(t0 + 20.0);
    EXPECT_FALSE(game->petsState->petShown);
}

// Enters twice with the same game. Every value is first moved away from what entering writes,
// since a field already at its default would pass whether or not it is reset.
TEST_F(EnterHooksTest, NothingOfThePreviousCharactersWindowsSurvivesEntering) {
    makeGame();
    enter();
    game->characterState->selectedItemId = 9;
    game->characterState->pendingPoints = {3, 0, 0, 2, 0};
    game->characterState->charTab = 4;
    game->characterState->charScript = "act:x";
    game->characterState->starSel = 7;
    // The bag's state reached through its own handlers, on tab 3 with a stack
    // of 3 in its first cell: a discard in flight, the money lock open, and
    // the pointer on the stack.
    openBagOnTab3();
    // Discard mode, then a tap on the stack, then the confirmation. No answer to the discard is
    // delivered, so it stays at stage 1 with item 5.
    game->bagItemAction("discard", "");
    game->bagTapItem(5, 2248);
    game->bagItemAction("m-ok", "");
    // Plays the server's positive answer to the unlock request, which is what opens the money
    // lock.
    game->bagRpcResult("unlockMoney", true, json{{"ok", true}});
    pointAtFirstCell();
    // ASSERTs, so that a change in the bag's handlers stops the test here instead of leaving the
    // reset checks below to pass on state that was never set.
    ASSERT_EQ(game->inventoryState->dropItemId, 5);
    ASSERT_EQ(game->inventoryState->dropStage, 1);
    ASSERT_TRUE(game->inventoryState->moneyUnlocked);
    ASSERT_EQ(game->inventoryState->bagTipItem, 5);
    ASSERT_EQ(game->inventoryState->bagPressItem, 5);
    game->marketState->marketScript = "buy:1";
    // A time to come, so that the negative value expected after entering is a visible change.
    game->marketState->marketScriptPace.dueAt(game->gameTime + 100.0);

    enter();
    EXPECT_EQ(game->characterState->selectedItemId, 0);
    EXPECT_EQ(game->characterState->pendingPoints, (std::array<int, 5>{}));
    EXPECT_EQ(game->characterState->charTab, 0);
    EXPECT_EQ(game->characterState->charScript, "");
    EXPECT_EQ(game->characterState->starSel, 0);
    expectBagReset();
    EXPECT_EQ(game->marketState->marketScript, "");
    EXPECT_LT(game->marketState->marketScriptPace.dueAt(), 0.0);

    // A split of the stack waiting for its quantity, with the split tool on again.
    openBagOnTab3();
    // The tool is switched on, the stack is tapped as the source, and then an empty cell (instance
    // 0, slot 2249) as the target, which opens the quantity prompt (2) for item 5. The second
    // "split" turns the tool on again while the prompt is open, so both have to be cleared by one
    // entering.
    game->bagItemAction("split", "");
    game->bagTapItem(5, 2248);
    game->bagTapItem(0, 2249);
    game->bagItemAction("split", "");
    ASSERT_EQ(game->inventoryState->bagDialog, 2);
    ASSERT_EQ(game->inventoryState->bagDialogItem, 5);
    ASSERT_EQ(game->inventoryState->bagToolMode, 2);
    enter();
    expectBagReset();
}

TEST_F(EnterHooksTest, FakeMountTakesTheCodeAndTheFacingAfterTheColon) {
    setEnv("QZ_FAKE_MOUNT", "3030:13");
    setEnv("QZ_FAKE_DRESS", "4040");
    makeGame();
    enter();
    EXPECT_EQ(game->player.mountResCode, "3030");
    // 13 comes out as 5, one full turn of 8 less: the facing wraps round instead of being cut to
    // the highest value.
    EXPECT_EQ(game->player.facing, 5);
    EXPECT_EQ(game->player.dressResCode, "4040");
}

}  // namespace
}  // namespace qz::test
