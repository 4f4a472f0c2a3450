// Blocks every atlas page keeps at one place: they filter as textures of
// their own, images never land on them, and they survive clearing a page,
// clearing the atlas and the opening of further pages.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/render/TextureAtlas.h"
#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace {

// An 8 x 4 premultiplied image whose every texel differs, edges included,
// so any texel read from outside the block shows.
std::vector<std::uint8_t> gradientImage() {
    std::vector<std::uint8_t> px(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 8 + x) * 4];
            const std::uint8_t a = static_cast<std::uint8_t>(120 + 17 * x + 9 * y);
            p[0] = static_cast<std::uint8_t>(a * x / 7);
            p[1] = static_cast<std::uint8_t>(a * y / 3);
            p[2] = static_cast<std::uint8_t>(a / 2);
            p[3] = a;
        }
    return px;
}

std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    return px;
}

// The largest difference of one channel between two frames.
int maxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
    return most;
}

class AtlasBlocksTest : public RenderTest {
protected:
    // The block and the reference both stretched over boxes that magnify
    // and shift them by fractions of a texel, so filtering reads the ring
    // around the block.
    struct Box {
        float x, y, w, h;
    };
    static constexpr Box kBoxes[] = {{2.0f, 3.0f, 48.0f, 24.0f}, {5.25f, 30.5f, 37.5f, 29.25f}};

    std::vector<std::uint8_t> drawn(const GpuTexture& tex, float u0, float v0, float u1, float v1,
                                    std::uint32_t colour) {
        frame([&] {
            for (const Box& b : kBoxes) renderer.drawQuad(tex, b.x, b.y, b.w, b.h, u0, v0, u1, v1, colour);
        });
        return pixels_;
    }
    std::vector<std::uint8_t> drawnBlock(const Sprite& s, std::uint32_t colour) {
        return drawn(s.page, s.u0, s.v0, s.u1, s.v1, colour);
    }

    // Images that fill every page to the last pixel.
    void fillPages(TextureAtlas& atlas) {
        const std::vector<std::uint8_t> red = solid(5, 5, 255, 0, 0);
        while (atlas.addTrimmed(red.data(), 5, 5).page) {
        }
    }
};

TEST_F(AtlasBlocksTest, ReservedBlocksLookLikeTheirOwnTexturesThroughClearsAndNewPages) {
    const std::vector<std::uint8_t> image = gradientImage();
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    const GpuTexture own = makeTexture(8, 4, image);
    const std::vector<std::uint8_t> reference = drawn(own, 0, 0, 1, 1, rgba(255, 255, 255, 200));
    const std::vector<std::uint8_t> solidReference =
        drawn(renderer.whiteTexture, 0, 0, 1, 1, rgba(200, 100, 50, 128));

    TextureAtlas atlas(renderer, 64, 2);
    EXPECT_EQ(atlas.reserveBlock(white.data(), 4, 4), 0);
    EXPECT_EQ(atlas.reserveBlock(image.data(), 8, 4), 1);
    fillPages(atlas);  // images packed right beside and below the blocks
    ASSERT_EQ(atlas.pageCount(), 2);

    struct Step {
        const char* what;
        void (*run)(TextureAtlas&);
    };
    const Step steps[] = {
        {"filled pages", [](TextureAtlas&) {}},
        {"page cleared and filled again", [](TextureAtlas& a) { a.clearPage(1); }},
        {"atlas cleared and filled again", [](TextureAtlas& a) { a.clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(atlas);
        fillPages(atlas);
        ASSERT_EQ(atlas.pageCount(), 2);
        for (int p = 0; p < atlas.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const GpuTexture& page = atlas.pages[static_cast<std::size_t>(p)].texture;
            const Sprite block = atlas.reservedOn(1, page);
            ASSERT_EQ(block.page.texture, page.texture);
            EXPECT_EQ(block.width, 8);
            EXPECT_EQ(block.height, 4);
            EXPECT_EQ(maxDifference(drawnBlock(block, rgba(255, 255, 255, 200)), reference), 0);
            const Sprite whiteBlock = atlas.reservedOn(0, page);
            ASSERT_TRUE(whiteBlock.page);
            EXPECT_EQ(maxDifference(drawnBlock(whiteBlock, rgba(200, 100, 50, 128)), solidReference), 0);
        }
    }
}

TEST_F(AtlasBlocksTest, ImagesAreNeverPlacedOverTheBlocks) {
    const std::vector<std::uint8_t> image = gradientImage();
    TextureAtlas atlas(renderer, 64, 1);
    ASSERT_EQ(atlas.reserveBlock(image.data(), 8, 4), 0);
    atlas.clearPage(0);  // no page yet: nothing to clear
    std::vector<Sprite> images;
    const std::vector<std::uint8_t> red = solid(5, 5, 255, 0, 0);
    for (Sprite s = atlas.addTrimmed(red.data(), 5, 5); s.page; s = atlas.addTrimmed(red.data(), 5, 5))
        images.push_back(s);
    ASSERT_FALSE(images.empty());
    const Sprite block = atlas.reservedOn(0, atlas.pages[0].texture);
    // The block with its ring of edge texels, in page pixels.
    const float x0 = block.u0 * 64 - 1, x1 = block.u1 * 64 + 1, y0 = block.v0 * 64 - 1, y1 = block.v1 * 64 + 1;
    for (const Sprite& s : images) {
        const bool apart = s.u1 * 64 <= x0 || x1 <= s.u0 * 64 || s.v1 * 64 <= y0 || y1 <= s.v0 * 64;
        EXPECT_TRUE(apart) << s.u0 * 64 << "," << s.v0 * 64;
    }
    EXPECT_EQ(atlas.pages[0].images, static_cast<int>(images.size())) << "blocks are not counted as images";
}

TEST_F(AtlasBlocksTest, OnlyPlacedBlocksOnTheAtlasOwnPagesAreAnswered) {
    const std::vector<std::uint8_t> image = gradientImage();
    const std::vector<std::uint8_t> big = solid(70, 4, 0, 0, 255);
    TextureAtlas atlas(renderer, 64, 2);
    TextureAtlas other(renderer, 64, 1);
    EXPECT_EQ(atlas.reserveBlock(big.data(), 70, 4), 0);  // wider than a page
    EXPECT_EQ(atlas.reserveBlock(image.data(), 8, 4), 1);
    EXPECT_EQ(atlas.reserveBlock(nullptr, 8, 4), 2);
    const std::vector<std::uint8_t> red = solid(5, 5, 255, 0, 0);
    const Sprite first = atlas.addTrimmed(red.data(), 5, 5);
    const Sprite foreign = other.addTrimmed(red.data(), 5, 5);
    ASSERT_TRUE(first.page && foreign.page);
    EXPECT_EQ(atlas.reserveBlock(image.data(), 8, 4), 3);  // after an image: never placed

    struct Case {
        int block;
        const GpuTexture* page;
        bool answered;
    };
    const Case cases[] = {
        {1, &first.page, true},           {0, &first.page, false}, {2, &first.page, false},
        {3, &first.page, false},          {-1, &first.page, false}, {4, &first.page, false},
        {1, &foreign.page, false},        {1, &renderer.whiteTexture, false},
    };
    for (const Case& c : cases) {
        const Sprite s = atlas.reservedOn(c.block, *c.page);
        EXPECT_EQ(static_cast<bool>(s.page), c.answered) << "block " << c.block;
    }
}

} // namespace
} // namespace qz::test
