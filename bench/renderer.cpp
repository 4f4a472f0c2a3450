// Sprite submission measured against SDL2's own batching: 10k quads on 4
// atlas pages, drawn by our renderer and by SDL_RenderGeometry on the same
// pages, positions and colours in the same program. Every iteration draws
// one frame with each, alternately, and times both with the process CPU
// clock (the software rasteriser's threads included, each frame finished
// and the rasteriser's threads gone idle before the clock stops, so that
// neither side is charged the other's wind-down). The counters give both
// figures and their ratio:
//   ours_ms / sdl_ms   CPU per frame (whole frames) or
//   ours_ns / sdl_ns   CPU per quad (queueing only),
//   ratio              ours / SDL (below 1: we are cheaper).
// Cases: quad size 16 or 32 px; `run` consecutive quads share a page (2500:
// one batch per page, 50: a depth-sorted scene, 1: a page change per quad).
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "bench/support/CpuClock.h"

namespace {

using qz::bench::processCpuSeconds;
using qz::bench::settleRasteriser;
using qz::bench::threadCpuSeconds;

constexpr int kSprites = 10000;
constexpr int kPages = 4;
constexpr int kPageSize = 256;
constexpr int kImage = 48;

using FinishFn = void (*)();

struct Scene {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    std::unique_ptr<qz::TextureAtlas> atlas;
    std::vector<qz::Sprite> sprites;   // images on the 4 pages

    // The peer: SDL's renderer on its own window with the same pages.
    SDL_Window* peerWindow = nullptr;
    SDL_Renderer* peer = nullptr;
    SDL_Texture* peerPages[kPages] = {};
    std::vector<SDL_Vertex> peerVertices;
    std::vector<int> peerIndices;
    FinishFn finish = nullptr;
    bool ok = false;

