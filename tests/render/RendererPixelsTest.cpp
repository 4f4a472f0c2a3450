// What the sprite pipeline puts on screen: colour encoding, blend modes,
// texture coordinates and projections, read back from the real GL path.
#include <functional>
#include <iterator>
#include <string>

#include "app/render/RendererImpl.h"
#include "tests/render/RenderFixture.h"

namespace qz::test {
namespace {

using RendererPixels = RenderTest;

TEST(ColorEncoding, VertexBytesArePremultipliedWithTheBlendSelectorInTheFourthByte) {
    const struct {
        std::uint32_t color;
        bool additive;
        std::uint8_t expected[4];
    } cases[] = {
        {rgba(10, 20, 30, 255), false, {10, 20, 30, 255}},   // red in the low byte
        {rgba(255, 128, 0, 128), false, {128, 64, 0, 128}},  // premultiplied
        {rgba(255, 255, 255, 0), false, {0, 0, 0, 0}},
        {rgba(255, 255, 255, 1), false, {1, 1, 1, 2}},       // 1 is reserved for silhouettes
        {rgba(255, 255, 255, 2), false, {2, 2, 2, 2}},
        {rgba(200, 100, 50, 255), true, {200, 100, 50, 0}},  // additive: alpha byte 0
        {rgba(200, 100, 50, 51), true, {40, 20, 10, 0}},
    };
    for (const auto& c : cases) {
        std::uint8_t out[4];
        encodeColor(c.color, c.additive, out);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expected[i]) << std::hex << c.color << " byte " << i;
    }
}

struct BlendCase {
    const char* name;
    std::uint32_t background;
    std::uint32_t color;
    bool additive;
    Rgb expected;
};

TEST_F(RendererPixels, ColourIsPremultipliedAndBlendedByItsAlphaByte) {
    const BlendCase cases[] = {
        {"opaque", rgba(0, 0, 0), rgba(200, 100, 50), false, {200, 100, 50}},
        {"half alpha over black", rgba(0, 0, 0), rgba(200, 100, 50, 128), false, {100, 50, 25}},
        {"half alpha over white", rgba(255, 255, 255), rgba(200, 100, 50, 128), false, {227, 177, 152}},
        // Alpha 1 must stay a (nearly invisible) normal quad, not a silhouette.
        {"alpha one over white", rgba(255, 255, 255), rgba(255, 255, 255, 1), false, {254, 254, 254}},
        {"additive opaque", rgba(100, 0, 0), rgba(0, 200, 0), true, {100, 200, 0}},
        {"additive half", rgba(100, 0, 0), rgba(0, 200, 0, 128), true, {100, 100, 0}},
        {"additive saturates", rgba(200, 0, 0), rgba(100, 0, 0), true, {255, 0, 0}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&] {
            fill(0, 0, kWidth, kHeight, c.background);
            fill(16, 16, 32, 32, c.color, c.additive);
        });
        EXPECT_RGB_NEAR(at(32, 32), c.expected.r, c.expected.g, c.expected.b, 1);
        EXPECT_RGB_NEAR(at(4, 4), static_cast<int>(c.background & 0xFF),
                        static_cast<int>((c.background >> 8) & 0xFF),
                        static_cast<int>((c.background >> 16) & 0xFF), 0);
    }
}

// A 2 x 1 texture: an opaque red texel and a half-transparent blue one
// (premultiplied), drawn 10 times larger so each half samples one texel.
class TwoTexels : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        texture = makeTexture(2, 1, {255, 0, 0, 255, 0, 0, 64, 128});
        ASSERT_TRUE(texture);
    }
    GpuTexture texture;
};

