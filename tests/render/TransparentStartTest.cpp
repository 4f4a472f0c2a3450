// A new texture starts transparent whatever its size, the large ones (whose
// zeros go up a band of rows at a time) to their last row: drawn over a
// background, none of it shows, and what is uploaded into it afterwards
// shows where it was put.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/RenderFixture.h"

namespace qz::test {
namespace {

struct TextureSize {
    int width, height;
};

class TransparentStartTest : public RenderTest, public ::testing::WithParamInterface<TextureSize> {};

TEST_P(TransparentStartTest, ShowsNothingUntilUploadedInto) {
    const TextureSize size = GetParam();
    GpuTexture texture = renderer.createTexture(size.width, size.height);
    ASSERT_TRUE(texture) << size.width << "x" << size.height;

    // The texture's rows in eight strips, each drawn over the whole window
    // texel for texel along y where the window has room: the first and the
    // last rows are read at the top and bottom strips.
    auto drawStrips = [&] {
        fill(0, 0, kWidth, kHeight, rgba(40, 90, 200));
        for (int k = 0; k < 8; ++k) {
            const float v0 = static_cast<float>(k) / 8.0f, v1 = static_cast<float>(k + 1) / 8.0f;
            renderer.drawQuad(texture, 0, static_cast<float>(k * kHeight / 8), kWidth, kHeight / 8.0f, 0, v0, 1, v1,
                              rgba(255, 255, 255));
        }
    };
    frame(drawStrips);
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            EXPECT_RGB_NEAR(at(x, y), 40, 90, 200, 0);
        }

    // Opaque white into the last rows: the bottom strip turns white.
    const int rows = size.height / 8;
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(size.width) * rows * 4, 0xFF);
    renderer.uploadTexture(texture, 0, size.height - rows, size.width, rows, white.data());
    frame(drawStrips);
    EXPECT_RGB_NEAR(at(kWidth / 2, kHeight - 2), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(kWidth / 2, kHeight / 2), 40, 90, 200, 0);
    renderer.releaseTexture(texture);
}

// Small enough for one upload; whole bands; bands and a part of one; the
// largest atlas page.
INSTANTIATE_TEST_SUITE_P(Sizes, TransparentStartTest,
                         ::testing::Values(TextureSize{64, 32}, TextureSize{1024, 1024}, TextureSize{600, 1000},
                                           TextureSize{4096, 4096}),
                         [](const ::testing::TestParamInfo<TextureSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
