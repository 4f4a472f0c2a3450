// Atlas packing, trimming, masks, page limits and page reuse; the pages'
// contents are checked by drawing a whole page 1:1 and reading it back.
#include <algorithm>
#include <vector>

#include "app/render/TextureAtlas.h"
#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace {

// A w x h premultiplied image filled with one opaque colour.
std::vector<std::uint8_t> solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

class AtlasTest : public RenderTest {
protected:
    Sprite add(TextureAtlas& atlas, int w, int h, std::uint8_t r = 255, std::uint8_t g = 255, std::uint8_t b = 255) {
        const auto px = solidImage(w, h, r, g, b);
        return atlas.addTrimmed(px.data(), w, h);
    }
    // Draws a 64-pixel page over the whole window, texel for pixel.
    void showPage(const AtlasPage& page) {
        frame([&] { renderer.drawQuad(page.texture, 0, 0, 64, 64, 0, 0, 1, 1, rgba(255, 255, 255)); });
    }
};

TEST_F(AtlasTest, ShelvesPackLeftToRightWithOnePixelOfPaddingAroundEachImage) {
    TextureAtlas atlas(renderer, 64, 2);
    const Sprite a = add(atlas, 10, 8, 255, 0, 0);
    const Sprite b = add(atlas, 20, 12, 0, 0, 255);
    const Sprite c = add(atlas, 40, 5, 0, 255, 0);   // no room beside b: next shelf
    ASSERT_TRUE(a.page && b.page && c.page);
    EXPECT_EQ(atlas.pageCount(), 1);
    EXPECT_EQ(a.page.texture, c.page.texture);
    EXPECT_FLOAT_EQ(a.u0 * 64, 1);
    EXPECT_FLOAT_EQ(a.v0 * 64, 1);
    EXPECT_FLOAT_EQ(a.u1 * 64, 11);
    EXPECT_FLOAT_EQ(a.v1 * 64, 9);
    EXPECT_FLOAT_EQ(b.u0 * 64, 12);
    EXPECT_FLOAT_EQ(b.v0 * 64, 1);
    EXPECT_FLOAT_EQ(c.u0 * 64, 1);
    EXPECT_FLOAT_EQ(c.v0 * 64, 14);   // below the tallest image of the first shelf and its padding
    EXPECT_EQ(atlas.pages[0].images, 3);

    showPage(atlas.pages[0]);
    EXPECT_RGB_NEAR(at(1, 1), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(10, 8), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(11, 4), 0, 0, 0, 0);   // padding column between a and b
    EXPECT_RGB_NEAR(at(12, 4), 0, 0, 255, 0);
    EXPECT_RGB_NEAR(at(0, 0), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(at(4, 13), 0, 0, 0, 0);   // padding row above c
    EXPECT_RGB_NEAR(at(4, 14), 0, 255, 0, 0);
}

TEST_F(AtlasTest, TrimmingKeepsTheNonTransparentBoxAndItsMask) {
    TextureAtlas atlas(renderer, 64, 1);
    // 12 x 6 image; opaque pixels form an L inside the box x 2..11, y 1..3,
    // so the box is 10 bits wide (rows do not start on byte boundaries).
    std::vector<std::uint8_t> px(12 * 6 * 4, 0);
    auto set = [&](int x, int y) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 12 + x) * 4];
        p[0] = p[3] = 255;
    };
    for (int y = 1; y <= 3; ++y) set(2, y);
    for (int x = 2; x <= 11; ++x) set(x, 3);
    const Sprite s = atlas.addTrimmed(px.data(), 12, 6);
    ASSERT_TRUE(s.page);
    EXPECT_EQ(s.width, 10);
    EXPECT_EQ(s.height, 3);
    EXPECT_EQ(s.trimX, 2);
    EXPECT_EQ(s.trimY, 1);
    EXPECT_EQ(s.sourceWidth, 12);
    EXPECT_EQ(s.sourceHeight, 6);
    EXPECT_FLOAT_EQ(s.scale, 1.0f);
    ASSERT_TRUE(s.mask);
    ASSERT_EQ(s.mask->size(), 4u);   // 30 bits
    // Row 0: bit 0 only; row 1: bit 10; row 2: bits 20..29.
    EXPECT_EQ((*s.mask)[0], 0x01);
    EXPECT_EQ((*s.mask)[1], 0x04);
    EXPECT_EQ((*s.mask)[2], 0xF0);
    EXPECT_EQ((*s.mask)[3], 0x3F);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(s.maskBit(x, y), x == 0 || y == 2) << x << "," << y;
    EXPECT_FLOAT_EQ((s.u1 - s.u0) * 64, 10);
    EXPECT_FLOAT_EQ((s.v1 - s.v0) * 64, 3);
}

