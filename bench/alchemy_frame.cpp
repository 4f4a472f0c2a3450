// The alchemy window while a round runs, headless.
//   BM_AlchemyRunningFrame   CPU of one frame of the window while the
//                            highlight runs over round 1: five rows of nine
//                            prizes rebuilt and written into the document,
//                            as every frame of a run does
//   BM_AlchemyRunningMarkup  the same frame's markup alone, not written
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/growth/Alchemy.h"

namespace {

using json = nlohmann::json;

struct AlchemyScene {
    qz::bench::BenchGame g{"alchemy"};
    qz::Alchemy* alchemy = nullptr;

    AlchemyScene() {
        if (!g.game) return;
        qz::Game* game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        alchemy = g.openPanel<qz::Alchemy>("alchemy");
        if (!alchemy) return;
        json rounds = json::array();
        for (int r = 1; r <= 5; ++r) {
            json slots = json::array();
            for (int j = 1; j <= 9; ++j)
                slots.push_back({{"slotIndex", j}, {"templateId", 1000 * r + j}, {"iconCode", "4130220000601"},
                                 {"itemName", "Prêmio " + std::to_string(j)}, {"description", "Um prêmio."},
                                 {"quantity", j % 3 == 0 ? 3 : 1}});
            rounds.push_back({{"roundIndex", r}, {"slots", slots}});
        }
        game->handleEvent(qz::NetEvent{"qz:rpcResult", json{{"method", "initAlchemyPanelData"}, {"ok", true},
                                                            {"result", {{"rounds", rounds}, {"currencyCount", 5}}}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

AlchemyScene& alchemyFrameScene() {
    static AlchemyScene s;
    return s;
}

void BM_AlchemyRunningFrame(benchmark::State& state) {
    AlchemyScene& s = alchemyFrameScene();
    if (!s.alchemy || !s.alchemy->document) {
        state.SkipWithError("no window, renderer or alchemy document");
        return;
    }
    qz::Game& game = *s.g.game;
    for (auto _ : state) {
        state.PauseTiming();
        // The round waits for its answer; a run dropped after 12 s of game time starts again.
        if (!s.alchemy->running) s.alchemy->action("play", "1");
        game.update(0.002);  // the clock moves, so the highlight does
        state.ResumeTiming();
        s.alchemy->render();
    }
}
BENCHMARK(BM_AlchemyRunningFrame)->Unit(benchmark::kMicrosecond);

void BM_AlchemyRunningMarkup(benchmark::State& state) {
    AlchemyScene& s = alchemyFrameScene();
    if (!s.alchemy || !s.alchemy->document) {
        state.SkipWithError("no window, renderer or alchemy document");
        return;
    }
    qz::Game& game = *s.g.game;
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.alchemy->running) s.alchemy->action("play", "1");
        game.update(0.002);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.alchemy->buildView());
    }
}
BENCHMARK(BM_AlchemyRunningMarkup)->Unit(benchmark::kMicrosecond);

}  // namespace
