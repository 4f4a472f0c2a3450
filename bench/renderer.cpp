// Sprite submission: 10k sprites spread over 4 atlas pages, per frame.
// Reports quads and batches per frame; items/s gives the cost per quad.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"

namespace {

constexpr int kSprites = 10000;

struct Scene {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    std::unique_ptr<qz::TextureAtlas> atlas;
    std::vector<qz::Sprite> sprites;   // images on the 4 pages
    bool ok = false;

    Scene() {
        // Headless unless the caller chose a video driver.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !renderer.init(window)) return;
        // 48 x 48 images: 25 per 256-pixel page, 100 fill the 4 pages.
        atlas = std::make_unique<qz::TextureAtlas>(renderer, 256, 4);
        std::vector<std::uint8_t> px(48 * 48 * 4);
        for (int i = 0; i < 100; ++i) {
            for (std::size_t p = 0; p < px.size(); p += 4) {
                px[p] = static_cast<std::uint8_t>(i * 2);
                px[p + 1] = static_cast<std::uint8_t>(p);
                px[p + 2] = 128;
                px[p + 3] = 255;
            }
            qz::Sprite s = atlas->addTrimmed(px.data(), 48, 48);
            if (s.page) sprites.push_back(s);
        }
        ok = atlas->pageCount() == 4 && !sprites.empty() && renderer.beginFrame();
        if (ok) renderer.endFrame();   // apply the page uploads
    }
    ~Scene() {
        atlas.reset();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
    }

    // Sprite i of the frame; `run` consecutive sprites share a page, as a
    // depth-sorted scene mostly does (run 1 switches page every quad).
    const qz::Sprite& pick(int i, int run) const {
        const int perPage = static_cast<int>(sprites.size()) / 4;
        const int page = (i / run) % 4;
        return sprites[static_cast<std::size_t>(page * perPage + i % perPage)];
    }

    void submit(int run) {
        renderer.setCamera(10.0f, 20.0f, 1.0f);
        for (int i = 0; i < kSprites; ++i) {
            const qz::Sprite& s = pick(i, run);
            const float x = static_cast<float>((i * 37) % 1260), y = static_cast<float>((i * 53) % 700);
            renderer.drawQuad(s, x, y, 16, 16, s.u0, s.v0, s.u1, s.v1, 0xFFFFFFFFu, (i & 1) != 0, false);
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// CPU seconds per quad (shown in ns) next to the plain quad rate.
void reportPerQuad(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["cpu/quad"] = benchmark::Counter(
        kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// CPU cost of appending the quads (no GPU work).
void BM_SubmitQuads(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ok) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    const int run = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.renderer.beginFrame();
        s.submit(run);
        benchmark::ClobberMemory();
    }
    reportPerQuad(state);
}
BENCHMARK(BM_SubmitQuads)->Arg(1)->Arg(50)->Arg(2500);

// Whole frames: append, upload, draw and present (software rasteriser here).
void BM_FullFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ok) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    const int run = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.renderer.beginFrame();
        s.submit(run);
        s.renderer.endFrame();
    }
    state.counters["quads/frame"] = s.renderer.frameQuads;
    state.counters["batches/frame"] = s.renderer.frameBatches;
    reportPerQuad(state);
}
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(50)->Arg(2500)->Unit(benchmark::kMillisecond);

} // namespace
