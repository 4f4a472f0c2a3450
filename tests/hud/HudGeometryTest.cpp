// HUD block geometry: automatic scale, default and laid-out boxes, the zoom
// reference edge and the overlap test of the layout editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/ui/Ui.h"
#include "hud/HudGeometry.h"
#include "tests/game/GameFixture.h"
#include "hud/HudState.h"

namespace qz::test {
namespace {

HudMetrics desktop1080() {
    HudMetrics m;
    m.windowWidthPx = 1920;
    m.windowHeightPx = 1080;
    m.dpRatio = 1;
    m.contentFactor = 1;
    m.displayWidthPx = 1920;
    return m;
}

TEST(HudAutoScale, ByWindowDisplayAndPlatform) {
    struct Case {
        const char* name;
        float windowPx, dpRatio, content;
        int display;
        bool mobile;
        int index;
        float expected;
    };
    const Case cases[] = {
        {"full hd", 1920, 1, 1, 1920, false, 0, 1.0f / 0.92f * 1.66f / 0.98f},
        {"800 dp", 800, 1, 1, 1920, false, 0, 800.0f / (0.78f * 1920) * 1.66f / 0.98f},
        {"400 dp clamps low", 400, 1, 1, 1920, false, 0, 0.4f * 1.66f / 0.98f},
        {"huge window clamps high", 9000, 1, 1, 1920, false, 3, 1.3f * 1.5f / 0.98f},
        {"narrow display counts as 900", 900, 1, 1, 640, false, 6, 1.0f / 0.92f * 1.47f / 0.98f},
        {"no display mode counts as 1920", 1920, 1, 1, 0, false, 6, 1.0f / 0.92f * 1.47f / 0.98f},
        {"dp ratio floored", 960, 0.1f, 1, 1920, false, 0, 1.0f / 0.92f * 1.66f / 0.98f},
        {"content factor", 960, 1, 0.5f, 1920, false, 0, 1.0f / 0.92f * 1.66f / 0.98f * 0.5f},
        {"mobile", 1920, 1, 1, 1920, true, 0, 1.0f},
        {"mobile small", 300, 2, 1, 1920, true, 9, 1.0f},
        {"index 12", 1920, 1, 1, 1920, false, 12, 1.0f},
        {"index -1", 1920, 1, 1, 1920, false, -1, 1.0f},
    };
    for (const Case& c : cases) {
        HudMetrics m;
        m.windowWidthPx = c.windowPx;
        m.windowHeightPx = 10000;  // tall enough that the built-in places never meet: the width alone decides
        m.dpRatio = c.dpRatio;
        m.contentFactor = c.content;
        m.displayWidthPx = c.display;
        m.mobile = c.mobile;
        EXPECT_NEAR(hudAutoScale(m, c.index), c.expected, 1e-4f) << c.name;
    }
    // A display narrower than 900 pixels behaves exactly like one of 900.
    HudMetrics a = desktop1080(), b = desktop1080();
    a.windowWidthPx = b.windowWidthPx = 700;
    a.displayWidthPx = 500;
    b.displayWidthPx = 900;
    EXPECT_FLOAT_EQ(hudAutoScale(a, 4), hudAutoScale(b, 4));
}

TEST(HudBoxes, HotbarWorkedExample) {
    const HudMetrics m = desktop1080();
    EXPECT_NEAR(hudAutoScale(m, 6), 1.6304f, 1e-4f);
    const HudBox base = hudDefaultBox(m, 6, false);
    EXPECT_FLOAT_EQ(base.x, 1537);
    EXPECT_FLOAT_EQ(base.y, 1009);
    EXPECT_FLOAT_EQ(base.width, 356);
    EXPECT_FLOAT_EQ(base.height, 40);

    HudBox box = hudLaidOutBox(m, 6, HudLayoutItem{}, true);
    EXPECT_NEAR(box.x, 1295.54f, 0.01f);
    EXPECT_NEAR(box.y, 964.24f, 0.01f);
    EXPECT_NEAR(box.width, 580.43f, 0.01f);
    EXPECT_NEAR(box.height, 65.22f, 0.01f);
    EXPECT_NEAR(box.x + box.width, 1875.98f, 0.01f);
    EXPECT_NEAR(box.y + box.height, 1029.46f, 0.01f);

    HudLayoutItem zoomed;
    zoomed.scale = 1.2f;
    zoomed.dx = -10;
    box = hudLaidOutBox(m, 6, zoomed, true);
    EXPECT_NEAR(box.x, 1169.46f, 0.01f);
    EXPECT_NEAR(box.y, 951.20f, 0.01f);
    EXPECT_NEAR(box.width, 696.52f, 0.01f);
    EXPECT_NEAR(box.height, 78.26f, 0.01f);
    EXPECT_NEAR(box.y + box.height, 1029.46f, 0.01f);   // bottom edge stays
    EXPECT_NEAR(box.x + box.width, 1865.98f, 0.01f);    // right edge moves with the offset

    // Without the layout the box is the unscaled default one.
    box = hudLaidOutBox(m, 6, zoomed, false);
    EXPECT_FLOAT_EQ(box.x, 1537);
    EXPECT_FLOAT_EQ(box.width, 356);
}

TEST(HudBoxes, DefaultScaledBoxGrowsAboutTheAnchorCorner) {
    const HudMetrics m = desktop1080();
    const float t = hudAutoScale(m, 6);
    const HudBox box = hudDefaultScaledBox(m, 6);
    EXPECT_NEAR(box.x, (1537 - 1920) * t + 1920, 0.01f);
    EXPECT_NEAR(box.y + box.height, (1049 - 1080) * t + 1080, 0.01f);
    const HudBox player = hudDefaultScaledBox(m, 0);
    const float t0 = hudAutoScale(m, 0);
    EXPECT_NEAR(player.x, 28 * t0, 0.01f);
    EXPECT_NEAR(player.y, 4 * t0, 0.01f);
}

TEST(HudBoxes, InsetAndSideBarForms) {
    HudMetrics m = desktop1080();
    m.bottomInset = 20;
    EXPECT_FLOAT_EQ(hudDefaultBox(m, 9, false).y, 1080 - 20 - 3 - 132);
    m.bottomInset = -50;  // a negative inset counts as none
    EXPECT_FLOAT_EQ(hudDefaultBox(m, 9, false).y, 1080 - 3 - 132);
    const HudBox vertical = hudDefaultBox(m, 5, false);
    EXPECT_FLOAT_EQ(vertical.x, 1920 - 16 - 116);
    EXPECT_FLOAT_EQ(vertical.height, 268);
    const HudBox horizontal = hudDefaultBox(m, 5, true);
    EXPECT_FLOAT_EQ(horizontal.x, 1920 - 18 - 509);
    EXPECT_FLOAT_EQ(horizontal.y, 77);
    EXPECT_FLOAT_EQ(horizontal.width, 509);
    EXPECT_FLOAT_EQ(horizontal.height, 44);
    HudLayoutItem horiz;
    horiz.horiz = true;
    EXPECT_FLOAT_EQ(hudLaidOutBox(m, 5, horiz, false).width, 509);
    // The scaled default box never takes the horizontal form.
    EXPECT_NEAR(hudDefaultScaledBox(m, 5).height, 268 * hudAutoScale(m, 5), 0.01f);
}

TEST(HudBoxes, ZoomReferenceEdgeFollowsTheNearerBorder) {
    const HudMetrics m = desktop1080();
    HudLayoutItem zoom;
    zoom.scale = 1.5f;
    // Block 0 lies in the left half: its left and top edges stay.
    const HudBox plain0 = hudLaidOutBox(m, 0, HudLayoutItem{}, true);
    const HudBox zoom0 = hudLaidOutBox(m, 0, zoom, true);
    EXPECT_NEAR(zoom0.x, plain0.x, 1e-3f);
    EXPECT_NEAR(zoom0.y, plain0.y, 1e-3f);
    // Block 4 lies in the right half: its right edge stays.
    const HudBox plain4 = hudLaidOutBox(m, 4, HudLayoutItem{}, true);
    const HudBox zoom4 = hudLaidOutBox(m, 4, zoom, true);
    EXPECT_NEAR(zoom4.x + zoom4.width, plain4.x + plain4.width, 1e-3f);
    // Block 11 exactly centred (316 + 150 = 466 = half of 932 dp) uses the far edge.
    HudMetrics centred = m;
    centred.windowWidthPx = 932;
    const HudBox plain11 = hudLaidOutBox(centred, 11, HudLayoutItem{}, true);
    const HudBox zoom11 = hudLaidOutBox(centred, 11, zoom, true);
    EXPECT_NEAR(zoom11.x + zoom11.width, plain11.x + plain11.width, 1e-3f);
    EXPECT_LT(zoom11.x, plain11.x);
}

TEST(HudBoxes, OverlapNeedsMoreThanHalfADp) {
    const HudBox a{0, 0, 10, 10};
    struct Case {
        HudBox b;
        bool overlap;
    };
    const Case cases[] = {
        {{10, 0, 10, 10}, false},   // edge to edge
        {{9.5f, 0, 10, 10}, false}, // half a dp
        {{9.4f, 0, 10, 10}, true},
        {{0, 9.5f, 10, 10}, false},
        {{0, 9.4f, 10, 10}, true},
        {{-9.4f, -9.4f, 10, 10}, true},
        {{20, 20, 5, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hudBoxesOverlap(a, c.b), c.overlap) << c.b.x << "," << c.b.y;
        EXPECT_EQ(hudBoxesOverlap(c.b, a), c.overlap);
    }
}

TEST(HudBoxes, TableRows) {
    EXPECT_STREQ(hudBlockTable[0].elementId, "b-player");
    EXPECT_STREQ(hudBlockTable[8].label, "Ícone do chat");
    EXPECT_TRUE(hudBlockTable[5].sideAnchor);
    for (int i = 0; i < kHudBlockCount; ++i) {
        EXPECT_EQ(hudBlockTable[static_cast<std::size_t>(i)].sideAnchor, i == 5) << i;
    }
}

// The game's own answers on a full-HD window.
class HudGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        renderer.windowWidth = 1920;
        renderer.windowHeight = 1080;
        game->applySettingsJson({{"hudLayouts", nlohmann::json::array({{{"name", "A"}}})}, {"hudActive", 0}});
    }
    HudBox slot(int index) { return hudSlotRect(*game, index, true); }
    HudBox defaults(int index) { return hudDefaultScaledRect(*game, index); }
    HudLayoutItem& item(int index) { return game->hud->hudLayouts[0].items[static_cast<std::size_t>(index)]; }
    void moveOnto(int index, int target) {
        const HudBox from = slot(index), to = slot(target);
        item(index).dx = static_cast<int>(to.x - from.x);
        item(index).dy = static_cast<int>(to.y - from.y);
    }
};

// On a full-HD desktop display the built-in places fit every window size a
// player is likely to use: every block lies inside the window, and no two
// blocks meet unless they already do at full HD (the cards stacked in the
// top-left corner, the hotbar over the navigation bar, the chat icon inside
// the chat).
TEST(HudBoxes, BuiltInPlacesFitCommonWindowsOnAFullHdDisplay) {
    const HudMetrics reference = desktop1080();
    struct Case {
        float width, height;
    };
    for (const Case c : {Case{800, 600}, Case{1280, 720}, Case{1366, 768}, Case{1920, 1080}}) {
        HudMetrics m = desktop1080();
        m.windowWidthPx = c.width;
        m.windowHeightPx = c.height;
        for (int i = 0; i < kHudBlockCount; ++i) {
            const HudBox a = hudLaidOutBox(m, i, HudLayoutItem{}, true);
            EXPECT_GE(a.x, 0.0f) << c.width << " " << i;
            EXPECT_GE(a.y, 0.0f) << c.width << " " << i;
            EXPECT_LE(a.x + a.width, c.width + 0.5f) << c.width << " " << i;
            EXPECT_LE(a.y + a.height, c.height + 0.5f) << c.width << " " << i;
            for (int j = i + 1; j < kHudBlockCount; ++j) {
                if (hudBoxesOverlap(hudDefaultScaledBox(reference, i), hudDefaultScaledBox(reference, j))) continue;
                EXPECT_FALSE(hudBoxesOverlap(a, hudLaidOutBox(m, j, HudLayoutItem{}, true)))
                    << c.width << "x" << c.height << ": " << hudBlockTable[static_cast<std::size_t>(i)].elementId
                    << " meets " << hudBlockTable[static_cast<std::size_t>(j)].elementId;
            }
        }
    }
}

// The same on any display a window fits on, with the interface scale the
// window gets (its stage fit between the legible floor and 2, the large-window
// content factor): a window that fills a small or 4:3 display grows the HUD
// by its width alone, and the side column must still stop above the bottom
// bar. The mission guide (3) and the pinned systems (11) show only on demand
// and are left to the player's layout.
TEST(HudBoxes, BuiltInPlacesFitWindowsFillingSmallerDisplays) {
    const HudMetrics reference = desktop1080();
    struct Window {
        float width, height;
    };
    const Window windows[] = {{800, 600},  {1024, 768},  {1280, 720},  {1280, 1024},
                              {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    const int displays[] = {800, 1024, 1280, 1366, 1600, 1920, 2560};
    for (const int display : displays)
        for (const Window w : windows) {
            if (w.width > static_cast<float>(display)) continue;  // a window is never wider than its display
            HudMetrics m;
            m.windowWidthPx = w.width;
            m.windowHeightPx = w.height;
            const float fit = std::clamp(std::min(w.width / 1280.0f, w.height / 720.0f), Ui::kMinStageFit, 2.0f);
            m.dpRatio = fit;
            m.contentFactor = std::min((fit <= 1.0f ? fit : 1.0f + (fit - 1.0f) * 0.5f) / fit, 1.0f);
            m.displayWidthPx = display;
            const std::string where = std::to_string(static_cast<int>(w.width)) + "x" +
                                      std::to_string(static_cast<int>(w.height)) + " on " + std::to_string(display);
            for (int i = 0; i < kHudBlockCount; ++i) {
                const HudBox a = hudLaidOutBox(m, i, HudLayoutItem{}, true);
                EXPECT_LE(a.y + a.height, hudHeightDp(m) + 0.5f) << where << " " << i;
                if (i == 3 || i == 11) continue;
                for (int j = i + 1; j < kHudBlockCount; ++j) {
                    if (j == 3 || j == 11) continue;
                    if (hudBoxesOverlap(hudDefaultScaledBox(reference, i), hudDefaultScaledBox(reference, j))) continue;
                    EXPECT_FALSE(hudBoxesOverlap(a, hudLaidOutBox(m, j, HudLayoutItem{}, true)))
                        << where << ": " << hudBlockTable[static_cast<std::size_t>(i)].elementId << " meets "
                        << hudBlockTable[static_cast<std::size_t>(j)].elementId;
                }
            }
        }
}

TEST_F(HudGameTest, MovedBlocksOverlapOnlyWhenTheirDefaultsDoNot) {
    ASSERT_FALSE(hudBoxesOverlap(defaults(6), defaults(9)));
    ASSERT_TRUE(hudBoxesOverlap(defaults(8), defaults(9)));
    EXPECT_FALSE(hudItemOverlaps(*game, 6));
    moveOnto(6, 9);
    EXPECT_TRUE(hudItemOverlaps(*game, 6));
    // A hidden block is never covered, nor does it cover.
    item(9).hidden = true;
    EXPECT_FALSE(hudItemOverlaps(*game, 6));
    item(9).hidden = false;
    item(6).hidden = true;
    EXPECT_FALSE(hudItemOverlaps(*game, 6));
    item(6).hidden = false;
    // The chat icon may sit anywhere on the chat.
    item(6) = HudLayoutItem{};
    moveOnto(8, 9);
    EXPECT_FALSE(hudItemOverlaps(*game, 8));
    // Editing the battle set, and indices outside the table, answer false.
    game->hud->hudEditorOpen = true;
    game->hud->hudEditBattleSet = true;
    EXPECT_FALSE(hudItemOverlaps(*game, 6));
    game->hud->hudEditorOpen = false;
    game->hud->hudEditBattleSet = false;
    EXPECT_FALSE(hudItemOverlaps(*game, 12));
    EXPECT_FALSE(hudItemOverlaps(*game, -1));
}

TEST_F(HudGameTest, BattleIndicesGoToTheBattleBlocksAndMobileScaleIsOne) {
    const HudBox expected = hudItemRect(*game, 3, true);
    const HudBox got = hudSlotRect(*game, 103, true);
    EXPECT_FLOAT_EQ(got.x, expected.x);
    EXPECT_FLOAT_EQ(got.y, expected.y);
    EXPECT_FLOAT_EQ(got.width, expected.width);
    EXPECT_FLOAT_EQ(got.height, expected.height);
    game->mobile = true;
    for (int i = 0; i < kHudBlockCount; ++i) EXPECT_FLOAT_EQ(hudElementScale(*game, i), 1.0f) << i;
    game->mobile = false;
    // The anchored point of a box corner is the laid-out box corner.
    item(2).scale = 1.3f;
    item(2).dx = 7;
    const HudBox box = hudSlotRect(*game, 2, false);
    const auto [x, y] = hudAnchoredPoint(*game, 2, box.x, box.y);
    const HudBox laid = slot(2);
    EXPECT_FLOAT_EQ(x, laid.x);
    EXPECT_FLOAT_EQ(y, laid.y);
}

}  // namespace
}  // namespace qz::test
