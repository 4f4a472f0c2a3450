// The castle war's state lives for the whole run while leaving a world
// destroys every panel: the views opened in the next world look for the
// castle windows that cover them, and must find only the living ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "panels/SystemsWindow.h"
#include "tests/panels/guild/CastleWarFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class CastleWarWorldLeaveTest : public CastleWarTest {
protected:
    // A mouse event over the panel's document at a panel point, through the
    // interface as the application hands it.
    void mouse(SysPanel* p, Uint32 type, float lx, float ly) {
        ASSERT_NE(p, nullptr);
        const WindowOffset offset = windowDragOffset(p->document);
        const float s = p->panelScale(), ratio = ui.dpRatio();
        const float x = (p->screenWidthDp() / 2 + offset.x + (lx - p->width() / 2) * s) * ratio;
        const float y = (p->screenHeightDp() / 2 + offset.y + (ly - p->height() / 2) * s) * ratio;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(std::lround(x));
            e.motion.y = static_cast<Sint32>(std::lround(y));
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(std::lround(x));
            e.button.y = static_cast<Sint32>(std::lround(y));
        }
        EXPECT_TRUE(ui.processEvent(e)) << type << " at " << lx << ", " << ly;
        view();
    }
    // Steps until the map's loading screen, which lies over every window,
    // has faded.
    void awaitMapShown() {
        for (int i = 0; i < 300 && !mapShownWithoutLoadingScreen(*game); ++i) stepUndrawn(0.1);
        ASSERT_TRUE(mapShownWithoutLoadingScreen(*game));
    }
};

TEST_F(CastleWarWorldLeaveTest, ViewsOfTheNextWorldReachNoPanelOfTheWorldLeft) {
    // Every castle window open in the first world.
    for (const char* key : {"castle-war-world", "castle-war", "castle-war-area", "castle-war-fight", "castle-war-boss",
                            "castle-war-rank", "castle-war-news", "castle-war-award"})
        ASSERT_NE(open<SysPanel>(key), nullptr) << key;
    result("getCrossContentionTotalState", true, world());
    result("getCrossContentionSingleState", true, area(5, "12345"));

    // Another world of the same account: the client leaves this one.
    push("qz:line", json{{"ok", true}, {"lineId", 2}, {"sameChar", false}});
    EXPECT_TRUE(game->sysPanels.empty());
    enterMap(101, "Heroi", 80);
    awaitMapShown();
    if (HasFatalFailure()) return;

    // The world view alone: nothing covers it, so a click picks an area.
    CastleWorld* w = open<CastleWorld>("castle-war-world");
    ASSERT_NE(w, nullptr);
    result("getCrossContentionTotalState", true, world());
    constexpr float kArea6X = 420, kArea6Y = 349;
    mouse(w, SDL_MOUSEMOTION, kArea6X, kArea6Y);
    mouse(w, SDL_MOUSEBUTTONDOWN, kArea6X, kArea6Y);
    mouse(w, SDL_MOUSEBUTTONUP, kArea6X, kArea6Y);
    EXPECT_EQ(war().currentMid, 6);

    // The castle map it opened: a press on the picture starts a drag, as no
    // other castle window lies over it.
    CastleMap* m = find<CastleMap>("castle-war");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->open);
    result("getCrossContentionSingleState", true, area(6, "12345"));
    mouse(m, SDL_MOUSEMOTION, 400, 300);
    mouse(m, SDL_MOUSEBUTTONDOWN, 400, 300);
    EXPECT_TRUE(m->dragging);
    mouse(m, SDL_MOUSEBUTTONUP, 400, 300);
}

}  // namespace
}  // namespace qz::test