TEST_F(TwoTexels, SilhouettePaintsTheColourThroughTheTextureAlpha) {
    frame([&] {
        fill(0, 0, kWidth, kHeight, rgba(255, 255, 255));
        renderer.drawSilhouette(texture, 0, 0, 20, 10, 0, 0, 1, 1, rgba(0, 255, 0));
        renderer.drawQuad(texture, 0, 20, 20, 10, 0, 0, 1, 1, rgba(255, 255, 255));
    });
    EXPECT_RGB_NEAR(at(2, 5), 0, 255, 0, 1);        // opaque texel: pure colour
    EXPECT_RGB_NEAR(at(17, 5), 128, 255, 128, 2);   // half alpha: colour at half over white
    EXPECT_RGB_NEAR(at(2, 25), 255, 0, 0, 1);       // the same texture drawn normally
    EXPECT_RGB_NEAR(at(17, 25), 127, 127, 191, 2);
}

TEST_F(TwoTexels, MirrorSwapsLeftAndRight) {
    frame([&] {
        renderer.drawQuad(texture, 0, 0, 20, 10, 0, 0, 1, 1, rgba(255, 255, 255), false);
        renderer.drawQuad(texture, 0, 20, 20, 10, 0, 0, 1, 1, rgba(255, 255, 255), true);
        renderer.drawSilhouette(texture, 0, 40, 20, 10, 0, 0, 1, 1, rgba(0, 255, 0), true);
    });
    EXPECT_RGB_NEAR(at(2, 5), 255, 0, 0, 1);
    EXPECT_RGB_NEAR(at(17, 5), 0, 0, 64, 1);
    EXPECT_RGB_NEAR(at(2, 25), 0, 0, 64, 1);
    EXPECT_RGB_NEAR(at(17, 25), 255, 0, 0, 1);
    EXPECT_RGB_NEAR(at(2, 45), 0, 128, 0, 2);
    EXPECT_RGB_NEAR(at(17, 45), 0, 255, 0, 1);
}

// A 2 x 1 texture filled by a list of uploads (premultiplied texels), drawn
// 20 times larger over red so each half shows one texel. Texels no upload
// reached must be transparent; a texel uploaded translucent after the
// texture was wholly opaque must blend, and so must a translucent or
// additive colour over an opaque texture; a texel of another colour
// uploaded into an all-white texture must show. With `interleaved` the quad is
// drawn between quads of another texture, so the frame merges its batches.
struct TexelUpload {
    int x, width;
    std::vector<std::uint8_t> texels;
};

struct OpacityCase {
    const char* name;
    std::vector<TexelUpload> uploads;
    std::uint32_t color;
    bool additive;
    Rgb left, right;
};

