// The star game's effect layer, headless, on the real document.
//   BM_NaturePowerIdleFrame   CPU of one frame of the open panel with no
//                             combo, no near match and no pop-in: the layer's
//                             markup is built and found equal to the last,
//                             so the document is not touched
//   BM_NaturePowerComboFrame  one frame while a combo plays: the strip, the
//                             spark, the rings and the banner move, and the
//                             new markup is written into "q"
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/events/NaturePower.h"

namespace {

using json = nlohmann::json;

struct StarScene {
    qz::bench::BenchGame g{"nature-power"};
    qz::NaturePower* panel = nullptr;

    StarScene() {
        if (!g.game) return;
        qz::Game* game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        panel = g.openPanel<qz::NaturePower>("nature-power");
        if (!panel) return;
        json elements = json::array(), formula = json::array(), records = json::array();
        for (int i = 1; i <= 9; ++i)
            elements.push_back({{"id", i}, {"x", 300 + 45 * i}, {"y", 60 + 30 * (i % 4)},
                                {"rc", 2060100100000 + i}, {"rcSel", 2060100100100 + i}});
        for (int f = 0; f < 6; ++f)
            formula.push_back({{"fid", 10 + f}, {"size", 3 + f / 2}, {"revealed", f < 2},
                               {"elements", {2, 5, 7}}, {"award", 300 + 100 * f}, {"peekCost", 20}});
        for (int r = 0; r < 12; ++r) records.push_back({{"name", "Jogador " + std::to_string(r)}, {"layer", 3}});
        // The queue 1, 2 matches no combination's tail: nothing pulses.
        game->handleEvent(qz::NetEvent{"qz:rpcResult",
                                       json{{"method", "getAstrologicData"}, {"ok", true},
                                            {"result", {{"elements", elements}, {"starsNow", {1, 2}},
                                                        {"starsToPick", {3, 4, 6, 8, 9}}, {"formula", formula},
                                                        {"award_record", records}, {"award", 480},
                                                        {"chestResCode", "2060100100015"}}}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

StarScene& naturePowerEffectsScene() {
    static StarScene s;
    return s;
}

void BM_NaturePowerIdleFrame(benchmark::State& state) {
    StarScene& s = naturePowerEffectsScene();
    if (!s.panel || !s.panel->document) {
        state.SkipWithError("no window, renderer or star game document");
        return;
    }
    s.panel->render();
    for (auto _ : state) s.panel->render();
}
BENCHMARK(BM_NaturePowerIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_NaturePowerComboFrame(benchmark::State& state) {
    StarScene& s = naturePowerEffectsScene();
    if (!s.panel || !s.panel->document) {
        state.SkipWithError("no window, renderer or star game document");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // Every frame another age of the combo, 1/60 s apart, over and over
        // (the test action that holds the combo at an age costs next to nothing).
        s.panel->action("fakecomb", std::to_string((frame++ % 65) / 60.0));
        s.panel->render();
    }
    s.panel->action("fakecomb", "-1");
}
BENCHMARK(BM_NaturePowerComboFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
