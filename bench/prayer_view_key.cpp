// The prayer panel, headless.
//   BM_PrayerViewKey  one clean frame of the open panel with its list shown
//                     over 300 bag items and 12 worn pieces: the stones
//                     counted, the candidates counted and the view key
//                     compared, nothing rebuilt; "allocs" counts heap
//                     allocations per frame (0 for an unchanged inventory)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "bench/support/CountingNew.h"
#include "panels/enhance/QiLing.h"

namespace {

using json = nlohmann::json;

struct PrayerScene {
    qz::bench::BenchGame g{"prayer"};
    qz::QiLing* panel = nullptr;

    PrayerScene() {
        if (!g.game) return;
        qz::Game* game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        json items = json::array();
        for (int i = 0; i < 300; ++i)
            items.push_back({{"instanceId", 50000 + i}, {"templateId", i % 3 == 0 ? 5974 : 31000 + i},
                             {"templateType", i % 3 == 1 ? "18" : "7"}, {"kind", 1 + i % 4}, {"stackNum", 2},
                             {"name", "Item " + std::to_string(i)}, {"iconCode", "4030100100321"}});
        json slots = json::array();
        for (int i = 0; i < 12; ++i)
            slots.push_back({{"instanceId", 70000 + i}, {"kind", 1 + i % 4}, {"position", i + 1},
                             {"name", "Peça " + std::to_string(i)}, {"iconCode", "4030100100321"}});
        game->handleEvent(qz::NetEvent{"qz:inventory", json{{"inventory", {{"items", items}}}}});
        game->handleEvent(qz::NetEvent{"qz:equipment", json{{"equipment", {{"slots", slots}}}}});
        panel = g.openPanel<qz::QiLing>("pray");
        if (!panel) return;
        panel->action("bag", "");
        panel->render();
        g.ui.update();
    }
};

void BM_PrayerViewKey(benchmark::State& state) {
    static PrayerScene s;
    if (!s.panel || s.panel->collectEquipment().size() < 100) {
        state.SkipWithError("no window, renderer or prayer panel");
        return;
    }
    s.panel->render();
    const long before = qz::bench::heapAllocations();
    long frames = 0;
    for (auto _ : state) {
        s.panel->render();
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(qz::bench::heapAllocations() - before) /
                                                  static_cast<double>(frames ? frames : 1));
    state.counters["candidates"] = static_cast<double>(s.panel->collectEquipment().size());
}
BENCHMARK(BM_PrayerViewKey)->Unit(benchmark::kMicrosecond);

}  // namespace
