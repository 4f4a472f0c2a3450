// The roulette's wheel in a hidden 1280 x 720 window, headless.
//   BM_RoletaLandingFrame  CPU of one frame while the landing effects run
//                          (12 slots, the flash, the burst and the sparks):
//                          the markup built, set into the document and laid
//                          out
//   BM_RoletaSpin          one whole spin in frames of 1/60 s; the counters
//                          give the markup rebuilds and the light's moves,
//                          which must be equal
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchGame.h"
#include "panels/minigames/Roleta.h"
#include "rml/Rml.h"

namespace {

struct RoletaScene {
    qz::bench::BenchGame g{"roleta"};
    qz::Game* game = nullptr;
    qz::Roleta* roleta = nullptr;

    RoletaScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        roleta = g.openPanel<qz::Roleta>("roleta");
        if (!roleta) return;
        roleta->action("demo", "book");  // a local ring, no remote call
        frame(1.0 / 60.0);
    }
    void frame(double dt) {
        game->update(dt);
        game->syncSysPanels();
        g.ui.update();
    }
    // A spin to the slot, run to its stop.
    void landOn(int slot) {
        roleta->action("fake", std::to_string(slot));
        for (int i = 0; i < 400 && roleta->spinning; ++i) frame(1.0 / 60.0);
    }
    std::string dyn() {
        Rml::Element* e = roleta->document ? roleta->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
};

RoletaScene& roletaFrameScene() {
    static RoletaScene s;
    return s;
}

void BM_RoletaLandingFrame(benchmark::State& state) {
    RoletaScene& s = roletaFrameScene();
    if (!s.roleta || !s.roleta->document) {
        state.SkipWithError("no window, renderer or roulette document");
        return;
    }
    qz::Roleta& r = *s.roleta;
    s.landOn(5);
    for (auto _ : state) {
        state.PauseTiming();
        // The flash lasts 2.2 s: land again before it ends; each frame moves
        // the clock on a little, so that the effects change.
        if (s.game->gameTime - r.landTime > 2.0) s.landOn(5);
        s.game->update(0.004);
        state.ResumeTiming();
        r.render();
        s.g.ui.update();
    }
}
BENCHMARK(BM_RoletaLandingFrame)->Unit(benchmark::kMicrosecond);

void BM_RoletaSpin(benchmark::State& state) {
    RoletaScene& s = roletaFrameScene();
    if (!s.roleta || !s.roleta->document) {
        state.SkipWithError("no window, renderer or roulette document");
        return;
    }
    qz::Roleta& r = *s.roleta;
    long rebuilds = 0, moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.landOn(0);
        for (int i = 0; i < 200; ++i) s.frame(1.0 / 60.0);  // past the landing effects
        r.action("fake", "7");
        s.frame(0);
        std::string last = s.dyn();
        int lit = r.litIdx;
        rebuilds = moves = 0;
        state.ResumeTiming();
        while (r.spinning) {
            s.frame(1.0 / 60.0);
            if (!r.spinning) break;
            const std::string now = s.dyn();
            rebuilds += now != last ? 1 : 0;
            moves += r.litIdx != lit ? 1 : 0;
            last = now;
            lit = r.litIdx;
        }
    }
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_RoletaSpin)->Unit(benchmark::kMillisecond);

}  // namespace
