// The bag pointer: hit tests on the window geometry, drags between cells
// and tabs, drops outside the bag, taps, clicks and the cells' item lookup.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/StartState.h"
#include "hud/HudState.h"
#include "inventory/BagGeometry.h"
#include "tests/inventory/bag/BagFixture.h"

namespace qz::test::bag_pointer {
namespace {

using json = nlohmann::json;

// Cells are 50 dp wide at a pitch of 52, from x 19 and y 62, and both edges count: x 69 is still
// cell 0, 70 is gap, 71 starts the next column. With seven columns, (71, 114) is row 1, column 1,
// so 1 * 7 + 1 = 8. Each lookup gives -1 outside its own area, so at most one of the three answers
// in a row is not -1.
TEST(BagGeometry, CellsTabsAndPetPlacesInWindowDp) {
    struct Case {
        float x, y;
        int cell, tab, pet;
    };
    const Case cases[] = {
        {19.0f, 62.0f, 0, -1, -1},      {69.0f, 62.0f, 0, -1, -1},   {70.0f, 62.0f, -1, -1, -1},
        {71.0f, 114.0f, 8, -1, -1},     {18.9f, 70.0f, -1, -1, -1},  {380.0f, 423.0f, 48, -1, -1},
        {382.0f, 300.0f, -1, -1, -1},   {12.0f, 30.0f, -1, 0, -1},   {74.0f, 40.0f, -1, -1, -1},
        {76.0f, 40.0f, -1, 1, -1},      {514.0f, 54.0f, -1, 7, -1},  {20.0f, 466.0f, -1, -1, 0},
        {383.9f, 621.9f, -1, -1, 20},   {384.1f, 470.0f, -1, -1, -1}, {30.0f, 622.1f, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bagGridCellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
        EXPECT_EQ(bagTabIndexAt(c.x, c.y), c.tab) << c.x << "," << c.y;
        EXPECT_EQ(bagPetPlaceAt(c.x, c.y), c.pet) << c.x << "," << c.y;
    }
}

// A cell's index is tab * 49 + cell, and its slot is the first slot id plus that index. Tab 1,
// cell 0 gives 2101 + 49 = 2150; tab 5, cell 24 gives index 269, the last one the default capacity
// of 270 maps. From the limit on, the slot is 0 and there is no item, though the default open
// count is 294. The quest and pet tabs go by list order and also report slot 0.
TEST_F(BagTest, CellItemsFollowTheSlotRules) {
    struct Case {
        const char* label;
        json inventory;
        int tab, cell;
        std::int64_t id;  // -1: no item
        int slot;
        int open;
    };
    const json one = {{"instanceId", 9}, {"slotId", 2150}};
    const json inTab2 = {{"instanceId", 9}, {"slotId", 100 + 98 + 1}};
    const Case cases[] = {
        {"default first slot, tab 1", {{"items", {one}}}, 1, 0, 9, 2150, 294},
        {"default capacity maps below 270", {{"items", json::array()}}, 5, 24, -1, 2101 + 269, 294},
        {"past 270", {{"items", json::array()}}, 5, 25, -1, 0, 294},
        {"capacity 100", {{"items", {inTab2}}, {"slotCapacity", 100}, {"firstSlotId", 100}}, 2, 1, 9, 199, 100},
        {"capacity 100, beyond", {{"items", {inTab2}}, {"slotCapacity", 100}, {"firstSlotId", 100}}, 2, 2, -1, 0, 100},
        {"open count wins", {{"items", {one}}, {"slotCapacity", 270}, {"openSlotCapacity", 49}}, 1, 0, -1, 0, 49},
        {"quest tab by list order", bagTestInventory(), 6, 0, 5101, 0, 120},
        {"pet tab past the list", bagTestInventory(), 7, 2, -1, 0, 120},
        {"empty document", json::object(), 0, 0, -1, 2101, 294},
    };
    for (const Case& c : cases) {
        loadInventory(c.inventory);
        game->bagItemAction("tab", std::to_string(c.tab));
        // No row expects -5, so a lookup that leaves the slot unwritten fails instead of passing
        // on an old value.
        int slot = -5;
        const json* item = game->bagCellItem(c.cell, &slot);
        EXPECT_EQ(item ? item->value("instanceId", std::int64_t{0}) : -1, c.id) << c.label;
        EXPECT_EQ(slot, c.slot) << c.label;
        EXPECT_EQ(game->bagOpenSlotCount(), c.open) << c.label;
    }
}

TEST_F(BagTest, FindBagItemSearchesTheBagFirst) {
    const json* item = game->findBagItem(5001);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value("name", ""), "Poção de Vida");
    EXPECT_EQ(game->findBagItem(5201)->value("name", ""), "Ração");
    EXPECT_EQ(game->findBagItem(0), nullptr);
    EXPECT_EQ(game->findBagItem(-5001), nullptr);
}

// The window takes 80 % of the screen height, measured against its own 752 dp, but is never scaled
// below 0.6 or above 1. At a ratio of 1 that is 640 / 752 = 0.851, and the top edge lies at 400 -
// 376 * 0.851 = 80. On mobile the scale is 1 whatever the height.
TEST_F(BagTest, ScaleAndOriginFollowTheWindowHeight) {
    const float d = std::max(ui.dpRatio(), 0.5f);
    const float s = std::clamp(800.0f / d * 0.8f / 752.0f, 0.6f, 1.0f);
    EXPECT_NEAR(game->bagScale(), s, 1e-4f);
    float ox = 0.0f, oy = 0.0f;
    game->bagWindowOrigin(ox, oy);
    EXPECT_NEAR(ox, 400.0f / d - kBagWindowWidth / 2.0f * s, 1e-3f);
    EXPECT_NEAR(oy, 400.0f / d - 376.0f * s, 1e-3f);
    game->mobile = true;
    EXPECT_FLOAT_EQ(game->bagScale(), 1.0f);
}

// The same points are asked before and after opening: a closed bag must not claim the pointer,
// although its geometry can already be computed.
TEST_F(BagTest, HitTestsNeedTheOpenBag) {
    const SDL_FPoint p = cellCentre(3);
    EXPECT_FALSE(game->isOverBagGrid(p.x, p.y));
    // 20 dp into tab 1, clear of the gap between two tabs.
    const float tabX = kBagTabLeft + kBagTabPitch + 20.0f;
    EXPECT_EQ(game->bagTabAt(windowPoint(tabX, 40.0f).x, windowPoint(tabX, 40.0f).y), -1);
    openBag();
    EXPECT_TRUE(game->isOverBagGrid(p.x, p.y));
    EXPECT_EQ(game->bagCellAt(p.x, p.y), 3);
    const SDL_FPoint tab = windowPoint(tabX, 40.0f);
    EXPECT_EQ(game->bagTabAt(tab.x, tab.y), 1);
    float fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(game->bagFlyTarget(fx, fy));
    const SDL_FPoint target = windowPoint(200.0f, 542.0f);
    EXPECT_NEAR(fx, target.x, 0.01f);
    EXPECT_NEAR(fy, target.y, 0.01f);
}

// The swap is made in the local inventory, so both slots have changed by the time the drag
// returns.
TEST_F(BagTest, DroppingOnAnotherCellSwapsTheSlotsAtOnce) {
    openBag();
    drag(cellCentre(0), cellCentre(1));
    EXPECT_EQ(slotOf(5001), 2102);
    EXPECT_EQ(slotOf(5002), 2101);
    EXPECT_FALSE(bag().bagDragging);
    // A drop brings the next reload forward to 0.35 s from now, in place of the four seconds set
    // when the bag opens.
    EXPECT_NEAR(bag().inventoryReloadAt, game->gameTime + 0.35, 1e-9);
    // On its own cell nothing moves.
    drag(cellCentre(1), cellCentre(1));
    EXPECT_EQ(slotOf(5001), 2102);
}

TEST_F(BagTest, AShortMoveIsATapAndSomeToolsNeverDrag) {
    openBag();
    const SDL_FPoint from = cellCentre(0);
    // The 9 is in dp and multiplied up to screen pixels, so the move stays under the drag
    // threshold at any pixel ratio.
    drag(from, {from.x + 9.0f * std::max(ui.dpRatio(), 0.5f), from.y});
    EXPECT_EQ(slotOf(5001), 2101);
    EXPECT_DOUBLE_EQ(bag().bagLastRelease, game->gameTime);
    for (const char* tool : {"discard", "bind", "repair", "resolve"}) {
        game->bagItemAction(tool, "");
        game->mouseButtonPressed(1, 1, false);
        pointer(0, cellCentre(0));
        pointer(1, cellCentre(3));
        EXPECT_FALSE(bag().bagDragging) << tool;
        pointer(2, cellCentre(3));
        // An open dialog makes the bag ignore the pointer. The cancel comes before the next round,
        // since otherwise a press that was merely ignored would also pass as one that did not
        // drag.
        game->bagItemAction("m-cancel", "");
        game->bagItemAction(tool, "");
    }
    EXPECT_EQ(slotOf(5001), 2101);
}

// A drop on a tab goes to a free slot there, and a refused drop leaves the item where it was. The
// bag stays on tab 0 throughout, which is why cell 0 can be dragged again after the refusal.
TEST_F(BagTest, DroppingOnAFullTabLeavesTheItem) {
    json inventory = bagTestInventory();
    // Fills all 49 slots of tab 2, 2199 to 2247, including those past the open count of 120.
    for (int i = 0; i < 49; ++i)
        inventory["items"].push_back({{"instanceId", 6000 + i}, {"slotId", 2101 + 49 * 2 + i}, {"stackNum", 1}});
    loadInventory(inventory);
    openBag();
    const SDL_FPoint tab2 = windowPoint(kBagTabLeft + kBagTabPitch * 2.0f + 20.0f, 40.0f);
    drag(cellCentre(0), tab2);
    EXPECT_EQ(toast(), "A aba de destino está cheia.");
    EXPECT_EQ(slotOf(5001), 2101);
    const SDL_FPoint tab1 = windowPoint(kBagTabLeft + kBagTabPitch + 20.0f, 40.0f);
    drag(cellCentre(0), tab1);
    // The message counts tabs from 1, so index 1 is "aba 2".
    EXPECT_EQ(toast(), "Item movido para a aba 2.");
    EXPECT_EQ(slotOf(5001), 2101 + 49);
    // Tab 3 is locked (open-slot count 120).
    drag(cellCentre(1), windowPoint(kBagTabLeft + kBagTabPitch * 3.0f + 20.0f, 40.0f));
    EXPECT_EQ(toast(), "Esta aba ainda está trancada.");
}

// Letting go left of the window only opens the question, with the item remembered in
// bagDialogItem; nothing is thrown away yet.
TEST_F(BagTest, DroppingOnTheOpenMapAsksToDiscard) {
    openBag();
    drag(cellCentre(4), windowPoint(-100.0f, 300.0f));
    EXPECT_EQ(bag().bagDialog, 1);
    EXPECT_EQ(bag().bagDialogItem, 5004);
    // With the dialog open the pointer does nothing.
    drag(cellCentre(0), cellCentre(2));
    EXPECT_EQ(slotOf(5001), 2101);
}

TEST_F(BagTest, ClicksThatActAtOnce) {
    openBag();
    // A middle click does nothing; a shift click links the item 0.3 s later.
    click(cellCentre(0), 2);
    EXPECT_EQ(bag().bagDialog, 0);
    // (on the single egg: a double click uses it at once, where a stack
    // would open the quantity dialog over the cells)
    click(cellCentre(9), 1, 1, true);
    EXPECT_FALSE(game->hud->chat.pendingChatLink.empty());
    // The link waits 0.3 s so that a second click can still cancel it, as the double click below
    // does.
    EXPECT_DOUBLE_EQ(game->hud->chat.pendingChatLinkAt, game->gameTime + 0.3);
    click(cellCentre(9), 1, 2, true);
    EXPECT_TRUE(game->hud->chat.pendingChatLink.empty());
    // Hovering shows the item's tooltip; a gap shows nothing.
    pointer(1, cellCentre(1));
    EXPECT_EQ(bag().bagTipItem, 5002);
    EXPECT_EQ(bag().bagHoverCell, 1);
    // x = 70 falls in the gap between cell 0, which ends at 69, and cell 1, which starts at 71.
    pointer(1, windowPoint(19.0f + 51.0f, 80.0f));
    EXPECT_EQ(bag().bagTipItem, 0);
    EXPECT_EQ(bag().bagHoverCell, -1);
}

// Two taps 0.35 s apart count as a double tap, two taps 0.45 s apart do not. A double tap clears
// lastTapItem and the tooltip, while a single tap leaves its item in lastTapItem for the next one
// to compare with.
TEST_F(BagTest, MobileDoubleTapRunsTheQuickActionOnce) {
    game->mobile = true;
    openBag();
    // The single egg: its quick action uses it without a dialog over the cells.
    click(cellCentre(9));
    EXPECT_EQ(bag().bagTipItem, 5005);
    game->gameTime += 0.35;
    click(cellCentre(9));
    EXPECT_EQ(bag().lastTapItem, 0);
    EXPECT_EQ(bag().bagTipItem, 0);
    game->gameTime += 0.45;
    click(cellCentre(9));
    game->gameTime += 0.45;
    click(cellCentre(9));
    EXPECT_EQ(bag().lastTapItem, 5005);  // two single taps
}

// ---- the calls that reach the service ----

TEST_F(BagCallsTest, RightClickAndDoubleClickUseTheItem) {
    openBag();
    // A single egg is used at once; a stack of potions in the open bag asks
    // how many first, so no call goes out for it yet.
    click(cellCentre(9), 3);
    click(cellCentre(0), 1, 2);
    const std::vector<json> uses = calls("useItem");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0][1].value("instanceId", std::int64_t{0}), 5005);
    EXPECT_EQ(bag().bagDialogItem, 5001);
}

