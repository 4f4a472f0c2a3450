// The team's box beside the HUD, taken anywhere clear of its buttons, as the
// player's mouse takes it at the client's window sizes: queued mouse events
// through the shell's routing put it where the drag leaves it, and thrown
// off the screen it keeps 40 dp in view on the left and its top on the
// screen.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>

#include "app/ui/WindowDrag.h"
#include "rml/Rml.h"
#include "social/team/TeamState.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/social/team/TeamFixture.h"

namespace qz::test::team_handle_shell_drag {
namespace {

class TeamHandleShellDragTest : public TeamTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    void SetUp() override {
        TeamTest::SetUp();
        for (int i = 0; i < 20; ++i) stepUndrawn(1.0);  // past the map's loading screen
        joined({member(101, "Eu", 30), member(202, "Bia", 12), member(303, "Cris", 7)}, 101);
        for (int i = 0; i < 3; ++i) frame();
    }
    Rml::Element* box() {
        Rml::ElementDocument* doc = team().socialDocument;
        return doc ? doc->GetElementById("team") : nullptr;
    }
    // A point of the box that takes a drag: clear of its buttons.
    bool gripPoint(SDL_FPoint& out) {
        Rml::Element* handle = box();
        const ScreenBox b = screenBox(handle);
        const float d = std::max(ui.dpRatio(), 0.5f);
        for (float y = b.top + 4.0f * d; y < b.bottom - 4.0f * d; y += 3.0f * d)
            for (float x = b.left + 6.0f * d; x < b.right - 6.0f * d; x += 4.0f * d) {
                Rml::Element* under = ui.context()->GetElementAtPoint({x, y});
                if (!under || findDragHandle(under) != handle || hitsControl(under, handle)) continue;
                out = {x, y};
                return true;
            }
        return false;
    }
};

TEST_P(TeamHandleShellDragTest, TheBoxGoesWhereTheDragLeavesItAndStaysInView) {
    Rml::Element* handle = box();
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(handle->IsVisible(true)) << "no team box shown";
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const float d = std::max(ui.dpRatio(), 0.5f);
    SDL_FPoint grip{};
    ASSERT_TRUE(gripPoint(grip)) << "the box has no point clear of its buttons";
    const ScreenBox before = screenBox(handle);

    mouse.drag(grip, {grip.x + 3.0f * d, grip.y + 2.0f * d}, 2);
    ScreenBox after = screenBox(handle);
    EXPECT_NEAR(after.left, before.left, 0.5f);
    EXPECT_NEAR(after.top, before.top, 0.5f);

    mouse.drag(grip, {grip.x + 120.0f * d, grip.y + 50.0f * d});
    after = screenBox(handle);
    EXPECT_NEAR(after.left - before.left, 120.0f * d, 2.0f);
    EXPECT_NEAR(after.top - before.top, 50.0f * d, 2.0f);

    ASSERT_TRUE(gripPoint(grip));
    mouse.drag(grip, {grip.x - 3000.0f, grip.y - 3000.0f}, 4);
    after = screenBox(handle);
    EXPECT_NEAR(after.top, 0.0f, 2.0f);
    EXPECT_NEAR(after.right, 40.0f * d, 3.0f);
    // Nothing of the team was asked along the way.
    EXPECT_TRUE(team().socialDocument && ui.isDocumentVisible(team().socialDocument));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TeamHandleShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::team_handle_shell_drag