// Shapes whose box is easy to get wrong: touching each border, one pixel,
// a diagonal that widens the box row by row on both sides, colour under
// zero alpha (transparent all the same), a box whose rows do not start on a
// byte of the mask. The box and every mask bit must be what a plain scan of
// every pixel finds.
TEST_F(AtlasTest, TrimmedBoxAndMaskMatchAScanOfEveryPixel) {
    struct Shape {
        const char* name;
        int w, h;
        bool (*solid)(int x, int y, int w, int h);
    };
    const Shape shapes[] = {
        {"whole", 5, 3, [](int, int, int, int) { return true; }},
        {"one pixel", 7, 9, [](int x, int y, int, int) { return x == 4 && y == 6; }},
        {"corners", 9, 6, [](int x, int y, int w, int h) { return (x == 0 || x == w - 1) && (y == 0 || y == h - 1); }},
        {"last column", 6, 5, [](int x, int y, int w, int) { return x == w - 1 && y > 1; }},
        {"last column of an odd width", 7, 5, [](int x, int y, int w, int) { return x == w - 1 && y >= 1 && y <= 3; }},
        {"widening diagonal", 13, 11, [](int x, int y, int, int) { return y >= 2 && (x == 6 - y / 2 || x == 6 + y / 2); }},
        {"ragged rows", 11, 7, [](int x, int y, int, int) { return (x * 7 + y * 3) % 5 == 0 && x > 1 && y < 6; }},
        // Wide enough for several groups of eight pixels a row, odd so
        // that no row starts on a byte of the mask, with clear margins of
        // odd and even widths on both sides.
        {"wide ragged rows", 41, 9, [](int x, int y, int, int) { return (x * 5 + y * 11) % 7 < 3 && x > 2 && x < 38 && y > 0; }},
        {"wide even margins", 30, 4, [](int x, int y, int, int) { return x >= 4 && x < 26 && (x + y) % 3 != 0; }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        TextureAtlas atlas(renderer, 64, 1);
        std::vector<std::uint8_t> px(static_cast<std::size_t>(shape.w * shape.h * 4), 0);
        int left = shape.w, top = shape.h, right = -1, bottom = -1;
        for (int y = 0; y < shape.h; ++y)
            for (int x = 0; x < shape.w; ++x) {
                std::uint8_t* p = &px[static_cast<std::size_t>((y * shape.w + x) * 4)];
                if (!shape.solid(x, y, shape.w, shape.h)) {
                    p[0] = p[1] = 90;  // colour without alpha counts as clear
                    continue;
                }
                p[2] = p[3] = static_cast<std::uint8_t>(1 + (x + y) % 255);
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        const Sprite s = atlas.addTrimmed(px.data(), shape.w, shape.h);
        ASSERT_TRUE(s.page);
        EXPECT_EQ(s.trimX, left);
        EXPECT_EQ(s.trimY, top);
        ASSERT_EQ(s.width, right - left + 1);
        ASSERT_EQ(s.height, bottom - top + 1);
        ASSERT_TRUE(s.mask);
        ASSERT_EQ(s.mask->size(), static_cast<std::size_t>(s.width * s.height + 7) / 8);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                EXPECT_EQ(s.maskBit(x, y), shape.solid(x + left, y + top, shape.w, shape.h)) << x << "," << y;
        const int spare = s.width * s.height % 8;
        if (spare != 0) EXPECT_EQ(s.mask->back() >> spare, 0) << "bits past the box stay clear";
    }
}

TEST_F(AtlasTest, FullyTransparentImageBecomesOneClearPixel) {
    TextureAtlas atlas(renderer, 64, 1);
    const std::vector<std::uint8_t> clear(5 * 5 * 4, 0);
    const Sprite s = atlas.addTrimmed(clear.data(), 5, 5);
    ASSERT_TRUE(s.page);
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);
    EXPECT_EQ(s.sourceWidth, 5);
    EXPECT_FALSE(s.maskBit(0, 0));
}

// A picture handed over as the box of its figure, with where that box lies
// in the clear rest, gives the sprite and the page pixels the whole picture
// gives; a box that does not fit in its surround is refused.
TEST_F(AtlasTest, ABoxInItsClearSurroundGivesTheSpriteOfTheWholePicture) {
    const int w = 21, h = 16, boxX = 3, boxY = 2, boxW = 15, boxH = 12;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(w * h * 4), 0);
    for (int y = 4; y <= 11; ++y)
        for (int x = 6; x <= 14; ++x) {
            if ((x * 3 + y) % 4 == 0) continue;
            std::uint8_t* p = &picture[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(20 * x), p[1] = static_cast<std::uint8_t>(15 * y), p[3] = 255;
        }
    picture[static_cast<std::size_t>((5 * w + 6) * 4)] = 0;  // the box's left column keeps a hole
    std::vector<std::uint8_t> box;
    for (int y = boxY; y < boxY + boxH; ++y)
        box.insert(box.end(), picture.begin() + (y * w + boxX) * 4, picture.begin() + (y * w + boxX + boxW) * 4);
    TextureAtlas whole(renderer, 64, 1), part(renderer, 64, 1);
    const Sprite a = whole.addTrimmed(picture.data(), w, h);
    const Sprite b = part.addTrimmed(box.data(), boxW, boxH, {boxX, boxY, w, h});
    ASSERT_TRUE(a.page && b.page);
    EXPECT_EQ(b.trimX, a.trimX);
    EXPECT_EQ(b.trimY, a.trimY);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.sourceWidth, w);
    EXPECT_EQ(b.sourceHeight, h);
    EXPECT_FLOAT_EQ(b.u0, a.u0);
    EXPECT_FLOAT_EQ(b.v0, a.v0);
    EXPECT_FLOAT_EQ(b.u1, a.u1);
    EXPECT_FLOAT_EQ(b.v1, a.v1);
    ASSERT_TRUE(a.mask && b.mask);
    EXPECT_EQ(*b.mask, *a.mask);
    showPage(whole.pages[0]);
    const std::vector<std::uint8_t> wholePage = pixels_;
    showPage(part.pages[0]);
    EXPECT_EQ(pixels_, wholePage);

    LogCapture log;
    EXPECT_FALSE(part.addTrimmed(box.data(), boxW, boxH, {w - boxW + 1, boxY, w, h}).page);
    EXPECT_FALSE(part.addTrimmed(box.data(), boxW, boxH, {-1, boxY, w, h}).page);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AtlasTest, BadImagesGiveEmptySpritesWithoutFillingTheAtlas) {
    TextureAtlas atlas(renderer, 64, 1);
    LogCapture log;
    EXPECT_FALSE(atlas.addTrimmed(nullptr, 4, 4).page);
    const auto px = solidImage(4, 4, 1, 2, 3);
    EXPECT_FALSE(atlas.addTrimmed(px.data(), 0, 4).page);
    EXPECT_FALSE(add(atlas, 63, 10).page);   // wider than a page with its padding
    EXPECT_FALSE(atlas.full);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(add(atlas, 62, 10).page);
}