TEST_F(RendererPixels, QuadsShowWhatTheUploadsPutInTheirTexture) {
    const std::vector<std::uint8_t> green = {0, 255, 0, 255}, halfBlue = {0, 0, 64, 128};
    const std::vector<std::uint8_t> twoGreen = {0, 255, 0, 255, 0, 255, 0, 255};
    const std::vector<std::uint8_t> twoHalfBlue = {0, 0, 64, 128, 0, 0, 64, 128};
    const std::vector<std::uint8_t> twoWhite(8, 255), blue = {0, 0, 255, 255};
    const OpacityCase cases[] = {
        {"texels never uploaded stay transparent", {{0, 1, green}}, rgba(255, 255, 255), false,
         {0, 255, 0}, {255, 0, 0}},
        {"wholly opaque, then one texel translucent", {{0, 2, twoGreen}, {1, 1, halfBlue}}, rgba(255, 255, 255),
         false, {0, 255, 0}, {127, 0, 64}},
        {"translucent, then one texel opaque", {{0, 2, twoHalfBlue}, {0, 1, green}}, rgba(255, 255, 255), false,
         {0, 255, 0}, {127, 0, 64}},
        {"opaque texture, translucent colour", {{0, 2, twoGreen}}, rgba(255, 255, 255, 128), false,
         {127, 128, 0}, {127, 128, 0}},
        {"opaque texture, additive colour", {{0, 2, twoGreen}}, rgba(255, 255, 255), true,
         {255, 255, 0}, {255, 255, 0}},
        {"opaque texture, opaque tint", {{0, 2, twoGreen}}, rgba(255, 128, 255), false, {0, 128, 0}, {0, 128, 0}},
        {"all white, tinted", {{0, 2, twoWhite}}, rgba(20, 40, 60), false, {20, 40, 60}, {20, 40, 60}},
        {"all white, translucent colour", {{0, 2, twoWhite}}, rgba(0, 0, 255, 128), false, {127, 0, 128},
         {127, 0, 128}},
        {"all white, then one texel blue", {{0, 2, twoWhite}, {1, 1, blue}}, rgba(255, 255, 255), false,
         {255, 255, 255}, {0, 0, 255}},
        {"white but for one texel, then that texel white", {{0, 2, twoHalfBlue}, {0, 1, twoWhite}},
         rgba(255, 255, 255), false, {255, 255, 255}, {127, 0, 64}},
    };
    for (const OpacityCase& c : cases) {
        for (bool interleaved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (interleaved ? ", merged" : ""));
            GpuTexture t = renderer.createTexture(2, 1);
            ASSERT_TRUE(t);
            for (const TexelUpload& up : c.uploads) renderer.uploadTexture(t, up.x, 0, up.width, 1, up.texels.data());
            frame([&] {
                fill(0, 0, kWidth, kHeight, rgba(255, 0, 0));
                if (!interleaved) {
                    renderer.drawQuad(t, 0, 0, 40, 20, 0, 0, 1, 1, c.color, false, c.additive);
                    return;
                }
                // Batches alternate between the two textures, none overlapping.
                for (int i = 0; i < 8; ++i) {
                    fill(static_cast<float>(i * 8), 40, 6, 6, rgba(0, 0, 255));
                    if (i == 4) renderer.drawQuad(t, 0, 0, 40, 20, 0, 0, 1, 1, c.color, false, c.additive);
                    else renderer.drawQuad(t, static_cast<float>(i * 8), 52, 6, 6, 0, 0, 1, 1, c.color, false, c.additive);
                }
            });
            EXPECT_RGB_NEAR(at(5, 10), c.left.r, c.left.g, c.left.b, 1);
            EXPECT_RGB_NEAR(at(35, 10), c.right.r, c.right.g, c.right.b, 1);
            if (interleaved) {
                EXPECT_LT(renderer.frameDrawCalls, renderer.frameBatches);
            }
            renderer.releaseTexture(t);
        }
    }
}

// A picture of a few hundred kilobytes goes up whole, made with its pixels
// or uploaded into part of a texture: every row, red and blue in place,
// also the rows on either side of where a large upload is cut into pieces.
TEST_F(RendererPixels, LargePicturesGoUpRowForRow) {
    constexpr int kW = 300, kH = 500;   // 600 kB
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
            p[0] = static_cast<std::uint8_t>(y);
            p[1] = static_cast<std::uint8_t>(y >> 8 << 6 | x % 64);
            p[2] = static_cast<std::uint8_t>(255 - y % 256);
            p[3] = 255;
        }
    const GpuTexture made = renderer.createTexture(kW, kH, px);
    GpuTexture uploaded = renderer.createTexture(kW + 10, kH + 20);
    ASSERT_TRUE(made && uploaded);
    renderer.uploadTexture(uploaded, 10, 20, kW, kH, px.data());
    struct Source {
        const char* name;
        const GpuTexture& texture;
        int x, y;   // where the picture lies in it
    };
    for (const Source& src : {Source{"made with them", made, 0, 0}, Source{"uploaded", uploaded, 10, 20}}) {
        const float tw = static_cast<float>(src.texture.width), th = static_cast<float>(src.texture.height);
        // 64 rows at a time, texel for pixel, down the whole picture.
        for (int top = 0; top < kH; top += kHeight) {
            const int rows = std::min(kHeight, kH - top);
            frame([&] {
                renderer.drawQuad(src.texture, 0, 0, kWidth, static_cast<float>(rows), (src.x + 100) / tw,
                                  (src.y + top) / th, (src.x + 100 + kWidth) / tw, (src.y + top + rows) / th,
                                  rgba(255, 255, 255));
            });
            for (int y = 0; y < rows; ++y) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(top + y) * kW + 100 + y % kWidth) * 4];
                SCOPED_TRACE(::testing::Message() << src.name << ", row " << top + y);
                EXPECT_RGB_NEAR(at(y % kWidth, y), p[0], p[1], p[2], 1);
            }
        }
    }
}

