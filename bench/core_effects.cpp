// The procedural core effects, drawn headless into a hidden window:
//   BM_CompactSolarCore  CPU per draw of one compact solar core (the world's
//                        form, some 685 quads), queueing only; counters:
//                        quads per draw, heap allocations per draw
//   BM_ThirtyCores       CPU for thirty players' cores in one frame
//   BM_RadiantHalo       CPU per draw of the radiant halo under a core
//   BM_GradientTexture   CPU to generate one 64 x 64 gradient texture (a new
//                        key each time: generation, never the cache)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/render/Renderer.h"
#include "bench/support/CountingNew.h"
#include "bench/support/SmokeRun.h"
#include "world/scene/NucleusFx.h"

namespace {

struct Window {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    bool ok = false;
    Window() {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("cores", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ok = window && renderer.init(window);
    }
    ~Window() {
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window& window() {
    static Window w;
    return w;
}

const char* const kCoreCodes[] = {"STR", "VIT", "AGI", "INT", "SABEDORIA", "BLACK"};

void BM_CompactSolarCore(benchmark::State& state) {
    Window& w = window();
    if (!w.ok) return state.SkipWithError("no GL device");
    qz::NucleusFx fx(&w.renderer, nullptr);
    w.renderer.beginFrame();
    fx.drawKind("attribute-sun", "INT", 100, 100, 80, 0.0, 0.0, true);  // textures made before timing
    double t = 0.0;
    long long draws = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = qz::bench::heapAllocations();
        fx.drawKind("attribute-sun", "INT", 100, 100, 80, t, 0.0, true);
        allocations += qz::bench::heapAllocations() - before;
        t += 16.0;
        if (++draws % 256 == 0) {
            state.PauseTiming();
            w.renderer.endFrame();
            w.renderer.beginFrame();
            state.ResumeTiming();
        }
    }
    w.renderer.endFrame();
    state.counters["allocs_per_draw"] = static_cast<double>(allocations) / static_cast<double>(draws);
    // One more draw alone in a frame, for its quad count.
    w.renderer.beginFrame();
    fx.drawKind("attribute-sun", "INT", 100, 100, 80, t, 0.0, true);
    w.renderer.endFrame();
    state.counters["quads_per_draw"] = w.renderer.frameQuads;
}
BENCHMARK(BM_CompactSolarCore);

void BM_ThirtyCores(benchmark::State& state) {
    Window& w = window();
    if (!w.ok) return state.SkipWithError("no GL device");
    double t = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        w.renderer.beginFrame();
        state.ResumeTiming();
        for (int i = 0; i < 30; ++i) {
            qz::NucleusFx fx(&w.renderer, nullptr);
            fx.drawKind("attribute-sun", kCoreCodes[i % 6], static_cast<float>(40 * (i % 10)),
                        static_cast<float>(200 * (i / 10)), 80, t, 0.0, true);
        }
        t += 16.0;
        state.PauseTiming();
        w.renderer.endFrame();
        state.counters["quads"] = w.renderer.frameQuads;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThirtyCores)->Unit(benchmark::kMicrosecond);

void BM_RadiantHalo(benchmark::State& state) {
    Window& w = window();
    if (!w.ok) return state.SkipWithError("no GL device");
    qz::NucleusFx fx(&w.renderer, nullptr);
    w.renderer.beginFrame();
    double t = 0.0;
    long long draws = 0;
    for (auto _ : state) {
        fx.radiant(100, 100, 160, t);
        t += 16.0;
        if (++draws % 256 == 0) {
            state.PauseTiming();
            w.renderer.endFrame();
            w.renderer.beginFrame();
            state.ResumeTiming();
        }
    }
    w.renderer.endFrame();
}
BENCHMARK(BM_RadiantHalo);

void BM_GradientTexture(benchmark::State& state) {
    Window& w = window();
    if (!w.ok) return state.SkipWithError("no GL device");
    qz::NucleusFx fx(&w.renderer, nullptr);
    const qz::RampFn ramp = qz::starCoreRamp(qz::nucleusPalette("VIT"));
    long long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string key = "bench-" + std::to_string(n++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fx.gradientTexture(key, ramp, 0, -0.18f, -0.2f));
        if (n % 64 == 0) {
            state.PauseTiming();
            w.renderer.beginFrame();
            w.renderer.endFrame();  // hand the queued pixels over
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GradientTexture)->Unit(benchmark::kMicrosecond)->Iterations(qz::bench::fixedIterations(512));

}  // namespace