TEST_F(AtlasTest, PageLimitSetsFullAndClearingReusesPages) {
    TextureAtlas atlas(renderer, 64, 2);
    // 30 x 30 images: cells of 31, two per shelf, two shelves per page.
    std::vector<Sprite> sprites;
    for (int i = 0; i < 8; ++i) sprites.push_back(add(atlas, 30, 30));
    for (const Sprite& s : sprites) EXPECT_TRUE(s.page);
    EXPECT_EQ(atlas.pageCount(), 2);
    EXPECT_EQ(atlas.pageOf(sprites[3].page), 0);
    EXPECT_EQ(atlas.pageOf(sprites[4].page), 1);
    EXPECT_EQ(atlas.pageOf(GpuTexture{}), -1);
    EXPECT_EQ(atlas.pageOf(renderer.whiteTexture), -1);
    EXPECT_FALSE(atlas.full);

    const Sprite ninth = add(atlas, 30, 30);
    EXPECT_FALSE(ninth.page);
    EXPECT_TRUE(atlas.full);
    EXPECT_EQ(atlas.pageCount(), 2);

    atlas.clearPage(-1);
    atlas.clearPage(2);   // invalid indexes are ignored
    atlas.clearPage(1);
    EXPECT_EQ(atlas.pages[1].images, 0);
    const Sprite reused = add(atlas, 30, 30);
    ASSERT_TRUE(reused.page);
    EXPECT_EQ(atlas.pageOf(reused.page), 1);
    EXPECT_FLOAT_EQ(reused.u0 * 64, 1);
    EXPECT_FLOAT_EQ(reused.v0 * 64, 1);

    GpuTexture firstPage = atlas.pages[0].texture;
    atlas.clear();
    EXPECT_EQ(atlas.pageCount(), 1);
    EXPECT_FALSE(atlas.full);
    EXPECT_EQ(atlas.pages[0].texture.texture, firstPage.texture);
    EXPECT_EQ(atlas.pages[0].images, 0);
    const Sprite afterClear = add(atlas, 30, 30);
    EXPECT_EQ(afterClear.page.texture, firstPage.texture);
    EXPECT_FLOAT_EQ(afterClear.u0 * 64, 1);
}

