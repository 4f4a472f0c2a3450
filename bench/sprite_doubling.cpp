// Cost of doubling a decoded sprite at the highest graphics quality
// (AssetResult::upscale2x), which runs on every small image the client
// downloads: a figure in transparent surroundings as sprite frames are, and
// an opaque picture with no clear pixel to skip; and of the cropped doubling
// the client uses (upscale2xCropped), which makes only the figure's box.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/AssetResult.h"

namespace {

// Premultiplied RGBA of size x size: a soft figure over a third of the frame
// when `figure`, else opaque colour noise over all of it.
std::vector<std::uint8_t> makeImage(int size, bool figure) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    unsigned seed = 12345;
    const float c = static_cast<float>(size) * 0.5f, r = static_cast<float>(size) / 3.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            seed = seed * 1103515245u + 12345u;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / r;
            const unsigned a = figure ? (d >= 1.0f ? 0u : static_cast<unsigned>((1.0f - d) * 600.0f)) : 255u;
            const unsigned alpha = a > 255u ? 255u : a;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(((seed >> (8 * k + 4)) & 255u) * alpha / 255u);
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    return px;
}

void runDoubling(benchmark::State& state, bool figure, bool cropped = false) {
    const int size = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> source = makeImage(size, figure);
    for (auto _ : state) {
        qz::AssetResult image;
        image.width = image.height = size;
        image.data = source;
        if (cropped) image.upscale2xCropped();
        else image.upscale2x();
        benchmark::DoNotOptimize(image.data.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void BM_DoubleSpriteFrame(benchmark::State& state) { runDoubling(state, true); }
void BM_DoubleOpaqueImage(benchmark::State& state) { runDoubling(state, false); }
void BM_DoubleSpriteFrameCropped(benchmark::State& state) { runDoubling(state, true, true); }

}  // namespace

BENCHMARK(BM_DoubleSpriteFrame)->Arg(64)->Arg(160)->Arg(260);
BENCHMARK(BM_DoubleOpaqueImage)->Arg(64)->Arg(260);
BENCHMARK(BM_DoubleSpriteFrameCropped)->Arg(64)->Arg(160)->Arg(260);
