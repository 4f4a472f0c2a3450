// The pet arena's ranking view, headless at 1280 x 720, with 200 rows in the
// ranking list and 200 in the combo list.
//   BM_PetArenaRanksMarkup   CPU to build the view's markup from the document
//   BM_PetArenaRanksRebuild  CPU of a whole rebuild: the markup written into
//                            the document and laid out by the interface
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/pets/PetArena.h"

namespace {

using json = nlohmann::json;

struct RanksScene {
    qz::bench::BenchGame g{"pet-arena"};
    qz::Game* game = nullptr;
    qz::PetArena* panel = nullptr;

    RanksScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        panel = g.openPanel<qz::PetArena>("pet-arena");
        if (!panel) return;
        game->syncSysPanels();
        panel->action("rank", "");
        json r = json::array(), c = json::array();
        for (int i = 0; i < 200; ++i) {
            r.push_back({{"rank", i}, {"tName", "Equipe " + std::to_string(i)}, {"name", "Mestre " + std::to_string(i)},
                         {"level", 150 - i / 2}});
            c.push_back({{"rank", i}, {"tName", "Combo " + std::to_string(i)}, {"name", "Mestre"}, {"level", 90},
                         {"combo", 200 - i}});
        }
        game->handleEvent(qz::NetEvent{"qz:rpcResult", json{{"method", "getPetArenaRank"},
                                                             {"ok", true},
                                                             {"result", {{"r", r}, {"c", c}, {"rid", 2}}}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

RanksScene& petArenaRanksScene() {
    static RanksScene s;
    return s;
}

void BM_PetArenaRanksMarkup(benchmark::State& state) {
    RanksScene& s = petArenaRanksScene();
    if (!s.panel) {
        state.SkipWithError("no window, renderer or arena panel");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(s.panel->renderRanks());
}
BENCHMARK(BM_PetArenaRanksMarkup)->Unit(benchmark::kMicrosecond);

void BM_PetArenaRanksRebuild(benchmark::State& state) {
    RanksScene& s = petArenaRanksScene();
    if (!s.panel || !s.panel->document) {
        state.SkipWithError("no window, renderer or arena document");
        return;
    }
    for (auto _ : state) {
        s.panel->dirty = true;
        s.panel->render();
        s.g.ui.update();
    }
}
BENCHMARK(BM_PetArenaRanksRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
