// Cost of saving a window-sized frame as the BMP file the test hooks ask
// for (writeScreenshotFile), against stb_image_write's writer of the same
// bytes, which goes through its buffer a pixel at a time. Both write to a
// file in the temporary directory; sizes are the windows the end-to-end
// runs use.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/render/Renderer.h"

namespace {

std::vector<std::uint8_t> makeFrame(int width, int height) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    unsigned seed = 12345;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        seed = seed * 1103515245u + 12345u;
        px[i] = static_cast<std::uint8_t>(seed >> 8);
        px[i + 1] = static_cast<std::uint8_t>(seed >> 16);
        px[i + 2] = static_cast<std::uint8_t>(seed >> 24);
        px[i + 3] = 255;
    }
    return px;
}

std::string shotPath() {
    return (std::filesystem::temp_directory_path() / ("qz-bench-shot-" + std::to_string(::getpid()) + ".bmp")).string();
}

void BM_ScreenshotBmp(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<std::uint8_t> frame = makeFrame(w, h);
    const std::string path = shotPath();
    for (auto _ : state) benchmark::DoNotOptimize(qz::writeScreenshotFile(path, w, h, frame));
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frame.size()));
}

void BM_StbBmp(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<std::uint8_t> frame = makeFrame(w, h);
    const std::string path = shotPath();
    for (auto _ : state) benchmark::DoNotOptimize(stbi_write_bmp(path.c_str(), w, h, 4, frame.data()));
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frame.size()));
}

}  // namespace

BENCHMARK(BM_ScreenshotBmp)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbBmp)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
