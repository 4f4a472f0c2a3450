// Throughput of the asset image path, in images per second: stb_image decode
// alone, decode plus premultiplication, and decode plus premultiplication
// plus insertion into a texture atlas (on an offscreen OpenGL window).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "assets/ImageDecode.h"

namespace {

// A sprite-like PNG: a soft disc on a transparent background.
std::string makePng(int size) {
    // Four bytes per pixel, RGBA, rows packed without padding; the cast comes first so the product
    // is computed in size_t rather than int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a fraction of the radius: 0 in the middle, 1 at the rim,
            // more in the corners. For size 64, c is 32, so pixel (48, 32) gives 0.5 and alpha
            // 127.
            const float d = std::hypot(x - c, y - c) / c;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / size);
            p[1] = static_cast<std::uint8_t>(y * 255 / size);
            p[2] = 160;
            // The test for 1 or more keeps a negative value, which the corners would give, out of
            // the unsigned cast.
            p[3] = d >= 1.0f ? 0 : static_cast<std::uint8_t>((1.0f - d) * 255);
        }
    std::string out;
    // The lambda captures nothing so it can convert to the C callback; the string travels through
    // ctx, and appending works however many chunks arrive.
    stbi_write_png_to_func([](void* ctx, void* data, int n) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(n));
    }, &out, size, size, 4, px.data(), size * 4);
    return out;
}

void BM_StbDecodeOnly(benchmark::State& state) {
    const std::string png = makePng(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int w = 0, h = 0, comp = 0;
        // The last argument forces four channels out, whatever count the file reports in comp.
        unsigned char* p = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                 static_cast<int>(png.size()), &w, &h, &comp, 4);
        benchmark::DoNotOptimize(p);
        // Freed inside the loop, so the timing includes releasing the pixels.
        stbi_image_free(p);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DecodePremultiplied(benchmark::State& state) {
    const std::string png = makePng(static_cast<int>(state.range(0)));
    // Kept outside the loop so that iterations share one buffer.
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        int w = 0, h = 0;
        qz::decodeImagePremultiplied(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), rgba, w, h);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetItemsProcessed(state.iterations());
}

struct GlWindow {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    bool ok = false;
    GlWindow() {
        // The final 0 keeps a driver already set in the environment; this must precede video
        // initialisation, which reads it.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // SDL applies GL attributes when a window is created, so they are set first.
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ok = window && renderer.init(window);
    }
    ~GlWindow() {
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The window, context and PNG are set up before the loop and stay out of the timing.
void BM_DecodePremultipliedIntoAtlas(benchmark::State& state) {
    GlWindow gl;
    if (!gl.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const std::string png = makePng(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> rgba;
    int frames = 0;
    {
        qz::TextureAtlas atlas(gl.renderer, 2048, 2);
        for (auto _ : state) {
            int w = 0, h = 0;
            qz::decodeImagePremultiplied(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), rgba, w, h);
            qz::Sprite s = atlas.addTrimmed(rgba.data(), w, h);
            if (!s.page) {
                // Full: hand the queued uploads to the GPU and start over, as
                // the game recycles pages.
                state.PauseTiming();
                atlas.clear();
                state.ResumeTiming();
                // Only the clear is untimed; this second insertion counts.
                s = atlas.addTrimmed(rgba.data(), w, h);
            }
            benchmark::DoNotOptimize(s.u1);
            // Uploads are applied by the next frame; submit one every 24
            // images, the per-frame budget of the game's asset step.
            if (++frames % 24 == 0 && gl.renderer.beginFrame()) gl.renderer.endFrame();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The argument is the image side in pixels; equal sizes across the three benchmarks let their
// rates be compared step by step.
BENCHMARK(BM_StbDecodeOnly)->Arg(64)->Arg(200)->Arg(400);
BENCHMARK(BM_DecodePremultiplied)->Arg(64)->Arg(200)->Arg(400);
BENCHMARK(BM_DecodePremultipliedIntoAtlas)->Arg(64)->Arg(200)->Arg(400);

} // namespace