struct PlacementCase {
    const char* name;
    std::function<void(Renderer&)> draw;
    std::vector<std::pair<int, int>> lit;    // pixels the quad must cover
    std::vector<std::pair<int, int>> dark;   // pixels it must leave alone
};

TEST_F(RendererPixels, ProjectionsAndRotationPlaceQuads) {
    const GpuTexture* white = &renderer.whiteTexture;
    const std::uint32_t on = rgba(255, 255, 255);
    const PlacementCase cases[] = {
        {"screen view", [&](Renderer& r) { r.drawQuad(*white, 10, 20, 10, 5, 0, 0, 1, 1, on); },
         {{10, 20}, {19, 24}}, {{9, 20}, {20, 20}, {10, 19}, {10, 25}}},
        // Positive angles turn +x toward +y: the 20 x 10 box hangs down
        // from the pivot, to its left.
        {"rotated 90 about the corner",
         [&](Renderer& r) { r.drawQuadRotated(*white, 30, 20, 20, 10, 30, 20, 90, 0, 0, 1, 1, on); },
         {{25, 30}, {21, 38}}, {{35, 25}, {45, 25}, {25, 45}}},
        {"rotated 180 about the centre",
         [&](Renderer& r) { r.drawQuadRotated(*white, 10, 10, 20, 10, 20, 15, 180, 0, 0, 1, 1, on); },
         {{11, 11}, {28, 18}}, {{8, 15}, {31, 15}}},
        {"camera puts the world point at the top-left, zoomed",
         [&](Renderer& r) {
             r.setCamera(100, 50, 2);
             r.drawQuad(*white, 105, 55, 5, 5, 0, 0, 1, 1, on);
         },
         {{10, 10}, {19, 19}}, {{9, 15}, {20, 15}, {15, 9}, {15, 20}}},
        {"screen zoom about a point",
         [&](Renderer& r) {
             r.setScreenZoom(32, 32, 2);
             r.drawQuad(*white, 22, 22, 10, 10, 0, 0, 1, 1, on);
         },
         {{12, 12}, {31, 31}}, {{11, 12}, {32, 32}}},
        {"screen view after a camera",
         [&](Renderer& r) {
             r.setCamera(100, 50, 2);
             r.setScreenView();
             r.drawQuad(*white, 0, 0, 4, 4, 0, 0, 1, 1, on);
         },
         {{0, 0}, {3, 3}}, {{4, 4}}},
        {"free corners make a square",
         [&](Renderer& r) { r.drawQuadAt(*white, 0, 40, 40, 0, 0, 0, 40, 40, 0, 0, 1, 1, on); },
         {{2, 2}, {38, 2}, {38, 38}, {20, 20}}, {}},
        {"clip rectangle cuts the quad",
         [&](Renderer& r) {
             r.setClipRect(8, 4, 10, 20);
             r.drawQuad(*white, 0, 0, 64, 64, 0, 0, 1, 1, on);
         },
         {{8, 4}, {17, 23}}, {{7, 10}, {18, 10}, {10, 3}, {10, 24}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&] { c.draw(renderer); });
        for (auto [x, y] : c.lit) {
            SCOPED_TRACE(testing::Message() << "lit " << x << "," << y);
            EXPECT_RGB_NEAR(at(x, y), 255, 255, 255, 0);
        }
        for (auto [x, y] : c.dark) {
            SCOPED_TRACE(testing::Message() << "dark " << x << "," << y);
            EXPECT_RGB_NEAR(at(x, y), 0, 0, 0, 0);
        }
    }
}

