// The opaque ground a frame starts with is kept painted while it stays the
// same: frames drawn from the kept ground show the pixels drawing it gives,
// in the window and read back, and a ground that changed in any way it is
// drawn from is drawn again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace {

// What can change between two frames of the same scene.
struct Ground {
    float cameraX = -3.25f;
    float cameraY = -2.5f;
    float zoom = 1.37f;
    float quadX = 0.0f;
};

class KeptGround : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        // Four opaque texels stretched over the window: linear filtering
        // gives every pixel its own blend of them.
        ground = makeTexture(2, 2, kTexels);
        ASSERT_TRUE(ground);
        frame([] {});   // applies the upload
    }
    void TearDown() override {
        renderer.releaseTexture(ground);
        RenderTest::TearDown();
    }

    // The ground under a camera, then a translucent box and a box in window
    // pixels over it: the frame goes on after the ground.
    void drawScene(const Ground& g) {
        renderer.setCamera(g.cameraX, g.cameraY, g.zoom);
        renderer.drawQuad(ground, g.quadX, 0, 60, 52, 0, 0, 1, 1, rgba(255, 255, 255));
        renderer.setScreenView();
        fill(10, 12, 30, 20, rgba(0, 200, 255, 120));
        fill(40, 40, 8, 8, rgba(250, 250, 250));
    }

    struct Shot {
        std::vector<std::uint8_t> readBack, window;
    };
    Shot shot(const Ground& g) {
        Shot out;
        frame([&] { drawScene(g); });
        out.readBack = pixels_;
        int w = 0, h = 0;
        out.window = renderer.readWindowPixels(w, h);
        return out;
    }

    // The first pixel whose colour differs, -1 when none does (a window
    // without an alpha channel reads as opaque; every frame is opaque).
    static int rgbDiffers(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size()) return -2;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (i % 4 != 3 && a[i] != b[i]) return static_cast<int>(i / 4);
        return -1;
    }

    static inline const std::vector<std::uint8_t> kTexels = {200, 30, 30, 255, 30, 200, 30, 255,
                                                             30, 30, 200, 255, 220, 220, 40, 255};
    GpuTexture ground;
};

TEST_F(KeptGround, FramesFromTheKeptGroundShowThePixelsDrawingItGives) {
    const Ground g;
    // The first frame draws its ground; the ones after it start the same
    // and are drawn from the kept one.
    const Shot first = shot(g);
    ASSERT_EQ(first.window.size(), first.readBack.size());
    EXPECT_EQ(rgbDiffers(first.window, first.readBack), -1) << "window against read-back";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 2));
        const Shot later = shot(g);
        EXPECT_EQ(rgbDiffers(later.window, first.window), -1) << "window";
        EXPECT_EQ(later.readBack, first.readBack) << "read-back";
    }
    // The ground is not uniform: the comparisons above compare a gradient.
    int shades = 0;
    for (int x = 1; x < kWidth; ++x) {
        const Rgb a = at(x - 1, 5), b = at(x, 5);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++shades;
    }
    EXPECT_GT(shades, kWidth / 4);
}

TEST_F(KeptGround, AGroundThatChangedIsDrawnAgain) {
    const std::vector<std::uint8_t> otherTexels = {30, 30, 30, 255, 250, 120, 0, 255,
                                                   90, 0, 160, 255, 10, 140, 140, 255};
    struct Change {
        const char* what;
        std::function<void(Ground&)> apply;   // the scene's next state
        bool texels;                          // new texels go up first
    };
    const Change changes[] = {
        {"its texels uploaded again", [](Ground&) {}, true},
        {"the camera moved", [](Ground& g) { g.cameraX += 1.5f; g.zoom = 1.21f; }, false},
        {"its quad moved", [](Ground& g) { g.quadX = 3.0f; }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        renderer.uploadTexture(ground, 0, 0, 2, 2, kTexels.data());
        Ground before;
        // Kept after the first frame's read-back draws it a second time.
        shot(before);
        const Shot kept = shot(before);

        Ground after = before;
        c.apply(after);
        if (c.texels) renderer.uploadTexture(ground, 0, 0, 2, 2, otherTexels.data());
        const Shot changed = shot(after);
        EXPECT_GE(rgbDiffers(changed.readBack, kept.readBack), 0) << "the change shows";

        // The same scene drawn after a frame that kept no ground.
        frame([&] { fill(0, 0, 8, 8, rgba(255, 255, 255, 100)); });
        const Shot fresh = shot(after);
        EXPECT_EQ(rgbDiffers(changed.window, fresh.window), -1) << "window";
        EXPECT_EQ(changed.readBack, fresh.readBack) << "read-back";
    }
}

} // namespace
} // namespace qz::test
