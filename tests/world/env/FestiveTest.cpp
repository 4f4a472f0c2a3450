// Festive maps: the light spots found in object images, and the Christmas
// logo on the auctioneer's building of the citadel.
#include <gtest/gtest.h>

#include <vector>

#include "app/render/Renderer.h"
#include "tests/world/env/EnvTestFixture.h"
#include "world/World.h"
#include "world/env/Environment.h"

namespace qz::test {
namespace {

// Checks light spots found in object images and the festive logo drawn on a building. For the
// spots, a scene is entered and its lamps drawn once, then generated pictures go straight to the
// detector and its results are read from the table in the environment state. For the logo, frames
// are drawn with and without the right map and NPC, and single pixels are tested for red.
class FestiveTest : public EnvTest {
protected:
    // A festive scene whose lamp image the frame asks the workers to analyse.
    void festiveScene() {
        enterMap(2000, 480, 480, json::array({json{{"url", "/obj/arvore.png"}, {"fx", {{"type", "natal-star"}}}},
                                              json{{"url", "/obj/lamp.png"}, {"x", 5}, {"y", 5}}}));
        ASSERT_TRUE(renderer.beginFrame());
        // The lamps have to be drawn within a frame before detectLightPoints is called, as this is
        // where the lamp image is asked for.
        drawStreetLamps(*game, 0, 0, 1, true);
        renderer.endFrame();
    }
    // A dark picture with bright red squares of the given side (pixels) at
    // the given top-left corners.
    static std::vector<std::uint8_t> picture(int w, int h, std::vector<std::pair<int, int>> spots, int side) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
        // The buffer starts as zeros, so setting every fourth byte makes it opaque black.
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        for (auto [sx, sy] : spots)
            for (int y = sy; y < sy + side; ++y)
                for (int x = sx; x < sx + side; ++x) {
                    // Squares are written without a bounds check, so each must fit inside the
                    // picture.
                    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u];
                    p[0] = 250, p[1] = 40, p[2] = 30;
                }
        return px;
    }
    // Null means the image was never analysed, while a pointer to an empty list means it was and
    // has no lights. The pointer goes stale once the table is cleared.
    const std::vector<LightPoint>* points(const std::string& url) {
        auto& table = *game->world->env.lightPoints;
        const auto it = table.points.find(url);
        return it == table.points.end() ? nullptr : &it->second;
    }
};

TEST_F(FestiveTest, LightSpotsAreSmallBrightPatches) {
    festiveScene();
    struct Case {
        const char* what;
        int w, h, side;
        std::vector<std::pair<int, int>> spots;
        std::size_t lights;
    };
    const Case cases[] = {
        {"one small spot", 90, 90, 9, {{30, 30}}, 1},                // 3 x 3 sample cells
        {"two spots", 90, 90, 6, {{3, 3}, {60, 60}}, 2},
        {"a spot of 41 or more cells", 90, 90, 21, {{30, 30}}, 0},  // 7 x 7 cells
        {"a 2 x 2 image", 2, 2, 0, {}, 0},
    };
    for (const Case& c : cases) {
        // Every case uses the same url, so the result of the row before has to go first.
        game->world->env.lightPoints->points.clear();
        const std::vector<std::uint8_t> px = picture(c.w, c.h, c.spots, c.side);
        detectLightPoints(*game, "/obj/lamp.png", px.data(), px.size(), c.w, c.h);
        const std::vector<LightPoint>* found = points("/obj/lamp.png");
        ASSERT_NE(found, nullptr) << c.what << ": analysed once, even when empty";
        EXPECT_EQ(found->size(), c.lights) << c.what;
        if (c.lights == 1) {
            // Positions are fractions of the image. A 9 pixel square starting at 30 has its centre
            // at 34.5, and 34.5 / 90 is about 0.383; the tolerance of 0.04 is 3.6 pixels.
            EXPECT_NEAR((*found)[0].x, (30 + 4.5) / 90.0, 0.04) << c.what;
            EXPECT_NEAR((*found)[0].y, (30 + 4.5) / 90.0, 0.04) << c.what;
            EXPECT_EQ((*found)[0].r, 250) << c.what;
        }
    }
    // Images of other objects are not analysed; a short buffer is refused.
    const std::vector<std::uint8_t> px = picture(90, 90, {{30, 30}}, 9);
    detectLightPoints(*game, "/outro.png", px.data(), px.size(), 90, 90);
    EXPECT_EQ(points("/outro.png"), nullptr);
    game->world->env.lightPoints->points.clear();
    // A 90 x 90 picture needs 32400 bytes. With 32396 no entry is made, not even an empty one.
    detectLightPoints(*game, "/obj/lamp.png", px.data(), px.size() - 4, 90, 90);
    EXPECT_EQ(points("/obj/lamp.png"), nullptr);
}

TEST_F(FestiveTest, LogoOnTheAuctioneersBuilding) {
    // Returns the pixels, so it uses EXPECT: an ASSERT would need a lambda that returns void.
    auto drawLogo = [&]() -> std::vector<std::uint8_t> {
        renderer.setRenderHook(nullptr);
        EXPECT_TRUE(renderer.beginFrame());
        // With the camera at the origin and scale 1, world units and window pixels coincide.
        renderer.setCamera(0, 0, 1);
        drawFestiveLogo(*game);
        renderer.endFrame();
        renderer.setRenderHook([this] { ui.render(); });
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    };
    auto red = [](const std::vector<std::uint8_t>& px, int x, int y) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4u];
        return p[0] > 100 && p[1] < 60 && p[2] < 60;
    };
    enterMap(8, 480, 480);
    readNpcJson(*game, json{{"nid", 5}, {"name", "Leiloeiro"}, {"x", 100}, {"y", 300}}, 0);
    drawLogo();
    EXPECT_FALSE(game->world->env.festiveLogo) << "only the citadel";
    enterMap(9, 480, 480);
    drawLogo();
    EXPECT_FALSE(game->world->env.festiveLogo) << "no auctioneer yet";
    readNpcJson(*game, json{{"nid", 5}, {"name", "Leiloeiro"}, {"x", 100}, {"y", 300}}, 0);
    // A second NPC of the same name must not move the logo. At the same offset from (10, 10) it
    // would lie above the window, and the red pixel below would be missing.
    readNpcJson(*game, json{{"nid", 9}, {"name", "Leiloeiro"}, {"x", 10}, {"y", 10}}, 0);
    // The first frame loads the picture; the next draws it on the front,
    // a slanted quad from about (100.6, 78.5) to (212.4, 250.6).
    std::vector<std::uint8_t> px = drawLogo();
    ASSERT_TRUE(game->world->env.festiveLogo);
    EXPECT_FALSE(red(px, 102, 135));
    px = drawLogo();
    EXPECT_TRUE(red(px, 102, 135));
    // Both points lie outside the quad, x 300 to the right of 212.4 and x 20 to the left of 100.6,
    // so red there would mean a misplaced or oversized logo.
    EXPECT_FALSE(red(px, 300, 20));
    EXPECT_FALSE(red(px, 20, 220));
}

}  // namespace
}  // namespace qz::test