TEST_F(AtlasTest, ReusedPageShowsNoOldPixelsAroundNewImages) {
    TextureAtlas atlas(renderer, 64, 1);
    add(atlas, 8, 8, 255, 0, 0);
    atlas.clearPage(0);
    add(atlas, 3, 3, 0, 255, 0);
    showPage(atlas.pages[0]);
    EXPECT_RGB_NEAR(at(2, 2), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(at(4, 2), 0, 0, 0, 0);    // the padding frame cleared the old red
    EXPECT_RGB_NEAR(at(2, 4), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(at(6, 6), 255, 0, 0, 0);  // beyond the frame the page is simply reused
}

// A page is never made transparent as a whole: what its images are drawn
// from must come with their own uploads. Drawn scaled with linear filtering,
// at the edges of a cell as well as inside it, green images over a blue
// background show green, blue and their blends, never the red of an image
// that filled the page before it was cleared, nor whatever a fresh page
// held.
struct FilteredDraw {
    const char* name;
    bool reusedPage;  // a red image filled the page before it was cleared
    float scale;      // drawn size over the image's size
};

class AtlasFilteringTest : public AtlasTest, public ::testing::WithParamInterface<FilteredDraw> {};

TEST_P(AtlasFilteringTest, ScaledImagesShowNothingOfThePageAroundThem) {
    const FilteredDraw& draw = GetParam();
    TextureAtlas atlas(renderer, 64, 1);
    if (draw.reusedPage) {
        add(atlas, 62, 62, 255, 0, 0);
        frame([] {});  // the red goes up
        atlas.clearPage(0);
    }
    // Two beside each other on the first shelf and one below them.
    const Sprite sprites[] = {add(atlas, 5, 4, 0, 255, 0), add(atlas, 3, 6, 0, 255, 0), add(atlas, 7, 2, 0, 255, 0)};
    for (const Sprite& s : sprites) {
        ASSERT_TRUE(s.page);
        SCOPED_TRACE(::testing::Message() << "sprite at " << s.u0 * 64 << "," << s.v0 * 64);
        const float w = static_cast<float>(s.width) * draw.scale, h = static_cast<float>(s.height) * draw.scale;
        frame([&] {
            fill(0, 0, kWidth, kHeight, rgba(0, 0, 255));
            // A third of a pixel off the grid, so that every pixel of the
            // edges reads between two texels.
            renderer.drawQuad(s, 10.33f, 10.33f, w, h, s.u0, s.v0, s.u1, s.v1, rgba(255, 255, 255));
        });
        int greenSeen = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = at(x, y);
                EXPECT_LE(c.r, 2) << "at " << x << "," << y;
                EXPECT_NEAR(c.g + c.b, 255, 3) << "at " << x << "," << y;
                greenSeen += c.g > 128;
            }
        EXPECT_GT(greenSeen, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, AtlasFilteringTest,
                         ::testing::Values(FilteredDraw{"FreshPageEnlarged", false, 3.7f},
                                           FilteredDraw{"ReusedPageEnlarged", true, 3.7f},
                                           FilteredDraw{"ReusedPageAsIs", true, 1.0f},
                                           FilteredDraw{"ReusedPageReduced", true, 0.6f}),
                         [](const ::testing::TestParamInfo<FilteredDraw>& info) { return info.param.name; });

// A large page holds texture storage only down to the rows its images
// reach and grows as images go lower. Images placed before it grew draw the
// same pixels after, filtered and scaled off the pixel grid; images placed
// low on the page draw their own texels; and its storage is smaller than a
// whole page until images reach the bottom.
TEST_F(AtlasTest, LargePageGrowsWithItsImagesAndDrawsTheSamePixels) {
    constexpr int kPage = 2048;
    // Every texel its own colour, so a row or column off shows.
    auto pattern = [](int w, int h, int seed) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = static_cast<std::uint8_t>(x * 37 + seed);
                p[1] = static_cast<std::uint8_t>(y * 53 + seed * 3);
                p[2] = static_cast<std::uint8_t>((x ^ y) * 29 + seed * 7);
                p[3] = 255;
            }
        return px;
    };
    TextureAtlas atlas(renderer, kPage, 1);
    const auto small = pattern(9, 7, 1);
    const Sprite first = atlas.addTrimmed(small.data(), 9, 7);
    ASSERT_TRUE(first.page);
    const std::size_t fullPage = std::size_t{kPage} * kPage * 4;
    const std::size_t startBytes = atlas.textureBytes();
    EXPECT_LT(startBytes, fullPage / 2);
    auto drawFirst = [&] {
        frame([&] {
            fill(0, 0, kWidth, kHeight, rgba(0, 0, 255));
            renderer.drawQuad(first, 5.33f, 4.33f, 9 * 4.7f, 7 * 3.1f, first.u0, first.v0, first.u1, first.v1,
                              rgba(255, 255, 255));
        });
        return pixels_;
    };
    const std::vector<std::uint8_t> before = drawFirst();

    // The bottom left 64 x 64 texels of an image, texel for pixel (within
    // what 16-bit texture coordinates place on a texel centre: a row off
    // would be tens of levels off).
    auto expectTexels = [&](const Sprite& sprite, const std::vector<std::uint8_t>& source, int width, int height) {
        const int w = std::min(width, kWidth), h = kHeight;
        const float texel = 1.0f / kPage;
        frame([&] {
            renderer.drawQuad(sprite.page, 0, 0, static_cast<float>(w), static_cast<float>(h), sprite.u0,
                              sprite.v1 - h * texel, sprite.u0 + w * texel, sprite.v1, rgba(255, 255, 255));
        });
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 3) {
                const std::uint8_t* src = &source[(static_cast<std::size_t>(height - h + y) * width + x) * 4];
                SCOPED_TRACE(::testing::Message() << width << "x" << height << " at " << x << "," << y);
                EXPECT_RGB_NEAR(at(x, y), src[0], src[1], src[2], 4);
            }
    };

    // A tall image beside it takes the first shelf down past the storage
    // held so far (the page now holds half its rows); a wide one goes on
    // the shelf below, past half the page.
    const auto tall = pattern(20, 900, 2);
    const Sprite tallSprite = atlas.addTrimmed(tall.data(), 20, 900);
    ASSERT_TRUE(tallSprite.page);
    const std::size_t grownBytes = atlas.textureBytes();
    EXPECT_GT(grownBytes, startBytes);
    EXPECT_LT(grownBytes, fullPage);
    EXPECT_TRUE(drawFirst() == before) << "the first image draws otherwise once the page has grown";
    expectTexels(tallSprite, tall, 20, 900);

    const auto wide = pattern(2030, 400, 3);
    const Sprite wideSprite = atlas.addTrimmed(wide.data(), 2030, 400);
    ASSERT_TRUE(wideSprite.page);
    EXPECT_EQ(wideSprite.page.texture, first.page.texture);
    EXPECT_GT(wideSprite.v1 * kPage, 1024.0f);
    EXPECT_GT(atlas.textureBytes(), grownBytes);
    EXPECT_LE(atlas.textureBytes(), fullPage);
    EXPECT_TRUE(drawFirst() == before) << "the first image draws otherwise once the page has grown again";
    expectTexels(tallSprite, tall, 20, 900);
    expectTexels(wideSprite, wide, 2030, 400);
}

