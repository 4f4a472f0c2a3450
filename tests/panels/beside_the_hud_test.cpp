// Panels drawn through the real runtime beside the HUD: the side column's
// box the HUD's geometry gives the panels is where its element is drawn,
// and a panel the framework enlarges stops short of it, so the column's
// tiles are drawn the same with the panel open as with it closed. A panel
// whose texts would read below the floor at the scale the column leaves
// covers it: legibility wins.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
// room beside the column.
struct BesideCase {
    const char* key;
    std::vector<int> coversFor;
};

const BesideCase kCases[] = {
    {"callboard", {}},
    // The guard grows until its 5.4 dp page counter reads at the floor.
    {"pet-guard", {800, 1280}},
    {"help", {800}},
    {"cartas", {800, 1280}},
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

    int width = 0, height = 0;
};

TEST_P(BesideTheHudTest, EnlargedPanelsLeaveTheSideColumnWhole) {
    enterMap(101, "Heroi", 45);
    ASSERT_TRUE(mapDrawn()) << "the map never finished loading";
    for (int i = 0; i < 3; ++i) drawn();
    Rml::Element* side = game->hudDoc ? game->hudDoc->GetElementById("side") : nullptr;
    ASSERT_NE(side, nullptr);
    const ScreenBox column = screenBox(side);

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
        ASSERT_TRUE(game->openSysPanel(c.key));
        SysPanel* p = panel(c.key);
        ASSERT_NE(p, nullptr);
        // Until the window is drawn: some fade it in once their pictures are in.
        auto ready = [&] {
            Rml::Element* w = p->document ? p->document->GetElementById("win") : nullptr;
            return w && ui.isDocumentVisible(p->document) && p->callsAwaiting.empty() &&
                   w->computed().opacity > 0.99f && !readableTexts(p->document).empty();
        };
        for (int i = 0; i < 1000 && !ready(); ++i) drawn();  // hang guard only
        ASSERT_TRUE(ready()) << "the panel is not drawn";
        for (int i = 0; i < 6; ++i) drawn();
        keepShot(c.key);
        const std::vector<std::uint8_t> shown = pixels();
        Rml::Element* winElement = p->document->GetElementById("win");
        const ScreenBox win = screenBox(winElement);
        EXPECT_GE(p->panelScale(), 1.0f) << "never smaller than written";
        long inside = 0;
        const long changed = changedIn(column, bare, shown, inside);
        ASSERT_GT(inside, 1000);
        if (std::find(c.coversFor.begin(), c.coversFor.end(), GetParam().width) == c.coversFor.end()) {
            EXPECT_LT(win.right, column.left) << "the panel runs over the side column";
            EXPECT_LT(changed, inside / 200) << changed << " of " << inside << " pixels of the side column changed";
        } else {
            // Legibility wins: what takes it over the column is the scale its
            // texts need, above the one the enlarging stops at.
            EXPECT_GT(p->panelScale(), hudAwarePanelScale(*p) + 0.01f);
            EXPECT_TRUE(overlaps(win, column));
        }
        closeEveryWindow(*game, false);  // as the HUD's close-all
        view();
        EXPECT_FALSE(p->open);
        for (int i = 0; i < 4; ++i) drawn();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BesideTheHudTest, ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
