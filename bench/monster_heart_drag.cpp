// The monster hearts' window with a full container and a long side list,
// headless.
//   BM_MonsterHeartDragRebuild  CPU of one drag step of the side list: the
//                               pointer move and the rebuild of the whole
//                               container tab it causes (bag, holes, list),
//                               written into the document
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/enhance/MonsterHeart.h"

namespace {

using json = nlohmann::json;

struct HeartScene {
    qz::bench::BenchGame g{"monster_heart"};
    qz::Game* game = nullptr;
    qz::MonsterHeart* panel = nullptr;

    HeartScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        panel = g.openPanel<qz::MonsterHeart>("monster-heart");
        if (!panel) return;
        json hearts = json::object(), ren = json::object(), combos = json::object(), holes = json::object();
        for (int i = 0; i < 120; ++i) {
            hearts[std::to_string(7000 + i)] = {{"name", "Coração " + std::to_string(i)}, {"icon", 100 + i},
                                                {"color", i % 6}, {"prop", 1 + i % 14}, {"val", 0.05 * i}};
            ren[std::to_string(i)] = {{"itemId", 7000 + i}, {"n", 1 + i % 9}};
        }
        for (int i = 0; i < 30; ++i)
            combos["g" + std::to_string(i)] = {{"name", "Combinação " + std::to_string(i)}, {"formula", "1-2-3"},
                                               {"prop", 4}, {"value", 12 + i}};
        for (int h = 1; h <= 7; ++h) holes[std::to_string(h)] = h < 4 ? 7000 + h : 0;
        json req = json::object();
        for (int h = 4; h <= 7; ++h) req[std::to_string(h)] = {{"num", h}, {"gold", 1000 * h}, {"quality", 1}};
        const json doc = {{"data", {{"hadActHole", {{"1", holes}}}}},
                          {"bag", {{"ren", ren}}},
                          {"hearts", hearts},
                          {"combos", {{"1", combos}}},
                          {"boxInfo", {{"1", {{"level", 3}, {"needExp", 500}, {"goldNum", 2000}, {"ratio", 10}}}}},
                          {"energy", 800},
                          {"holeReq", {{"1", req}}},
                          {"jgzOwned", {{"1", 3}}}};
        game->handleEvent(qz::NetEvent{"qz:rpcResult", json{{"method", "initMonsterHeartData"}, {"ok", true},
                                                            {"result", doc}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

HeartScene& monsterHeartDragScene() {
    static HeartScene s;
    return s;
}

void BM_MonsterHeartDragRebuild(benchmark::State& state) {
    HeartScene& s = monsterHeartDragScene();
    if (!s.panel || !s.panel->data.contains("data")) {
        state.SkipWithError("no window, renderer or monster heart document");
        return;
    }
    // Inside the container tab's list: press, then moves up and down past
    // the drag threshold, each followed by the rebuild it asks for.
    s.panel->pointer(0, 450, 300);
    float y = 300;
    float step = -12;
    for (auto _ : state) {
        y += step;
        if (y < 200 || y > 380) step = -step;
        s.panel->pointer(1, 450, y);
        s.panel->render();
    }
    s.panel->pointer(2, 450, y);
    state.counters["scroll"] = s.panel->scroll;
}
BENCHMARK(BM_MonsterHeartDragRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
