// The magic array window's liquid, headless.
//   BM_LiquidFrame   CPU of one frame of the open window on which only the
//                    liquid's animation frame turns: the liquid's strips of
//                    a full array rebuilt and written, the body left alone
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/SysPanel.h"

namespace {

using json = nlohmann::json;

struct LiquidScene {
    qz::bench::BenchGame g{"magic-array"};
    qz::SysPanel* panel = nullptr;

    LiquidScene() {
        if (!g.game) return;
        qz::Game* game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        panel = g.openPanel<qz::SysPanel>("magic-array");
        if (!panel) return;
        game->handleEvent(qz::NetEvent{
            "qz:rpcResult", json{{"method", "getMagicArrayData"}, {"ok", true},
                                 {"result", {{"flag", true}, {"praType", 1}, {"full", true}, {"buff", 10}}}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

LiquidScene& magicArrayLiquidScene() {
    static LiquidScene s;
    return s;
}

void BM_LiquidFrame(benchmark::State& state) {
    LiquidScene& s = magicArrayLiquidScene();
    if (!s.panel || !s.panel->document) {
        state.SkipWithError("no window, renderer or magic array document");
        return;
    }
    qz::Game& game = *s.g.game;
    for (auto _ : state) {
        state.PauseTiming();
        game.update(0.125);  // the next of the liquid's eight frames a second
        state.ResumeTiming();
        s.panel->render();
    }
}
BENCHMARK(BM_LiquidFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
