// The farm with 18 plots, 12 walking animals and 20 rising texts, headless.
//   BM_FarmFrame     CPU of a frame between rebuilds: walkers moved and
//                    animated, texts risen, timers and header counters set
//   BM_FarmRebuild   CPU of the frame after a new farm document: the scene
//                    layers, the header and the window rebuilt and written
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "game/Game.h"
#include "panels/farm/Fazenda.h"

namespace {

using json = nlohmann::json;

// Builds a whole farm document whose times are offsets from the given now, so the same plots stay
// ripe or growing however far the scene's clock has moved.
json farmDocument(double now) {
    json plots = json::array();
    for (int i = 0; i < 18; ++i) {
        json p = {{"open", true}};
        // Plots 2, 5, 8 and so on stay empty, leaving 12 planted. Plot 4 holds tomate, planted
        // 4000 before now and ready 240000 after it; plot 0 has ready equal to now.
        if (i % 3 != 2) p.update({{"crop", i % 2 ? "trigo" : "tomate"}, {"at", now - 1000 * i}, {"ready", now + 60000 * i}});
        // Plots 0, 5, 10 and 15 are dry, and of these plot 5 has no crop.
        if (i % 5 == 0) p["dry"] = true;
        plots.push_back(p);
    }
    json animals = json::array();
    // Animals 0, 3, 6 and 9 are vaca without times; the other eight are galinha with a running
    // timer.
    for (int i = 0; i < 12; ++i)
        animals.push_back(i % 3 ? json{{"k", "galinha"}, {"at", now}, {"ready", now + 90000}} : json{{"k", "vaca"}});
    return {{"name", "Heroi"},
            {"plots", plots},
            {"animals", animals},
            {"animalDefs", {{"galinha", {{"name", "Galinha"}, {"res", "2060100100002"}, {"prod", "ovo"}}},
                            {"vaca", {{"name", "Vaca"}, {"res", "2060100100001"}, {"prod", "leite"}}}}},
            {"pens", json::array({json{{"t", "galinheiro"}, {"cap", 6}}, json{{"t", "curral"}, {"cap", 6}}})},
            {"store", {{"trigo", 12}, {"ovo", 3}}},
            {"orders", json::array({json{{"items", json::array({json{{"k", "trigo"}, {"n", 3}}})}}})},
            {"level", 4},
            {"coins", 1234},
            {"now", now}};
}

// Owns the headless game through g; game and farm only point into it, and farm stays null when
// set-up fails, which the benchmarks test before running.
struct FarmScene {
    qz::bench::BenchGame g{"farm"};
    qz::Game* game = nullptr;
    qz::Fazenda* farm = nullptr;
    double now = 1.0e12;

    FarmScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        // Half a second of game time, past the quarter second from which clicks count.
        game->update(0.5);
        farm = g.openPanel<qz::Fazenda>("fazenda");
        if (!farm) return;
        feed();
        // 20 rising texts, kept alive by harvest answers one after another.
        for (int i = 0; i < 20; ++i) {
            farm->tapPlot(0);
            // Built from the unchanged now, so each answer puts plot 0 back as it was before the
            // tap.
            json answer = farmDocument(now);
            answer["msg"] = "Você colheu 3 Trigo.";
            game->handleEvent(
                qz::NetEvent{"qz:rpcResult", json{{"method", "fazendaAct"}, {"ok", true}, {"result", answer}}});
        }
        game->syncSysPanels();
        g.ui.update();
    }
    // Delivers a document as the answer to getFazenda, with the clock moved on by 1000 first so
    // that successive documents differ.
    void feed() {
        now += 1000;
        game->handleEvent(qz::NetEvent{"qz:rpcResult",
                                       json{{"method", "getFazenda"}, {"ok", true}, {"result", farmDocument(now)}}});
    }
};

// Built on the first call and shared by both benchmarks, so the clock and farm state carry over
// from one to the other.
FarmScene& farmFrameScene() {
    static FarmScene s;
    return s;
}

void BM_FarmFrame(benchmark::State& state) {
    FarmScene& s = farmFrameScene();
    if (!s.farm || !s.farm->document) {
        state.SkipWithError("no window, renderer or farm document");
        return;
    }
    // Takes the rebuild left over from the last document outside the timed loop.
    s.farm->render();
    for (auto _ : state) s.farm->render();
    state.counters["walkers"] = static_cast<double>(s.farm->walkers.size());
    state.counters["texts"] = static_cast<double>(s.farm->floatTexts.size());
}
BENCHMARK(BM_FarmFrame)->Unit(benchmark::kMicrosecond);

void BM_FarmRebuild(benchmark::State& state) {
    FarmScene& s = farmFrameScene();
    if (!s.farm || !s.farm->document) {
        state.SkipWithError("no window, renderer or farm document");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Building and handling the document happens with the timer paused, leaving only the
        // render that follows in the figure.
        s.feed();
        state.ResumeTiming();
        s.farm->render();
    }
}
BENCHMARK(BM_FarmRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