TEST_F(RendererPixels, FreeCornersDrawATriangleWhenTwoCornersMeet) {
    frame([&] {
        renderer.drawQuadAt(renderer.whiteTexture, 0, 40, 40, 40, 0, 0, 40, 40, 0, 0, 1, 1, rgba(255, 255, 255));
    });
    EXPECT_RGB_NEAR(at(35, 5), 255, 255, 255, 0);   // above the diagonal
    EXPECT_RGB_NEAR(at(5, 35), 0, 0, 0, 0);         // below it
}

// One batch of more quads than a single indexed draw reaches: every quad
// is drawn, those past the first pieces in their own places and colours.
TEST_F(RendererPixels, ABatchLongerThanOneDrawShowsEveryQuad) {
    constexpr int kQuads = 40000;   // two whole pieces and part of a third
    frame([&] {
        for (int i = 0; i < kQuads; ++i) {
            // 64 x 64 cells of one pixel, drawn over and over; the colour
            // says which pass drew it last.
            const int cell = i % 4096;
            const unsigned pass = static_cast<unsigned>(i / 4096);
            fill(static_cast<float>(cell % 64), static_cast<float>(cell / 64), 1, 1, rgba(pass * 20, 255 - pass * 20, 7));
        }
    });
    EXPECT_EQ(renderer.frameBatches, 1);
    EXPECT_EQ(renderer.frameQuads, kQuads);
    // Cells 0..3135 were last drawn by pass 9 (quads 36864..40000), the rest by pass 8.
    for (int cell : {0, 1000, 3135, 3136, 4095}) {
        SCOPED_TRACE(cell);
        const int pass = cell < kQuads - 9 * 4096 ? 9 : 8;
        EXPECT_RGB_NEAR(at(cell % 64, cell / 64), pass * 20, 255 - pass * 20, 7, 0);
    }
}

// Frames of many quads one after the other, of sizes that make the vertex
// buffer fill up, start over from its beginning and grow: each frame shows
// its own quads, none left from an earlier frame's.
TEST_F(RendererPixels, FramesOfManyQuadsShowTheirOwnQuadsWhateverCameBefore) {
    const int quadsPerFrame[] = {5000, 7000, 9000, 6000, 12000, 3000, 20000, 5000, 4500, 30000, 4100};
    auto colour = [](int frameIndex, int quad) {
        return rgba(static_cast<unsigned>(frameIndex * 23 + 5) & 255u, static_cast<unsigned>(quad * 7) & 255u,
                    static_cast<unsigned>(quad / 4096 * 40 + frameIndex) & 255u);
    };
    for (int f = 0; f < static_cast<int>(std::size(quadsPerFrame)); ++f) {
        SCOPED_TRACE(f);
        const int quads = quadsPerFrame[f];
        frame([&] {
            for (int i = 0; i < quads; ++i) {
                const int cell = i % 4096;
                fill(static_cast<float>(cell % 64), static_cast<float>(cell / 64), 1, 1, colour(f, i));
            }
        });
        ASSERT_EQ(renderer.frameQuads, quads);
        int wrong = 0;
        for (int cell = 0; cell < 4096; ++cell) {
            // The last quad drawn over the cell; the cleared black where none was.
            const std::uint32_t c =
                cell < quads ? colour(f, (quads - 1 - cell) / 4096 * 4096 + cell) : rgba(0, 0, 0);
            const Rgb px = at(cell % 64, cell / 64);
            if (px.r != static_cast<int>(c & 255u) || px.g != static_cast<int>((c >> 8) & 255u) ||
                px.b != static_cast<int>((c >> 16) & 255u))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "cells not in the colour of the frame's last quad over them";
    }
}

} // namespace
} // namespace qz::test
