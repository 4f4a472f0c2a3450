// The round playback with 20 combatants: one round whose groups put 40
// effects on screen at once (20 hits with their effects and floating numbers,
// 20 casts with their projectiles) plus impact bursts of particles, then the
// per-frame work of a battle frame with the clock held (so every effect stays
// alive): the playback driver (syncBattleBuffs),
// the floating-text markup (syncBattleActors) and the battle scene drawing.
//   BM_PlaybackFrame   time: the battle's own work per frame (the two syncs
//                      and drawBattle, timed by hand before the renderer
//                      submits the frame); CPU: the whole frame with the
//                      submission; counters: effects and particles alive,
//                      heap allocations per frame of the battle's work
//                      (battle_allocs, the goal: none grows with the
//                      particles) and of the whole frame (allocs_per_frame),
//                      markup bytes
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "bench/support/BenchGame.h"
#include "bench/support/CountingNew.h"
#include "net/NetEvent.h"

namespace {

using json = nlohmann::json;

json stepOf(int bid, int sid, int tid, json values) {
    return {{"bid", bid}, {"sid", sid}, {"tid", tid}, {"sSObj", std::move(values)}};
}

struct PlaybackBench {
    qz::bench::BenchGame g{"playback"};
    qz::Game* game = nullptr;
    bool ok = false;

    PlaybackBench() {
        if (!g.game) return;
        game = g.game.get();
        g.enterArena();
        json list = json::object();
        for (int pos = 0; pos < 20; ++pos)
            list[std::to_string(pos)] = {{"type", pos == 10 ? 2 : (pos % 10 >= 5 ? 39 : 1)},
                                         {"id", pos == 10 ? 101 : 5000 + pos},
                                         {"name", "Combatente " + std::to_string(pos)},
                                         {"resCode", "2060100100" + std::to_string(10 + pos)},
                                         {"hp", 100000},
                                         {"hpMax", 100000}};
        game->handleEvent(qz::NetEvent{"onBattleStart", json::array({{{"battleFieldId", "b1"}, {"cList", list}}})});
        ok = game->battle->combatants.size() == 20;
        // One group: every combatant casts a bullet at its opposite and is hit.
        json group = json::array();
        for (int pos = 0; pos < 20; ++pos) {
            const int foe = (pos + 10) % 20;
            group.push_back(stepOf(7, pos, foe, {{"skillId", 1101}, {"bulletEffId", 321}, {"bulletElement", 1 + pos % 6}}));
            group.push_back(stepOf(5, foe, pos, {{"skillId", 1101}, {"cri", pos % 4 == 0 ? 1 : 0},
                                                 {"status", {{"text", "-" + std::to_string(100 + pos)}}}}));
        }
        game->handleEvent(qz::NetEvent{"onBattlePlayList", json::array({json::array({group, json::array()})})});
        game->syncBattleBuffs();
        for (int i = 0; i < 20; ++i) game->burstImpact(100.0f + 30.0f * i, 200.0f, i % 2 == 0, 1.0f);
        for (int i = 0; i < 3 && ok; ++i) frame();
    }

    std::string markup;
    // The battle's work of one frame, without the renderer's submission.
    void battleWork() {
        game->syncBattleBuffs();
        game->syncBattleActors(markup);
        g.renderer.beginFrame();
        g.renderer.setScreenView();
        game->drawBattle();
    }
    void frame() {
        battleWork();
        g.renderer.endFrame();
    }
};

void BM_PlaybackFrame(benchmark::State& state) {
    static PlaybackBench s;
    if (!s.ok) {
        state.SkipWithError("battle not set up");
        return;
    }
    long long allocations = 0, battleAllocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = qz::bench::heapAllocations();
        const auto start = std::chrono::steady_clock::now();
        s.battleWork();
        const auto end = std::chrono::steady_clock::now();
        battleAllocations += qz::bench::heapAllocations() - before;
        s.g.renderer.endFrame();
        allocations += qz::bench::heapAllocations() - before;
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const qz::BattleMembers& b = *s.game->battle;
    state.counters["effects"] = static_cast<double>(b.skillFx.standing.size() + b.skillFx.projectiles.size());
    state.counters["particles"] = static_cast<double>(b.fxElements.battleParticles.size());
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["battle_allocs"] = static_cast<double>(battleAllocations) / n;
    state.counters["markup_bytes"] = static_cast<double>(s.markup.size());
}
BENCHMARK(BM_PlaybackFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
