// The obsidian board, headless.
//   BM_ObsidianPulse        one clean frame of the board with its most glows
//                           (16, on figure 5): the glows' opacity written
//                           for the game time, nothing rebuilt
//   BM_ObsidianTablesParse  the first use of the four built-in tables: the
//                           parse of their JSON texts
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/enhance/Obsidian.h"

namespace {

using json = nlohmann::json;

struct BoardScene {
    qz::bench::BenchGame g{"obsidian"};
    qz::Obsidian* panel = nullptr;

    BoardScene() {
        if (!g.game) return;
        qz::Game* game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        panel = g.openPanel<qz::Obsidian>("obsidian");
        if (!panel) return;
        game->handleEvent(qz::NetEvent{"onUPP", json::array({{{"heiyaoshiPoint", 100000}}})});
        game->handleEvent(qz::NetEvent{
            "qz:rpcResult", json{{"method", "initHeiyaoshiPanelData"}, {"ok", true},
                                 {"result", {{"data", {{"lastActFigure", 5}, {"actPoint", {10, 14, 18}}}}}}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

BoardScene& obsidianPulseScene() {
    static BoardScene s;
    return s;
}

void BM_ObsidianPulse(benchmark::State& state) {
    BoardScene& s = obsidianPulseScene();
    if (!s.panel || s.panel->glowCount == 0) {
        state.SkipWithError("no window, renderer or obsidian board");
        return;
    }
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60.0;
        s.panel->pulse(t);
    }
    state.counters["glows"] = s.panel->glowCount;
}
BENCHMARK(BM_ObsidianPulse)->Unit(benchmark::kMicrosecond);

void BM_ObsidianTablesParse(benchmark::State& state) {
    for (auto _ : state) {
        for (int table = 1; table <= 4; ++table) {
            json parsed = json::parse(qz::obsidianTableText(table));
            benchmark::DoNotOptimize(parsed);
        }
    }
}
BENCHMARK(BM_ObsidianTablesParse)->Unit(benchmark::kMillisecond);

}  // namespace