    Scene() {
        // Headless unless the caller chose a video driver.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !renderer.init(window)) return;
        finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
        // 48 x 48 images: 25 per 256-pixel page, 100 fill the 4 pages.
        atlas = std::make_unique<qz::TextureAtlas>(renderer, kPageSize, kPages);
        std::vector<std::vector<std::uint8_t>> pagePixels(
            kPages, std::vector<std::uint8_t>(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0));
        std::vector<qz::gpu::Texture*> pageHandles;
        std::vector<std::uint8_t> px(kImage * kImage * 4);
        for (int i = 0; i < 100; ++i) {
            for (std::size_t p = 0; p < px.size(); p += 4) {
                px[p] = static_cast<std::uint8_t>(i * 2);
                px[p + 1] = static_cast<std::uint8_t>(p);
                px[p + 2] = 128;
                px[p + 3] = 255;
            }
            qz::Sprite s = atlas->addTrimmed(px.data(), kImage, kImage);
            if (!s.page) continue;
            sprites.push_back(s);
            // The same image at the same place on the peer's copy of the page.
            auto it = std::find(pageHandles.begin(), pageHandles.end(), s.page.texture);
            if (it == pageHandles.end()) it = pageHandles.insert(pageHandles.end(), s.page.texture);
            const std::size_t page = static_cast<std::size_t>(it - pageHandles.begin());
            if (page >= pagePixels.size()) continue;
            const int x0 = static_cast<int>(s.u0 * kPageSize + 0.5f), y0 = static_cast<int>(s.v0 * kPageSize + 0.5f);
            for (int y = 0; y < kImage && y0 + y < kPageSize; ++y)
                for (int x = 0; x < kImage && x0 + x < kPageSize; ++x)
                    for (int c = 0; c < 4; ++c)
                        pagePixels[page][(static_cast<std::size_t>(y0 + y) * kPageSize + x0 + x) * 4 + c] =
                            px[(static_cast<std::size_t>(y) * kImage + x) * 4 + c];
        }
        ok = atlas->pageCount() == kPages && !sprites.empty() && finish && renderer.beginFrame();
        if (!ok) return;
        renderer.endFrame();   // apply the page uploads

        // SDL's default GL renderer with its batching on, as a game using
        // SDL_RenderGeometry would run it; linear filtering like ours.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        peerWindow = SDL_CreateWindow("peer", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        peer = peerWindow ? SDL_CreateRenderer(peerWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!peer) {
            ok = false;
            return;
        }
        for (int p = 0; p < kPages; ++p) {
            peerPages[p] = SDL_CreateTexture(peer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
            if (!peerPages[p]) {
                ok = false;
                return;
            }
            SDL_UpdateTexture(peerPages[p], nullptr, pagePixels[static_cast<std::size_t>(p)].data(), kPageSize * 4);
            SDL_SetTextureBlendMode(peerPages[p], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(peerPages[p], SDL_ScaleModeLinear);
        }
        peerVertices.reserve(kSprites * 4);
        for (int q = 0; q < kSprites; ++q)
            for (int k : {0, 1, 2, 2, 3, 0}) peerIndices.push_back(q * 4 + k);
    }
    ~Scene() {
        for (SDL_Texture* t : peerPages)
            if (t) SDL_DestroyTexture(t);
        if (peer) SDL_DestroyRenderer(peer);
        if (peerWindow) SDL_DestroyWindow(peerWindow);
        atlas.reset();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
    }

    // Sprite i of the frame; `run` consecutive sprites share a page, as a
    // depth-sorted scene mostly does (run 1 switches page every quad).
    int pageOf(int i, int run) const { return (i / run) % kPages; }
    const qz::Sprite& pick(int i, int run) const {
        const int perPage = static_cast<int>(sprites.size()) / kPages;
        return sprites[static_cast<std::size_t>(pageOf(i, run) * perPage + i % perPage)];
    }
    static float quadX(int i) { return static_cast<float>((i * 37) % 1260); }
    static float quadY(int i) { return static_cast<float>((i * 53) % 700); }

    void submit(int run, float size) {
        renderer.setCamera(10.0f, 20.0f, 1.0f);
        for (int i = 0; i < kSprites; ++i) {
            const qz::Sprite& s = pick(i, run);
            renderer.drawQuad(s, quadX(i), quadY(i), size, size, s.u0, s.v0, s.u1, s.v1, 0xFFFFFFFFu, (i & 1) != 0, false);
        }
    }

    // The same quads for SDL: one SDL_RenderGeometry call per page run.
    void submitPeer(int run, float size) {
        peerVertices.clear();
        int runStart = 0;
        auto flush = [&](int end) {
            if (end <= runStart) return;
            SDL_RenderGeometry(peer, peerPages[pageOf(runStart, run)], peerVertices.data(),
                               static_cast<int>(peerVertices.size()), peerIndices.data(), (end - runStart) * 6);
            peerVertices.clear();
            runStart = end;
        };
        for (int i = 0; i < kSprites; ++i) {
            if (i > runStart && pageOf(i, run) != pageOf(runStart, run)) flush(i);
            const qz::Sprite& s = pick(i, run);
            const float x = quadX(i) - 10.0f, y = quadY(i) - 20.0f;
            float u0 = s.u0, u1 = s.u1;
            if (i & 1) std::swap(u0, u1);
            const SDL_Color white{255, 255, 255, 255};
            peerVertices.push_back(SDL_Vertex{{x, y}, white, {u0, s.v0}});
            peerVertices.push_back(SDL_Vertex{{x + size, y}, white, {u1, s.v0}});
            peerVertices.push_back(SDL_Vertex{{x + size, y + size}, white, {u1, s.v1}});
            peerVertices.push_back(SDL_Vertex{{x, y + size}, white, {u0, s.v1}});
        }
        flush(kSprites);
    }

    // One untimed frame of each, so that first-use costs (buffers growing,
    // shader variants compiled) stay out of the figures.
    void warmUp(int run, float size) {
        renderer.beginFrame();
        submit(run, size);
        renderer.endFrame();
        finish();
        peerClear();
        submitPeer(run, size);
        SDL_RenderPresent(peer);
        finish();
    }

    void peerClear() {
        SDL_SetRenderDrawColor(peer, 0, 0, 0, 255);
        SDL_RenderClear(peer);
    }
};

Scene& rendererScene() {
    static Scene s;
    return s;
}

double smallest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

void reportRenderer(benchmark::State& state, double ours, double peer, double scale, const char* oursName,
            const char* peerName) {
    const double n = static_cast<double>(state.iterations());
    state.counters[oursName] = ours * scale / n;
    state.counters[peerName] = peer * scale / n;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0.0;
}

// CPU cost of appending the quads (no GPU work): our drawQuad calls against
// building SDL_Vertex arrays and queueing them with SDL_RenderGeometry.
void BM_SubmitQuads(benchmark::State& state) {
    Scene& s = rendererScene();
    if (!s.ok) {
        state.SkipWithError("no OpenGL renderer or no SDL peer");
        return;
    }
    const int run = static_cast<int>(state.range(0));
    const float size = static_cast<float>(state.range(1));
    s.warmUp(run, size);
    settleRasteriser();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        double t0 = processCpuSeconds();
        s.renderer.beginFrame();
        s.submit(run, size);
        benchmark::ClobberMemory();
        double t1 = processCpuSeconds();
        ours += t1 - t0;

        s.peerClear();
        t0 = processCpuSeconds();
        s.submitPeer(run, size);
        t1 = processCpuSeconds();
        peer += t1 - t0;
        SDL_RenderPresent(s.peer);   // drops the queue, outside the clock
        s.finish();
        settleRasteriser();
    }
    reportRenderer(state, ours, peer, 1e9 / kSprites, "ours_ns", "sdl_ns");
}
BENCHMARK(BM_SubmitQuads)->ComputeStatistics("min", smallest)->ArgNames({"run", "px"})->Args({2500, 16})->Args({1, 16});

// Whole frames: append, upload, draw, present and finish (software
// rasteriser here), ours then SDL's.
void BM_FullFrame(benchmark::State& state) {
    Scene& s = rendererScene();
    if (!s.ok) {
        state.SkipWithError("no OpenGL renderer or no SDL peer");
        return;
    }
    const int run = static_cast<int>(state.range(0));
    const float size = static_cast<float>(state.range(1));
    s.warmUp(run, size);
    settleRasteriser();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        double t0 = processCpuSeconds();
        s.renderer.beginFrame();
        s.submit(run, size);
        s.renderer.endFrame();
        s.finish();
        settleRasteriser();
        double t1 = processCpuSeconds();
        ours += t1 - t0;

        t0 = processCpuSeconds();
        s.peerClear();
        s.submitPeer(run, size);
        SDL_RenderPresent(s.peer);
        s.finish();
        settleRasteriser();
        t1 = processCpuSeconds();
        peer += t1 - t0;
    }
    state.counters["quads/frame"] = s.renderer.frameQuads;
    state.counters["batches/frame"] = s.renderer.frameBatches;
    state.counters["draws/frame"] = s.renderer.frameDrawCalls;
    reportRenderer(state, ours, peer, 1e3, "ours_ms", "sdl_ms");
}
BENCHMARK(BM_FullFrame)
    ->ComputeStatistics("min", smallest)
    ->ArgNames({"run", "px"})
    ->Args({2500, 16})
    ->Args({50, 16})
    ->Args({2500, 32})
    ->Args({50, 32})
    ->Args({1, 16})
    ->Unit(benchmark::kMillisecond);

