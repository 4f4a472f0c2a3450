// Panels drawn through the real runtime beside the HUD: the side column's
// box the HUD's geometry gives the panels (its toggle included) is where its
// elements are drawn, and a panel's enlarging, the framework's or its own,
// stops short of it, so the column's tiles are drawn the same with the panel
// open as with it closed. A panel whose texts would read below the floor at
// the scale the column leaves grows over that room (legibility wins) and
// stands beside the column instead of centred, covering as little of it as
// the window allows; every other panel keeps the centre.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/WindowDrag.h"
#include "panels/GameLinks.h"
#include "panels/PanelScale.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/game/MapPanelsFixture.h"

namespace qz::test {
namespace {

struct ScreenSize {
    int width, height;
};

// The panels, and the window widths at which their texts need more than the
// room the column leaves them where they are centred.
struct BesideCase {
    const char* key;
    std::vector<int> legibleFor;
};

const BesideCase kCases[] = {
    {"callboard", {}},
    // The guard grows until its 5.4 dp page counter reads at the floor.
    {"pet-guard", {800, 1280}},
    {"help", {800}},
    {"cartas", {800, 1280}},
    // Windows with scale rules of their own.
    {"monster-log", {800, 1280}},
    {"world-boss", {}},
    {"auto-dg", {800, 1280, 1920}},
    {"judgement-land", {800, 1280}},
    {"castle-war", {}},
    {"pet-talent", {}},
};

class BesideTheHudTest : public InMapTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }

    void drawn() {
        frame();
        SDL_Delay(3);
    }
    std::vector<std::uint8_t> pixels() {
        int w = 0, h = 0;
        std::vector<std::uint8_t> out = renderer.readPixels(w, h);
        width = w;
        height = h;
        return out;
    }
    void keepShot(const std::string& key) {
        const char* dir = std::getenv("QZ_TEST_SHOTS");
        if (!dir || !*dir) return;
        renderer.requestScreenshot(std::string(dir) + "/beside-" + key + "-" + std::to_string(GetParam().width) +
                                   ".png");
        drawn();
    }
    // Pixels inside the box that differ between the two pictures.
    long changedIn(const ScreenBox& box, const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                   long& inside) const {
        long changed = 0;
        inside = 0;
        for (int y = std::max(0, static_cast<int>(box.top)); y < std::min(height, static_cast<int>(box.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(box.left)); x < std::min(width, static_cast<int>(box.right));
                 ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
                ++inside;
                if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24)
                    ++changed;
            }
        return changed;
    }

    // Px of the column's width the box lies over, where the two meet on the
    // vertical axis.
    static float coveredColumns(const ScreenBox& box, const ScreenBox& column) {
        if (box.bottom <= column.top || column.bottom <= box.top) return 0.0f;
        return std::max(0.0f, std::min(box.right, column.right) - std::max(box.left, column.left));
    }
    // The panel under the key, opened and drawn once its window shows
    // (some fade it in once their pictures are in).
    SysPanel* openDrawn(const char* key) {
        if (!game->openSysPanel(key)) return nullptr;
        SysPanel* p = panel(key);
        if (!p) return nullptr;
        auto ready = [&] {
            Rml::Element* w = p->document ? p->document->GetElementById("win") : nullptr;
            return w && ui.isDocumentVisible(p->document) && p->callsAwaiting.empty() &&
                   w->computed().opacity > 0.99f && !readableTexts(p->document).empty();
        };
        // While it gets ready one step in four is drawn: the drawn ones ask
        // for the pictures the window shows, the steps between take in what
        // arrived and run its fade; the frames read are drawn below.
        for (int i = 0; i < 1000 && !ready(); ++i) {  // hang guard only
            if (i % 4 == 0) {
                drawn();
            } else {
                stepUndrawn();
                SDL_Delay(3);
            }
        }
        if (!ready()) return nullptr;
        // At least six more steps for the window to settle: the first drawn,
        // to ask for what the window now shows, and the pictures it asked
        // for landed before the last two, which are drawn.
        drawn();
        for (int i = 0; i < 3; ++i) stepUndrawn();
        awaitDownloads();
        for (int i = 0; i < 2; ++i) drawn();
        return p;
    }

    int width = 0, height = 0;
};

