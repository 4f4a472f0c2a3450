// The bag's drags as the player's mouse makes them, at the client's window
// sizes: queued mouse events through the shell's routing carry an item to
// another cell (the service hears the move, the cell shows the item), onto a
// hotbar slot (the slot shows the item's icon) and out onto the open map
// (the discard prompt asks), and move the window by its title strip.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "inventory/BagGeometry.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/inventory/bag/BagFixture.h"

namespace qz::test::bag_shell_drag {
namespace {

using json = nlohmann::json;

class BagShellDragTest : public BagCallsTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    // The markup of the cell drawn under the point: the element there or
    // the nearest ancestor that is a cell.
    std::string cellMarkupAt(SDL_FPoint p) {
        Rml::Element* e = ui.context()->GetElementAtPoint({p.x, p.y});
        while (e && e->GetAttribute("data-act") != "cell") e = e->GetParentNode();
        return e ? e->GetInnerRML() : std::string("(no cell)");
    }
    SDL_FPoint hotbarSlotCentre(int slot) {
        Rml::Element* e = game->hudDoc ? game->hudDoc->GetElementById("hs-" + std::to_string(slot)) : nullptr;
        if (!e) return {-1.0f, -1.0f};
        // Where it is drawn: the HUD's blocks are scaled.
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
};

TEST_P(BagShellDragTest, ItemsGoToACellTheHotbarAndOutOfTheBag) {
    openBag();
    frame();
    QueuedMouse mouse(ui, *game, [&] { frame(); });

    // The potion (cell 0, slot 2101) onto the empty cell 23 (slot 2124).
    mouse.drag(cellCentre(0), cellCentre(23));
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_EQ(calls("moveItem"), (std::vector<json>{json::array({nullptr, 2101, 2124})}));
    EXPECT_NE(cellMarkupAt(cellCentre(23)).find("potion.png"), std::string::npos) << cellMarkupAt(cellCentre(23));
    EXPECT_EQ(cellMarkupAt(cellCentre(0)).find("potion.png"), std::string::npos);

    // From there onto the first hotbar slot, drawn below the bag.
    const SDL_FPoint slot0 = hotbarSlotCentre(0);
    ASSERT_GE(slot0.x, 0.0f);
    mouse.drag(cellCentre(23), slot0);
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_EQ(game->battle->hotbar[0].kind, "item");
    EXPECT_EQ(game->battle->hotbar[0].id, 21001);
    EXPECT_EQ(toast(), "Item posto no espaço 1 da barra.");
    Rml::Element* icon = game->hudDoc->GetElementById("hk-ico-0");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetAttribute("src"), "img/potion.png");
    EXPECT_TRUE(icon->IsVisible(true));

    // The sword out of the bag onto the open map, left of the window: the
    // prompt asks whether to throw it away.
    mouse.drag(cellCentre(1), windowPoint(-60.0f, 300.0f));
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_EQ(bag().bagDialog, kBagDialogDiscard);
    EXPECT_EQ(bag().bagDialogItem, 5002);
    EXPECT_NE(bag().bagDocument->GetInnerRML().find("Espada Curta"), std::string::npos);
    // Only the first drop moved an item.
    EXPECT_EQ(calls("moveItem").size(), 1u);
}


// The bag's contents arrive while the player holds a press on an item (a
// potion was used, its count is written anew, and with it the cell's icon
// the press went down on): the press the player's mouse holds goes on, the
// item is dragged and ends where the button is let go.
TEST_P(BagShellDragTest, APressOutlivesItsCellWrittenAgainUnderIt) {
    openBag();
    frame();
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const std::string before = cellMarkupAt(cellCentre(0));
    ASSERT_NE(before.find(">12<"), std::string::npos) << before;
    mouse.move(cellCentre(0));
    mouse.press(cellCentre(0));
    ASSERT_TRUE(bag().bagPressed);
    json inventory = bagTestInventory();
    inventory["items"][0]["stackNum"] = 11;
    loadInventory(inventory);
    frame();
    ASSERT_NE(cellMarkupAt(cellCentre(0)).find(">11<"), std::string::npos) << "the cell was not written again";
    EXPECT_TRUE(bag().bagPressed) << "the press ended when its cell was written again";
    for (int i = 1; i <= 3; ++i) {
        const float t = static_cast<float>(i) / 3.0f;
        const SDL_FPoint from = cellCentre(0), to = cellCentre(23);
        mouse.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, SDL_BUTTON_LMASK);
    }
    mouse.release(cellCentre(23));
    EXPECT_FALSE(bag().bagPressed);
    EXPECT_EQ(calls("moveItem"), (std::vector<json>{json::array({nullptr, 2101, 2124})}));
    EXPECT_NE(cellMarkupAt(cellCentre(23)).find("potion.png"), std::string::npos) << cellMarkupAt(cellCentre(23));
}