// A frame whose scene is blurred under a veil (the battle's backdrop):
// 10k quads, the backdrop mark with an opaque tint, then 500 sharp quads
// over it; append, draw, blur, present and finish. No peer: SDL has no
// blur; compare builds with this figure.
void BM_BackdropFrame(benchmark::State& state) {
    Scene& s = rendererScene();
    if (!s.ok) {
        state.SkipWithError("no OpenGL renderer or no SDL peer");
        return;
    }
    auto draw = [&] {
        s.renderer.beginFrame();
        s.submit(50, 16.0f);
        s.renderer.markBackdrop(0xFFE6E6E6u);
        s.renderer.setScreenView();
        for (int i = 0; i < 500; ++i) {
            const qz::Sprite& sp = s.pick(i, 50);
            s.renderer.drawQuad(sp, Scene::quadX(i * 7), Scene::quadY(i * 7), 32.0f, 32.0f, sp.u0, sp.v0, sp.u1,
                                sp.v1, 0xFFFFFFFFu);
        }
        s.renderer.endFrame();
        s.finish();
    };
    draw();
    settleRasteriser();
    double ours = 0;
    for (auto _ : state) {
        const double t0 = processCpuSeconds();
        draw();
        settleRasteriser();
        ours += processCpuSeconds() - t0;
    }
    state.counters["ours_ms"] = ours * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackdropFrame)->ComputeStatistics("min", smallest)->Unit(benchmark::kMillisecond);

} // namespace
