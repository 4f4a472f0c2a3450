// Scene ornaments drawn headless through the real renderer and read back:
// the fading decoration layer, the ground chevron with its notch, the front
// and back halves of the orbit, and nothing while the image still loads.
#include <gtest/gtest.h>

#include <string>

#include "hud/images/ImageCache.h"
#include "hud/images/SceneOrnaments.h"
#include "tests/world/scene/NpcSceneFixture.h"

namespace qz::test {
namespace {

constexpr int kR = 200, kG = 100, kB = 50;
const std::string kDot = "ui:img/orn/dot.png";

class SceneOrnamentsTest : public NpcSceneTest {
protected:
    std::vector<Art> art() const override { return {{"img/orn/dot.png", kR, kG, kB, 255, 16, 16}}; }
    void SetUp() override {
        NpcSceneTest::SetUp();
        enterMap(scene(2001));
    }
};

TEST_F(SceneOrnamentsTest, DecorationLayerAddsItsImageByTheSquareOfTheFade) {
    ASSERT_TRUE(load({kDot}));
    struct Case {
        double fade;
        int factor;  // v * v / 255 with v = round(clamp(fade) * 255)
    };
    const Case cases[] = {{1.7, 255}, {1.0, 255}, {0.5, 128 * 128 / 255}, {-0.2, 0}, {0.0, 0}};
    for (const Case& c : cases) {
        drawWorldFrame(90, 90, 1.0f, [&] { drawDecoLayer(*game, kDot.c_str(), c.fade, 100.0f, 100.0f, 2.0f); });
        EXPECT_PIXEL_NEAR(at(130, 130), kR * c.factor / 255, kG * c.factor / 255, kB * c.factor / 255, 3)
            << "fade " << c.fade;
        EXPECT_PIXEL_NEAR(at(134, 134), 0, 0, 0, 1) << "scaled by 2: 32 units wide";
    }
}

TEST_F(SceneOrnamentsTest, NothingIsDrawnWhileTheImageLoads) {
    const std::string loading = "ui:img/orn/ainda-nao.png";
    drawWorldFrame(90, 90, 1.0f, [&] {
        drawDecoLayer(*game, loading.c_str(), 1.0, 100.0f, 100.0f, 2.0f);
        drawSparkles(*game, readySprite(*game, loading), 0.3, 150.0f, 80.0f, 2.0f, 200.0f, 80.0f, true);
        drawOrbitSprites(*game, readySprite(*game, loading), 0.0, 150.0f, 150.0f, 100.0f, 100.0f, 2.0f, true);
    });
    for (float x = 95.0f; x < 300.0f; x += 10.0f)
        for (float y = 95.0f; y < 300.0f; y += 10.0f) EXPECT_PIXEL_NEAR(at(x, y), 0, 0, 0, 1) << x << "," << y;
}

TEST_F(SceneOrnamentsTest, GroundChevronPointsAtTheCentreWithANotchBehind) {
    drawWorldFrame(480, 400, 1.0f,
                   [&] { drawGroundQuad(*game, 0.0f, 5.0f, 0xffffffffu, false, 100.0f, 500.0f, 500.0f); });
    // Tip at (570, 500), wings at (630, 500 -/+ 16.5), notch at (616.8, 500).
    struct Case {
        float x, y;
        bool lit;
    };
    const Case cases[] = {{590, 500, true}, {600, 498, true}, {620, 510, true}, {625, 500, false},
                          {580, 510, false}, {565, 500, false}, {635, 500, false}};
    for (const Case& c : cases) {
        const int v = c.lit ? 255 : 0;
        EXPECT_PIXEL_NEAR(at(c.x, c.y), v, v, v, 2) << c.x << "," << c.y;
    }
    // Turned a quarter: the tip points up at the centre from below, flattened.
    drawWorldFrame(480, 400, 1.0f,
                   [&] { drawGroundQuad(*game, 90.0f, 5.0f, 0xffffffffu, false, 100.0f, 500.0f, 500.0f); });
    EXPECT_PIXEL_NEAR(at(500, 545), 255, 255, 255, 2);  // 0.55 x 80 below the centre
    EXPECT_PIXEL_NEAR(at(500, 600), 0, 0, 0, 1);
}

TEST_F(SceneOrnamentsTest, OrbitDrawsItsFrontAndBackHalvesApart) {
    ASSERT_TRUE(load({kDot}));
    const Sprite* dot = readySprite(*game, kDot);
    ASSERT_NE(dot, nullptr);
    // At phase 0 sprite 0 sits in front at (cx + 0.55 rx, cy), 22 units wide.
    const int front = 230;
    drawWorldFrame(90, 90, 1.0f, [&] { drawOrbitSprites(*game, dot, 0.0, 200.0f, 200.0f, 200.0f, 100.0f, 2.0f, true); });
    EXPECT_PIXEL_NEAR(at(310, 200), kR * front / 255, kG * front / 255, kB * front / 255, 3);
    drawWorldFrame(90, 90, 1.0f, [&] { drawOrbitSprites(*game, dot, 0.0, 200.0f, 200.0f, 200.0f, 100.0f, 2.0f, false); });
    EXPECT_PIXEL_NEAR(at(310, 200), 0, 0, 0, 1);
}

}  // namespace
}  // namespace qz::test
