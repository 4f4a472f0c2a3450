// A double click on an item of the wing workshop's side view places it in
// its work slot, through the mouse as the shell hands it on: the interface's
// presses and releases, the clicks they make and the panel's own pointer
// (a press on a cell may begin a drag). The two clicks come as the system
// sends a quick pair, with the frames a player's hand leaves between them
// or none at all; a single click places nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include "panels/wings/WingFunc.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "panels/wings/WingFuncFixture.h"

namespace qz::test {
namespace {

// The frames of a 60 Hz display between the two clicks, and whether they
// make a double click (the window's interval is 0.45 s of game time).
struct Pair {
    int framesBetween;
    bool placed;
};

class WingDoubleClickTest : public WingFuncTest, public ::testing::WithParamInterface<Pair> {
protected:
    // The middle of the side view's cell of that item, as drawn.
    bool cellPoint(long long id, float& x, float& y) {
        Rml::Element* cell = find("[data-act=\"bi\"][data-id=\"" + std::to_string(id) + "\"]");
        if (!cell || cell->GetOffsetWidth() <= 0.0f) return false;
        const ScreenBox box = screenBox(cell);
        x = (box.left + box.right) / 2.0f;
        y = (box.top + box.bottom) / 2.0f;
        return true;
    }
    void press(float x, float y) {
        shellMouse(ui, *game, SDL_MOUSEBUTTONDOWN, x, y, MouseReach::PointerChain);
        shellMouse(ui, *game, SDL_MOUSEBUTTONUP, x, y, MouseReach::PointerChain);
    }
    // A frame of a 60 Hz display, the panels' view and the layout.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            stepUndrawn(1.0 / 60.0);
            view();
        }
    }
};

TEST_P(WingDoubleClickTest, PlacesTheItemInItsSlot) {
    ASSERT_TRUE(passLoadingScreen()) << "the map's loading screen stays over the window";
    WingFunc& p = openWith(wingData());
    act("bag");
    frames(2);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(cellPoint(11, x, y)) << dyn();
    // The pointer rests on the cell a while (its tooltip shows) before the clicks.
    shellMouse(ui, *game, SDL_MOUSEMOTION, x, y, MouseReach::PointerChain);
    frames(30);
    press(x, y);
    frames(GetParam().framesBetween);
    EXPECT_EQ(p.slotId("jm"), 0) << "one click placed the wing";
    press(x, y);
    frames(2);
    EXPECT_EQ(p.slotId("jm"), GetParam().placed ? 11 : 0) << GetParam().framesBetween << " frames between the clicks";
}

// No frame between the clicks (queued together), one, six (100 ms); and
// half a second, two clicks that make no pair.
INSTANTIATE_TEST_SUITE_P(FramesBetween, WingDoubleClickTest,
                         ::testing::Values(Pair{0, true}, Pair{1, true}, Pair{6, true}, Pair{30, false}));

}  // namespace
}  // namespace qz::test