// Both kinds of drop reach the service as slot ids. Cell 2 is empty, so the sword is still in 2102
// for the second drag, and the drop on tab 1 is sent as 2150, that tab's first free slot, not as a
// tab number.
TEST_F(BagCallsTest, DragsSendMoveItemWithSlotIds) {
    openBag();
    drag(cellCentre(0), cellCentre(2));
    drag(cellCentre(1), windowPoint(kBagTabLeft + kBagTabPitch + 20.0f, 40.0f));
    EXPECT_EQ(calls("moveItem"),
              (std::vector<json>{json::array({nullptr, 2101, 2103}), json::array({nullptr, 2102, 2150})}));
}


// Mouse events as the shell hands them on: the interface first, and only what
// it leaves to the game's pointer chain and then to the world.
class BagMouseTest : public BagTest {
protected:
    // True when the interface took the event (the game never saw it).
    bool mouse(Uint32 type, SDL_FPoint p, Uint8 button = SDL_BUTTON_LEFT, Uint8 clicks = 1) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.button = button;
            e.button.clicks = clicks;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
        }
        // handlePointer is told only a phase and a position, so the button and click count must be
        // known to the game before the press is routed, even when the interface then takes it.
        if (type == SDL_MOUSEBUTTONDOWN) game->mouseButtonPressed(button, clicks, false);
        if (ui.processEvent(e)) return true;
        const int phase = type == SDL_MOUSEBUTTONDOWN ? 0 : type == SDL_MOUSEMOTION ? 1 : 2;
        // Counts events that neither the interface nor the game's pointer chain wanted; these
        // would act on the world behind the bag.
        if (!game->handlePointer(phase, p.x, p.y)) ++worldEvents;
        return false;
    }
    void mouseDrag(SDL_FPoint from, SDL_FPoint to) {
        mouse(SDL_MOUSEMOTION, from);
        mouse(SDL_MOUSEBUTTONDOWN, from);
        // The halfway step gives the bag a motion with the button down before the pointer reaches
        // its target.
        mouse(SDL_MOUSEMOTION, {(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f});
        mouse(SDL_MOUSEMOTION, to);
        mouse(SDL_MOUSEBUTTONUP, to);
    }
    int worldEvents = 0;
};

