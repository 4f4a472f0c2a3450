// The fortune panel's card page in a hidden 1280 x 720 window, headless.
//   BM_WawaCardFlipFrame  CPU of one frame while the five cards stand in
//                         mid-flip (the automation hand with its flips
//                         frozen, so every frame rebuilds the page): the
//                         markup built, set into the document and laid out
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "panels/minigames/Wawa.h"
#include "rml/Rml.h"

namespace {

struct WawaScene {
    qz::bench::BenchGame g{"wawa"};
    qz::Game* game = nullptr;
    qz::Wawa* wawa = nullptr;

    WawaScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        wawa = g.openPanel<qz::Wawa>("guess");
        if (!wawa) return;
        wawa->action("mode", "2");
        wawa->action("fakeflip", "0.26");  // a local hand, frozen in mid-flip
        frame(1.0 / 60.0);
    }
    void frame(double dt) {
        game->update(dt);
        game->syncSysPanels();
        g.ui.update();
    }
};

void BM_WawaCardFlipFrame(benchmark::State& state) {
    static WawaScene s;
    if (!s.wawa || !s.wawa->document) {
        state.SkipWithError("no window, renderer or fortune panel document");
        return;
    }
    qz::Wawa& w = *s.wawa;
    for (auto _ : state) {
        state.PauseTiming();
        s.game->update(0.004);
        state.ResumeTiming();
        w.render();
        s.g.ui.update();
    }
    state.counters["animating"] = w.cardAnimating ? 1 : 0;
}
BENCHMARK(BM_WawaCardFlipFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
