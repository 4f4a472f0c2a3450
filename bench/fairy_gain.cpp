// The fairy raising panel while a training's gain rises over the growth
// page: the whole markup is rebuilt on every frame for two seconds. Reported
// per build, with five fairies listed and the growth page shown.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/fairies/Fairy.h"

namespace {

using json = nlohmann::json;

void BM_FairyGainFrame(benchmark::State& state) {
    qz::Fairy panel;
    json list = json::array();
    for (int i = 0; i < 5; ++i)
        list.push_back({{"id", 800 + i}, {"tid", 9 - i}, {"quality", i % 5}, {"name", "Elfo " + std::to_string(i)},
                        {"level", 3 + i}, {"state", i == 0 ? 1 : 0}, {"growLevel", 7}, {"growWithin", 250},
                        {"growSpan", 1000}, {"growLeft", 12}});
    panel.rpc("initCharFairy", true, json{{"list", list}});
    panel.action("tab", "4");
    panel.rpc("fairyGrowUp", true, json{{"flag", true}, {"gexpGained", 35}});
    for (auto _ : state) {
        std::string markup = panel.markup();
        benchmark::DoNotOptimize(markup.data());
    }
}
BENCHMARK(BM_FairyGainFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
