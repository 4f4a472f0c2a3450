// The refine panel, headless at 1280 x 720, with 300 bag items and 100 pets.
//   BM_RefineWatchData   CPU of the per-frame data watch when nothing changed
//                        (one pass over the bag and the pets, reading in place)
//   BM_RefineRebuild     CPU to rebuild the whole view of the stars tab with
//                        the bag picker and write it into the document
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/pets/Refine.h"

namespace {

using json = nlohmann::json;

struct RefineScene {
    qz::bench::BenchGame g{"refine"};
    qz::Game* game = nullptr;
    qz::Refine* panel = nullptr;

    RefineScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        json pets = json::array(), items = json::array();
        for (int i = 0; i < 100; ++i)
            pets.push_back({{"id", 9000 + i}, {"petName", "Mascote " + std::to_string(i)}, {"level", 10 + i % 50},
                            {"growRate", 1 + 0.015 * i}, {"starLevel", i % 13}, {"element", i % 7},
                            {"aptStrength", 1000 + i}, {"aptAgilityEx", 20}, {"attLastPoint", i % 9},
                            {"iconCode", std::to_string(5010100000000LL + i)}});
        for (int k = 0; k < 300; ++k)
            items.push_back({{"instanceId", 50000 + k}, {"templateId", 2000 + k % 40}, {"itemType", k % 3 ? 507 : 506},
                             {"propType", k % 8}, {"stackNum", 1 + k % 20}, {"slotId", 2100 + k},
                             {"iconCode", "4030200060005"}});
        game->handleEvent(qz::NetEvent{"onInitViewPetMngP", json::array({{{"list", pets}}})});
        game->handleEvent(qz::NetEvent{"qz:inventory", {{"inventory", {{"items", items}}}}});
        panel = g.openPanel<qz::Refine>("refine");
        if (!panel) return;
        panel->action("bagpet", "9050");
        panel->action("bagitem", "50001");
        game->syncSysPanels();
        g.ui.update();
    }
};

RefineScene& refineFrameScene() {
    static RefineScene s;
    return s;
}

void BM_RefineWatchData(benchmark::State& state) {
    RefineScene& s = refineFrameScene();
    if (!s.panel) {
        state.SkipWithError("no window, renderer or refine panel");
        return;
    }
    s.panel->watchData();
    for (auto _ : state) {
        s.panel->watchData();
        benchmark::DoNotOptimize(s.panel->dataStamp);
    }
}
BENCHMARK(BM_RefineWatchData)->Unit(benchmark::kMicrosecond);

void BM_RefineRebuild(benchmark::State& state) {
    RefineScene& s = refineFrameScene();
    if (!s.panel || !s.panel->document) {
        state.SkipWithError("no window, renderer or refine document");
        return;
    }
    for (auto _ : state) {
        s.panel->dirty = true;
        s.panel->render();
    }
}
BENCHMARK(BM_RefineRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