TEST_F(BagMouseTest, TheWindowTakesThePointerAndHandsItToTheBag) {
    struct Case {
        const char* label;
        int from;
        SDL_FPoint to;      // in window dp
        int slot;           // the potion's slot afterwards
        int dialog;
    };
    const Case cases[] = {
        {"onto an empty cell", 0, {kBagGridLeft + 25.0f + 52.0f * 2.0f, kBagGridTop + 25.0f + 52.0f * 3.0f}, 2124, 0},
        {"onto the sword's cell", 0, {kBagGridLeft + 25.0f + 52.0f, kBagGridTop + 25.0f}, 2102, 0},
        // Out of the window onto the open map: the release far from the window
        // still comes back to the bag.
        {"onto the open map", 0, {-100.0f, 300.0f}, 2101, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row starts from the same contents, since the row before has moved the potion. The
        // first target is row 3, column 2, so cell 23 and slot 2101 + 23 = 2124.
        loadInventory(bagTestInventory());
        openBag();
        worldEvents = 0;
        EXPECT_TRUE(mouse(SDL_MOUSEMOTION, cellCentre(c.from)));
        EXPECT_EQ(bag().bagTipItem, 5001) << "the hover reached the bag";
        mouseDrag(cellCentre(c.from), windowPoint(c.to.x, c.to.y));
        EXPECT_EQ(worldEvents, 0);
        EXPECT_FALSE(bag().bagPressed);
        EXPECT_FALSE(bag().bagDragging);
        EXPECT_EQ(slotOf(5001), c.slot);
        EXPECT_EQ(bag().bagDialog, c.dialog);
        if (c.dialog == 0) {
            // The press is over: the bag no longer takes the pointer beside its window.
            const SDL_FPoint map = windowPoint(-100.0f, 300.0f);
            const Rml::Element* over = ui.context()->GetElementAtPoint({map.x, map.y});
            EXPECT_TRUE(!over || over->GetOwnerDocument() != bag().bagDocument);
        }
        ui.update();
    }
}

TEST_F(BagMouseTest, AReleaseOnAWindowAboveTheBagEndsTheDragOnTheNextFrame) {
    openBag();
    // A window above the bag covering the screen left of the bag window.
    float ox = 0.0f, oy = 0.0f;
    game->bagWindowOrigin(ox, oy);
    // The body lets the pointer through and only the inner block takes it. The block ends 10 dp
    // short of the bag's left edge, so the bag's cells can still be pressed.
    Rml::ElementDocument* above = ui.context()->LoadDocumentFromMemory(
        "<rml><body style=\"position: absolute; left: 0; top: 0; width: 100%; height: 100%; z-index: 50; "
        "pointer-events: none;\"><div style=\"position: absolute; left: 0; top: 0; width: " +
        std::to_string(ox - 10.0f) + "dp; height: 100%; pointer-events: auto;\"></div></body></rml>");
    ASSERT_NE(above, nullptr);
    ui.showDocument(above);
    ui.update();
    mouse(SDL_MOUSEMOTION, cellCentre(0));
    mouse(SDL_MOUSEBUTTONDOWN, cellCentre(0));
    const SDL_FPoint out = windowPoint(-100.0f, 300.0f);
    // The drag has to begin over the bag, before the pointer goes under the other window.
    mouse(SDL_MOUSEMOTION, cellCentre(1));
    ASSERT_TRUE(bag().bagDragging);
    mouse(SDL_MOUSEMOTION, out);
    mouse(SDL_MOUSEBUTTONUP, out);
    EXPECT_TRUE(bag().bagPressed) << "the window above kept the release";
    frame();
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_FALSE(bag().bagDragging);
    EXPECT_EQ(slotOf(5001), 2101);
    EXPECT_EQ(bag().bagDialog, 0) << "dropped on a window, not on the map";
    const Rml::Element* over = ui.context()->GetElementAtPoint({out.x, out.y});
    // Confirms the premise: the release point really belongs to the covering window. Without that
    // window, the same point opens the discard question.
    EXPECT_TRUE(over && over->GetOwnerDocument() == above);
    EXPECT_EQ(worldEvents, 0);
}

TEST_F(BagMouseTest, ADoubleClickOnTheWindowRunsTheQuickActionOnce) {
    openBag();
    const SDL_FPoint potion = cellCentre(0);
    mouse(SDL_MOUSEMOTION, potion);
    // A double click arrives as two full press and release pairs, the second with a click count of
    // 2. The first pair must not open anything that would swallow the second.
    for (Uint8 clicks : {1, 2}) {
        EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, potion, SDL_BUTTON_LEFT, clicks));
        EXPECT_TRUE(mouse(SDL_MOUSEBUTTONUP, potion, SDL_BUTTON_LEFT, clicks));
    }
    // The stack asks how many to use.
    EXPECT_EQ(bag().bagDialog, kBagDialogMultiUse);
    EXPECT_EQ(bag().bagDialogItem, 5001);
    EXPECT_EQ(worldEvents, 0);
}

}  // namespace
}  // namespace qz::test::bag_pointer
