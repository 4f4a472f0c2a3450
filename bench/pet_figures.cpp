// The pet figures drawn over the evolution window, headless at 1280 x 720.
// When the fake service of the tests can be started (python3), the bot
// signs in, the window opens on its evolution tab (the present and the
// evolved figure of the chosen pet) and the idle frames are downloaded
// before the measure; otherwise there is nothing to draw and the benchmark
// says so.
//   BM_PetFiguresDrawOver   CPU per frame of the window's figure overlay;
//                           counters: heap allocations per frame (none is
//                           wanted: the frame paths are made when a figure is
//                           recorded), quads per frame (at most two a figure:
//                           the frame and the blend toward the next one),
//                           figures recorded
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Sprite.h"
#include "bench/support/BenchGame.h"
#include "bench/support/CountingNew.h"
#include "panels/petgrowth/PetEvolution.h"

namespace {

struct FigureScene {
    qz::bench::BenchGame g{"petfig", true};
    qz::Game* game = nullptr;
    qz::PetEvolution* panel = nullptr;
    bool loaded = false;

    FigureScene() {
        if (!g.game || !g.online() || !g.signIn()) return;
        game = g.game.get();
        panel = g.openPanel<qz::PetEvolution>("pet-evolution");
        if (!panel) return;
        // Frames until both figures are recorded and every idle frame of
        // both has landed (at most a minute).
        const Uint64 end = SDL_GetTicks64() + 60000;
        while (!loaded && SDL_GetTicks64() < end) {
            g.frame();
            SDL_Delay(5);
            loaded = panel->figures.size() >= 2;
            for (const qz::PetFigure& f : panel->figures)
                for (int i = 0; i < qz::kPetFigureFrames && loaded; ++i) {
                    // The idle frame paths the overlay asks for.
                    const qz::Sprite* s = game->fetchImage(
                        "/npc-motions/" + f.resCode + "/idle/1/" + std::to_string(i) + ".png?v=npc-hd-v42", false);
                    loaded = s && s->sourceWidth > 0;
                }
        }
    }
};

FigureScene& petFiguresScene() {
    static FigureScene s;
    return s;
}

void BM_PetFiguresDrawOver(benchmark::State& state) {
    FigureScene& s = petFiguresScene();
    if (!s.panel || !s.loaded) {
        state.SkipWithError("no GL context, fake service or downloaded figure frames");
        return;
    }
    const float scale = s.panel->panelScale();
    // One whole frame first, for the quads the overlay alone adds.
    if (!s.g.renderer.beginFrame()) {
        state.SkipWithError("no drawable");
        return;
    }
    s.panel->drawOver(100, 80, scale);
    s.g.renderer.endFrame();
    const double quads = s.g.renderer.frameQuads;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new moment of the animation each frame: the game's own update.
        s.game->update(1.0 / 60.0);
        s.g.renderer.beginFrame();
        const long before = qz::bench::heapAllocations();
        state.ResumeTiming();
        s.panel->drawOver(100, 80, scale);
        state.PauseTiming();
        allocations += qz::bench::heapAllocations() - before;
        state.ResumeTiming();
    }
    s.g.renderer.endFrame();
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["quads_per_frame"] = quads;
    state.counters["figures"] = static_cast<double>(s.panel->figures.size());
}
BENCHMARK(BM_PetFiguresDrawOver)->Unit(benchmark::kMicrosecond);

}  // namespace
