// The scene's shadows and solid shapes drawn from the atlas page of the
// picture beside them: they look as drawn from their own textures, share the
// picture's batch, and stay right after the atlas is flushed or a page is
// recycled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "game/Game.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/scene/ActorDrawing.h"

namespace qz::test {
namespace {

int maxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
    return most;
}

class SceneBlocksTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        renderer.setRenderHook(nullptr);  // the scene's quads alone
    }

    // A green picture with a soft edge, as the atlas keeps a decoded image.
    Sprite addPicture(TextureAtlas& atlas) {
        std::vector<std::uint8_t> px(24 * 24 * 4, 0);
        for (int y = 2; y < 22; ++y)
            for (int x = 2; x < 22; ++x) {
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 24 + x) * 4];
                p[1] = p[3] = static_cast<std::uint8_t>(x == 2 || y == 2 ? 128 : 255);
            }
        return atlas.addTrimmed(px.data(), 24, 24);
    }

    struct Drawn {
        std::vector<std::uint8_t> pixels;
        int batches = 0;
    };
    // A picture, shadows of the sizes actors and pets use at whole and
    // fractional places, a solid box and the picture again.
    Drawn draw(const Sprite& picture, const Sprite* beside) {
        Drawn d;
        if (!renderer.beginFrame()) return d;
        renderer.setCamera(0.0f, 0.0f, 1.5f);
        drawSprite(*game, &picture, 10.0f, 10.0f, 48.0f, 48.0f, false, 0xffffffffu);
        drawSoftShadow(*game, 80.0f, 90.0f, 44.0f, 14.0f, 0.46f, beside);
        drawSoftShadow(*game, 140.3f, 40.6f, 36.0f * 0.82f, 13.0f, 0.36f, beside);
        drawSolidBeside(*game, beside, 30.5f, 110.25f, 60.0f, 20.0f, 0xc05ac8ffu);
        drawSprite(*game, &picture, 150.0f, 100.0f, 24.0f, 24.0f, true, 0xffffffffu);
        renderer.endFrame();
        int w = 0, h = 0;
        d.pixels = renderer.readPixels(w, h);
        d.batches = renderer.frameBatches;
        return d;
    }
};

TEST_F(SceneBlocksTest, ShadowsAndSolidsFromThePictureSPageLookTheSameInOneBatch) {
    struct Step {
        const char* what;
        void (*run)(Game&, bool dye);
    };
    const Step steps[] = {
        {"fresh atlas", [](Game&, bool) {}},
        {"after a recycle",
         [](Game& g, bool dye) { ASSERT_TRUE(dye ? recycleFullDyeAtlas(g) : recycleFullAtlas(g, true)); }},
        {"after a flush", [](Game& g, bool) { flushImageAtlas(g, "troca de mapa"); }},
    };
    for (TextureAtlas* atlas : {game->imageAtlas, game->dyeAtlas}) {
        ASSERT_NE(atlas, nullptr);
        const bool dye = atlas == game->dyeAtlas;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(dye ? "dye atlas, " : "image atlas, ") + step.what);
            step.run(*game, dye);
            if (atlas->pageCount() > 0) {
                EXPECT_EQ(atlas->pages[0].images, 0) << "the page was emptied";
            }
            // The first picture after the step lands on the emptied page's
            // first free place.
            const Sprite picture = addPicture(*atlas);
            ASSERT_TRUE(picture.page);
            const Drawn own = draw(picture, nullptr);
            const Drawn paged = draw(picture, &picture);
            EXPECT_EQ(own.batches, 4) << "picture, shadows, solid, picture";
            EXPECT_EQ(paged.batches, 1);
            EXPECT_EQ(maxDifference(own.pixels, paged.pixels), 0);
        }
    }
}

TEST_F(SceneBlocksTest, APictureOfNoSceneAtlasKeepsTheOwnTextures) {
    // The battle's skill atlas holds no scene blocks.
    const Sprite picture = addPicture(*game->skillAtlas);
    ASSERT_TRUE(picture.page);
    const Drawn own = draw(picture, nullptr);
    const Drawn beside = draw(picture, &picture);
    EXPECT_EQ(beside.batches, 4);
    EXPECT_EQ(maxDifference(own.pixels, beside.pixels), 0);
}

}  // namespace
}  // namespace qz::test