TEST_F(AtlasTest, ShelfModeReturnsToTheShelfThatFitsBest) {
    TextureAtlas nextFit(renderer, 64, 1);
    TextureAtlas shelves(renderer, 64, 1, true);
    for (TextureAtlas* atlas : {&nextFit, &shelves}) {
        add(*atlas, 40, 20);
        add(*atlas, 40, 10);
    }
    const Sprite plain = add(nextFit, 15, 18);
    const Sprite shelved = add(shelves, 15, 18);
    // Next fit keeps filling the open (second) shelf; shelf mode goes back
    // to the first shelf, whose height suits the image.
    EXPECT_FLOAT_EQ(plain.u0 * 64, 42);
    EXPECT_FLOAT_EQ(plain.v0 * 64, 22);
    EXPECT_FLOAT_EQ(shelved.u0 * 64, 42);
    EXPECT_FLOAT_EQ(shelved.v0 * 64, 1);
    EXPECT_EQ(shelves.pages[0].shelves.size(), 2u);
}

TEST_F(AtlasTest, DestructorReleasesPageTextures) {
    int before = 0;
    {
        TextureAtlas atlas(renderer, 64, 2);
        add(atlas, 4, 4);
        before = renderer.pendingUploadCount();
        EXPECT_EQ(before, 1);
    }
    // The page's queued upload went with its texture.
    EXPECT_EQ(renderer.pendingUploadCount(), 0);
}

} // namespace
} // namespace qz::test
