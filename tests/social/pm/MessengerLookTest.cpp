// The messenger drawn through the real renderer: the unread toast near the
// top between the HUD's blocks, the window in the middle of the screen, and
// nothing of either while neither is meant to show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/social/pm/PmFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

struct PmMeanColour {
    double r = 0, g = 0, b = 0;
};

class PmLookTest : public PmTest {
protected:
    // The mean colour of a box of the last frame, in window pixels.
    PmMeanColour meanOf(int left, int top, int width, int height) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> pixels = renderer.readPixels(w, h);
        PmMeanColour out;
        if (pixels.empty()) return out;
        int n = 0;
        for (int y = top; y < top + height && y < h; ++y)
            for (int x = left; x < left + width && x < w; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                out.r += pixels[at];
                out.g += pixels[at + 1];
                out.b += pixels[at + 2];
                ++n;
            }
        if (n > 0) out.r /= n, out.g /= n, out.b /= n;
        return out;
    }
    // Steps until the loading screen of the map has gone (it waits for the
    // map's pictures, which the service sends while the steps run).
    bool mapShown() { return passLoadingScreen(0.1, 5); }
    // Keeps the last frame as a picture when QZ_TEST_SHOTS names a directory.
    void keepShot(const std::string& name) {
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/messenger-" + name + ".bmp");
        frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The dark warm brown of the messenger's boxes, unlike the green map under them.
    static bool messengerBrown(const PmMeanColour& c) { return c.r < 110 && c.r > c.b && c.g < 90 && c.b < 60; }
};

// At 800 x 600 one dp is 0.625 pixels: the toast (236 x 66 dp, 510 dp from
// the left, 64 dp from the top) covers 319..466 x 40..81, the window
// (660 x 460 dp, centred) 194..606 x 156..444, its list 200..337 x 187..437.
TEST_F(PmLookTest, TheToastAndTheWindowAreDrawnWhereTheyBelong) {
    ASSERT_TRUE(mapShown());
    frames(3);
    const PmMeanColour toastBefore = meanOf(340, 52, 100, 20);
    const PmMeanColour windowBefore = meanOf(220, 330, 90, 60);
    ASSERT_FALSE(messengerBrown(toastBefore));

    wisper("Oi! Vamos caçar juntos?", 556, "Bia");
    frames(3);
    ASSERT_TRUE(shown("toast"));
    keepShot("toast");
    const PmMeanColour toast = meanOf(340, 52, 100, 20);
    EXPECT_TRUE(messengerBrown(toast)) << toast.r << "," << toast.g << "," << toast.b;
    EXPECT_GT(std::abs(toast.g - toastBefore.g), 20.0);
    // The window is still closed.
    const PmMeanColour stillMap = meanOf(220, 330, 90, 60);
    EXPECT_LT(std::abs(stillMap.g - windowBefore.g), 10.0);

    act("toast");
    frames(3);
    const PmMeanColour window = meanOf(220, 330, 90, 60);
    EXPECT_TRUE(messengerBrown(window)) << window.r << "," << window.g << "," << window.b;
    // The toast is gone while the window is open.
    const PmMeanColour toastGone = meanOf(340, 52, 100, 20);
    EXPECT_FALSE(messengerBrown(toastGone)) << toastGone.r << "," << toastGone.g << "," << toastGone.b;

    keepShot("window");
    act("close");
    frames(3);
    const PmMeanColour after = meanOf(220, 330, 90, 60);
    EXPECT_LT(std::abs(after.r - windowBefore.r) + std::abs(after.g - windowBefore.g) + std::abs(after.b - windowBefore.b), 6.0);
}

}  // namespace
}  // namespace qz::test
