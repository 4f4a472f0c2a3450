// One frame of the interface with a game window open and unchanged, as the
// client draws it while the player looks at the window: the real interface
// documents of ui/ loaded by the runtime, shown over nothing, at 1280x720,
// headless. Each iteration updates the runtime and draws and presents the
// frame; the time is the process CPU clock, the software rasteriser's
// threads included (each frame finished and the threads gone idle before the
// clock stops). Counters: ms per frame and the quads the frame drew.
// `changing` 1 marks the document changed before every frame (an attribute
// nothing shows), so that it is painted quad by quad each time: the cost of
// the same window without its layer.
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "tests/support/SourceDir.h"

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiImages.h"
#include "bench/support/CpuClock.h"

namespace {

using qz::bench::processCpuSeconds;
using qz::bench::settleRasteriser;
using qz::bench::threadCpuSeconds;

using FinishFn = void (*)();

struct Runtime {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    qz::Ui ui;
    FinishFn finish = nullptr;
    bool ok = false;

    Runtime() {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !renderer.init(window)) return;
        finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
        if (!ui.init(window, renderer, qz::test::sourceDir() + "/ui/")) return;
        renderer.setRenderHook([this] { ui.render(); });
        ok = finish != nullptr;
    }
    ~Runtime() {
        renderer.setRenderHook(nullptr);
        ui.shutdown();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void frame() {
        renderer.beginFrame();
        ui.update();
        renderer.endFrame();
        finish();
    }
};

Runtime& runtime() {
    static Runtime r;
    return r;
}

// The character window shows nothing until the game fills it, so it is left out.
constexpr const char* kWindows[] = {"bag.rml", "market.rml", "character.rml", "mail.rml"};

void BM_OpenWindowFrame(benchmark::State& state) {
    Runtime& r = runtime();
    if (!r.ok) {
        state.SkipWithError("no OpenGL renderer or no interface runtime");
        return;
    }
    const char* name = kWindows[state.range(0)];
    Rml::ElementDocument* doc = r.ui.loadDocument(name);
    if (!doc) {
        state.SkipWithError("the document did not load");
        return;
    }
    r.ui.showDocument(doc);
    // Its pictures load on the runtime's pools; the window then settles.
    for (int i = 0; i < 4; ++i) {
        r.frame();
        r.ui.images()->waitIdle();
    }
    settleRasteriser();
    const bool changing = state.range(1) != 0;
    double cpu = 0;
    long long n = 0;
    for (auto _ : state) {
        if (changing) doc->SetAttribute("data-frame", std::to_string(++n));
        const double t0 = processCpuSeconds();
        r.frame();
        settleRasteriser();
        cpu += processCpuSeconds() - t0;
    }
    state.SetLabel(name);
    state.counters["ms/frame"] = cpu * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["quads/frame"] = r.renderer.frameQuads;
    r.ui.hideDocument(doc);
    r.frame();
}
BENCHMARK(BM_OpenWindowFrame)
    ->ArgsProduct({{0, 1, 3}, {0, 1}})
    ->ArgNames({"window", "changing"})
    ->Unit(benchmark::kMillisecond);

} // namespace