TEST_P(BesideTheHudTest, EnlargedPanelsLeaveTheSideColumnWhole) {
    enterMap(101, "Heroi", 45);
    ASSERT_TRUE(mapDrawn()) << "the map never finished loading";
    for (int i = 0; i < 3; ++i) drawn();
    Rml::Element* side = game->hudDoc ? game->hudDoc->GetElementById("side") : nullptr;
    Rml::Element* toggle = game->hudDoc ? game->hudDoc->GetElementById("side-toggle") : nullptr;
    ASSERT_NE(side, nullptr);
    ASSERT_NE(toggle, nullptr);
    // The column's buttons and the toggle that shuts them, one box.
    const ScreenBox buttons = screenBox(side), shut = screenBox(toggle);
    const ScreenBox column{std::min(buttons.left, shut.left), std::min(buttons.top, shut.top),
                           std::max(buttons.right, shut.right), std::max(buttons.bottom, shut.bottom)};

    // The HUD's own account of the column is where it is drawn.
    const HudColumnDp told = hudSideColumn(*game);
    ASSERT_TRUE(told.shown);
    const float ratio = ui.dpRatio();
    EXPECT_NEAR(told.x * ratio, column.left, 1.5f);
    EXPECT_NEAR((told.x + told.width) * ratio, column.right, 1.5f);
    EXPECT_NEAR(told.y * ratio, column.top, 1.5f);
    EXPECT_NEAR((told.y + told.height) * ratio, column.bottom, 1.5f);

    const std::vector<std::uint8_t> bare = pixels();
    for (const BesideCase& c : kCases) {
        SCOPED_TRACE(c.key);
        SysPanel* p = openDrawn(c.key);
        ASSERT_NE(p, nullptr) << "the panel is not drawn";
        ASSERT_TRUE(p->open);
        keepShot(c.key);
        const std::vector<std::uint8_t> shown = pixels();
        const ScreenBox win = screenBox(p->document->GetElementById("win"));
        const float s = p->panelScale();
        EXPECT_GE(s, std::min(1.0f, p->fitScale()) - 1e-3f) << "never smaller than written while it fits";
        const float room = hudColumnRoomScale(p->width(), p->height(), p->screenWidthDp(), p->screenHeightDp(), told);
        if (std::find(c.legibleFor.begin(), c.legibleFor.end(), GetParam().width) == c.legibleFor.end())
            EXPECT_LE(s, std::max(1.0f, room) + 1e-3f) << "the enlarging runs over the side column";
        else
            EXPECT_GT(s, room + 0.01f) << "legibility wins: its texts need more than the room beside the column";

        // Covered: the window's pixels across the column's width, where it was
        // centred and where it stands; the least the window allows is what is
        // left of its width once it stands at the window's left edge (the
        // margin that keeps a frame's border on screen).
        const float drawnWidth = p->width() * s * ratio;
        const ScreenBox centred{(width - drawnWidth) / 2.0f, win.top, (width + drawnWidth) / 2.0f, win.bottom};
        const float before = coveredColumns(centred, column), after = coveredColumns(win, column);
        const float least =
            std::min(column.width(), std::max(0.0f, win.width() + kScreenEdgeMarginDp * ratio - column.left));
        EXPECT_NEAR(after, least, 2.0f) << "covered " << after << " px of the column, " << before << " centred";
        EXPECT_LE(after, before + 0.5f);
        if (before < 0.5f) EXPECT_EQ(windowDragOffset(p->document).x, 0.0f) << "the window moved";
        if (after < 0.5f) {
            long inside = 0, toggleInside = 0;
            const long changed = changedIn(column, bare, shown, inside);
            ASSERT_GT(inside, 1000);
            EXPECT_LT(changed, inside / 200) << changed << " of " << inside << " pixels of the side column changed";
            EXPECT_EQ(changedIn(shut, bare, shown, toggleInside), 0) << "the panel runs over the column's toggle";
        }
        closeEveryWindow(*game, false);  // as the HUD's close-all
        view();
        EXPECT_FALSE(p->open);
        // Its closing runs out before the next window opens; no check reads
        // these frames.
        for (int i = 0; i < 4; ++i) stepUndrawn();
    }
}

// A window the player moves stays where the player left it; closed and
// opened again it stands beside the column once more. On the windows where
// the card game stands beside the column.
class MovedBesideTheHudTest : public BesideTheHudTest {};

TEST_P(MovedBesideTheHudTest, AMovedWindowKeepsThePlayersPlace) {
    enterMap(101, "Heroi", 45);
    ASSERT_TRUE(mapDrawn()) << "the map never finished loading";
    for (int i = 0; i < 3; ++i) drawn();
    SysPanel* p = openDrawn("cartas");
    ASSERT_NE(p, nullptr) << "the card game is not drawn";
    const WindowOffset beside = windowDragOffset(p->document);
    ASSERT_LT(beside.x, -1.0f) << "the card game stands centred over the column";

    // Pressed on its title strip, clear of its controls, and pulled 40 px right.
    Rml::Element* win = p->document->GetElementById("win");
    const float ratio = ui.dpRatio();
    const ScreenBox box = screenBox(win);
    bool dragged = false;
    for (float x = box.left + 30.0f; x < box.right - 30.0f && !dragged; x += 20.0f) {
        float px = x, py = box.top + 4.0f * ratio;
        dragWindowPointer(ui.context(), ratio, static_cast<float>(GetParam().width),
                          static_cast<float>(GetParam().height), 0, &px, &py);
        px += 40.0f;
        dragged = dragWindowPointer(ui.context(), ratio, static_cast<float>(GetParam().width),
                                    static_cast<float>(GetParam().height), 1, &px, &py);
        dragWindowPointer(ui.context(), ratio, static_cast<float>(GetParam().width),
                          static_cast<float>(GetParam().height), 2, &px, &py);
    }
    ASSERT_TRUE(dragged) << "no title strip to drag the card game by";
    const WindowOffset moved = windowDragOffset(p->document);
    EXPECT_NEAR(moved.x, beside.x + 40.0f / ratio, 0.5f);
    for (int i = 0; i < 8; ++i) drawn();
    EXPECT_EQ(windowDragOffset(p->document).x, moved.x) << "the player's place was taken back";

    closeEveryWindow(*game, false);
    view();
    for (int i = 0; i < 4; ++i) drawn();
    p = openDrawn("cartas");
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(windowDragOffset(p->document).x, beside.x, 0.01f);
    closeEveryWindow(*game, false);
    view();
}

INSTANTIATE_TEST_SUITE_P(Screens, BesideTheHudTest,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
INSTANTIATE_TEST_SUITE_P(Screens, MovedBesideTheHudTest, ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
