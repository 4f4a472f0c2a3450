// The battle scene with 20 combatants, every one with its name tag, HP/MP
// bars and four buff badges, one of them hovered with its detail card. The
// battle comes in through the game's own event handling, headless; figures
// are drawn as their loading placeholders (no service, no art).
//   BM_BattleDrawList  CPU per frame to gather and sort the draw list
//   BM_BattleFrame     CPU per battle scene frame: drawBattle alone (timed by
//                      hand inside beginFrame / endFrame): backdrop, ground,
//                      the combatants with bars, hit boxes and the labels
//                      markup; counters: label bytes, quads per frame
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleScene.h"
#include "battle/BattleState.h"
#include "bench/support/BenchGame.h"

namespace {

using json = nlohmann::json;

struct BattleBench {
    // The detail card of position 12 shows in every frame (set before the
    // game reads its test hooks).
    bool hover = (setenv("QZ_FAKE_HOVER", "12", 1), true);
    qz::bench::BenchGame g{"battle"};
    qz::Renderer& renderer = g.renderer;
    qz::Game* game = nullptr;
    bool ok = false;

    BattleBench() {
        if (!g.game) return;
        game = g.game.get();
        g.enterArena();
        json list = json::object();
        for (int pos = 0; pos < 20; ++pos) {
            json buffs = json::array();
            for (int k = 0; k < 4; ++k)
                buffs.push_back({{"iconCode", "img/buff" + std::to_string(k) + ".png"},
                                 {"name", "Buff"},
                                 {"rounds", 1 + k},
                                 {"negative", k == 3}});
            list[std::to_string(pos)] = {{"type", pos == 10 ? 2 : (pos % 10 >= 5 ? 39 : 1)},
                                         {"id", pos == 10 ? 101 : 5000 + pos},
                                         {"name", "Combatente " + std::to_string(pos)},
                                         {"resCode", "2060100100" + std::to_string(10 + pos)},
                                         {"hp", 700 + pos},
                                         {"hpMax", 1000},
                                         {"mp", 300},
                                         {"mpMax", 500},
                                         {"level", 40 + pos},
                                         {"buffs", buffs}};
        }
        game->handleEvent(qz::NetEvent{"onBattleStart", json::array({{{"battleFieldId", "b1"}, {"cList", list}}})});
        ok = game->battle->combatants.size() == 20;
        for (int i = 0; i < 3 && ok; ++i) frame();  // boxes and bars settle
    }

    void frame() {
        renderer.beginFrame();
        renderer.setScreenView();
        game->drawBattle();
        renderer.endFrame();
    }
};

BattleBench& battleFrameScene() {
    static BattleBench s;
    return s;
}

void BM_BattleDrawList(benchmark::State& state) {
    BattleBench& s = battleFrameScene();
    if (!s.ok) {
        state.SkipWithError("battle scene not set up");
        return;
    }
    std::size_t n = 0;
    for (auto _ : state) {
        const std::vector<int> order = s.game->battleDrawOrder();
        n = order.size();
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["combatants"] = static_cast<double>(n);
}
BENCHMARK(BM_BattleDrawList)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame(benchmark::State& state) {
    BattleBench& s = battleFrameScene();
    if (!s.ok) {
        state.SkipWithError("battle scene not set up");
        return;
    }
    for (auto _ : state) {
        s.game->gameTime += 1.0 / 60.0;
        s.renderer.beginFrame();
        s.renderer.setScreenView();
        const auto start = std::chrono::steady_clock::now();
        s.game->drawBattle();
        const auto end = std::chrono::steady_clock::now();
        s.renderer.endFrame();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["label_bytes"] = static_cast<double>(s.game->battle->scene.battleNamesRml.size());
    state.counters["quads"] = static_cast<double>(s.renderer.frameQuads);
}
BENCHMARK(BM_BattleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
