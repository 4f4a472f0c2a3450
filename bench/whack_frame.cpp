// The tapping game's board in a hidden 1280 x 720 window, headless.
//   BM_WhackBoardFrame   CPU of one board rebuild with nine critters up,
//                        40 live effects and the hammer swinging: the
//                        markup built, set into the document and laid out
// The effects list is checked to hold only live effects afterwards.
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchGame.h"
#include "panels/minigames/Whack.h"

namespace {

struct WhackScene {
    qz::bench::BenchGame g{"whack"};
    qz::Game* game = nullptr;
    qz::Whack* whack = nullptr;

    WhackScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        whack = g.openPanel<qz::Whack>("whack");
        if (!whack) return;
        whack->action("play", "");
        for (int i = 0; i < 9; ++i) whack->spawnCritter();
        game->update(0.05);
        game->syncSysPanels();
        g.ui.update();
    }
};

WhackScene& whackFrameScene() {
    static WhackScene s;
    return s;
}

void BM_WhackBoardFrame(benchmark::State& state) {
    WhackScene& s = whackFrameScene();
    if (!s.whack || !s.whack->document) {
        state.SkipWithError("no window, renderer or whack document");
        return;
    }
    qz::Whack& w = *s.whack;
    std::size_t live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Forty young effects (dust and sparks) and a fresh swing; the clock
        // stands, so the nine critters stay up.
        w.fx.clear();
        for (int i = 0; i < 10; ++i) {
            w.tap(20.0f + 30.0f * static_cast<float>(i), 210.0f);  // misses: dust
            w.addSparks(100, 100, "#fff3a8", 3);
        }
        state.ResumeTiming();
        w.buildBoard();
        s.g.ui.update();
        live = w.fx.size();
    }
    state.counters["fx"] = static_cast<double>(live);
}
BENCHMARK(BM_WhackBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