// Taken by its title strip, the window follows the pointer: the player sees
// it where the drag left it, and its cells answer there.
TEST_P(BagShellDragTest, TheWindowMovesByItsTitleStrip) {
    openBag();
    frame();
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    Rml::Element* win = bag().bagDocument->GetElementById("win");
    ASSERT_NE(win, nullptr);
    const ScreenBox before = screenBox(win);
    const float d = std::max(ui.dpRatio(), 0.5f);
    const SDL_FPoint grip{(before.left + before.right) / 2.0f, before.top + 8.0f * d};
    mouse.drag(grip, {grip.x + 60.0f * d, grip.y + 40.0f * d});
    const WindowOffset offset = windowDragOffset(bag().bagDocument);
    // Events carry whole pixels: a pixel of rounding either way.
    EXPECT_NEAR(offset.x, 60.0f, 1.0f / d + 0.5f);
    EXPECT_NEAR(offset.y, 40.0f, 1.0f / d + 0.5f);
    const ScreenBox after = screenBox(win);
    EXPECT_NEAR(after.left - before.left, 60.0f * d, 2.0f);
    EXPECT_NEAR(after.top - before.top, 40.0f * d, 2.0f);
    EXPECT_FALSE(bag().bagPressed);
    // The potion's cell moved with the window and still takes a drag.
    mouse.drag(cellCentre(0), cellCentre(23));
    EXPECT_EQ(calls("moveItem"), (std::vector<json>{json::array({nullptr, 2101, 2124})}));
}

// A stack split by the mouse: dragged onto an empty cell and let go with
// Shift held (Shift at the press asks for the item's chat link instead), or
// dragged with the split tool chosen, it asks how many to move there; the
// answer goes to the service as one move of that many.
TEST_P(BagShellDragTest, AStackDraggedOntoAnEmptyCellIsSplit) {
    openBag();
    frame();
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    auto centreOf = [&](const char* selector) -> SDL_FPoint {
        Rml::Element* e = bag().bagDocument->QuerySelector(selector);
        if (!e) {
            ADD_FAILURE() << "nothing drawn for " << selector;
            return {-1.0f, -1.0f};
        }
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    };
    struct Row {
        const char* how;
        bool shift;    // Shift held once the drag is under way, down to the release
        bool tool;     // the split tool chosen first
        int to;        // the empty cell dropped on
        int slot;      // its slot
        const char* qty;
    };
    const Row rows[] = {
        {"Shift held", true, false, 23, 2124, "5"},
        {"the split tool", false, true, 20, 2121, "3"},
    };
    std::vector<json> sent;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        if (r.tool) mouse.click(centreOf("[data-act=\"split\"]"));
        const SDL_FPoint from = cellCentre(0), to = cellCentre(r.to);
        mouse.move(from);
        mouse.press(from);
        mouse.move({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f}, SDL_BUTTON_LMASK);
        if (r.shift) SDL_SetModState(KMOD_LSHIFT);
        mouse.move(to, SDL_BUTTON_LMASK);
        mouse.release(to);
        SDL_SetModState(KMOD_NONE);
        frame();
        EXPECT_FALSE(bag().bagPressed);
        ASSERT_EQ(bag().bagDialog, kBagDialogSplit) << "the split asks how many";
        EXPECT_EQ(bag().bagDialogItem, 5001);
        Rml::Element* qty = bag().bagDocument->GetElementById("m-qin");
        ASSERT_NE(qty, nullptr);
        EXPECT_TRUE(qty->IsVisible(true));
        setValueById(bag().bagDocument, "m-qin", r.qty);  // typed by the player
        mouse.click(centreOf("#m-ok"));
        frame();
        EXPECT_EQ(bag().bagDialog, kBagDialogNone);
        sent.push_back(json::array({nullptr, 2101, r.slot, std::stoi(r.qty)}));
        EXPECT_EQ(calls("moveItemNum"), sent);
    }
    EXPECT_TRUE(calls("moveItem").empty()) << "a split is no plain move";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BagShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::bag_shell_drag
