// The wing workshop while an item is dragged: every pointer move marks the
// panel dirty and rebuilds its whole markup (feather upgrade tab, side view
// with full grids). Reported per move; the counter "unchanged" is the share
// of moves whose markup equals the previous one, which the document then
// does not lay out again.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/wings/WingFunc.h"

namespace {

using json = nlohmann::json;

json fullData() {
    json wings = json::array(), feathers = json::array(), mats = json::array();
    for (int i = 0; i < 24; ++i) {
        wings.push_back({{"id", 1000 + i}, {"itemId", 9000 + i}, {"tid", 9000 + i}, {"color", i % 6},
                         {"name", "Asa " + std::to_string(i)}, {"iconCode", "40702001800" + std::to_string(10 + i)},
                         {"props", json::array({{{"label", "Velocidade"}, {"num", i}}})}});
        feathers.push_back({{"id", 2000 + i}, {"tid", 6000 + i}, {"type", 1401 + i % 4}, {"color", i % 5},
                            {"num", 3 + i}, {"next", 6100 + i}, {"name", "Pena " + std::to_string(i)},
                            {"iconCode", "40302001801" + std::to_string(10 + i)}});
    }
    for (int i = 0; i < 12; ++i)
        mats.push_back({{"id", 3000 + i}, {"tid", 3021}, {"num", 5}, {"b", 1}, {"name", "Bênção"},
                        {"iconCode", "4030200180301"}});
    return {{"wings", wings}, {"featherBag", feathers}, {"matBag", mats}, {"featherUpRate", {{"1", 70}, {"2", 55}}}};
}

void BM_WingDragMove(benchmark::State& state) {
    qz::WingFunc panel;
    panel.event("updateNewWingPro", json::array({fullData()}));
    panel.action("tab", "5");
    panel.action("bag", "");
    panel.buildMarkup();
    const qz::WingDragCell cell = panel.dragCells.front();
    panel.pointer(0, cell.x + 2, cell.y + 2);
    panel.pointer(1, cell.x + 20, cell.y + 20);
    std::string last = panel.buildMarkup();
    long moves = 0, unchanged = 0;
    float x = 120.0f;
    for (auto _ : state) {
        x = x > 400.0f ? 120.0f : x + 3.0f;  // across the work area, over and off the slots
        panel.pointer(1, x, 150.0f);
        std::string markup = panel.buildMarkup();
        ++moves;
        if (markup == last) ++unchanged;
        last.swap(markup);
        benchmark::DoNotOptimize(last.data());
    }
    state.counters["unchanged"] = moves ? static_cast<double>(unchanged) / static_cast<double>(moves) : 0.0;
}
BENCHMARK(BM_WingDragMove)->Unit(benchmark::kMicrosecond);

}  // namespace
