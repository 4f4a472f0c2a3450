// The world hooks of mining and gathering, headless against the fake
// service (whose frames are loaded first):
//   BM_GatherFxIdle    CPU of both hooks of a frame while nobody mines or gathers
//   BM_GatherFxCrowd   the same with 100 players of the scene marked (50 herb
//                      gatherers, 25 fishers, 25 miners) and the player's own
//                      pickaxe and herb animation, every quad drawn
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "game/Game.h"
#include "panels/farm/FarmState.h"
#include "panels/farm/GatheringFx.h"
#include "world/WorldState.h"

namespace {

using json = nlohmann::json;

struct Crowd {
    qz::bench::BenchGame g{"gather", true};
    bool ok = false;
    long drawn = 0;

    bool settle(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames; ++i) {
            g.frame();
            if (done()) return true;
            SDL_Delay(5);
        }
        return false;
    }

    Crowd() {
        if (!g.game || !g.online() || !g.signIn()) return;
        qz::Game& game = *g.game;
        json players = json::array();
        for (int i = 0; i < 100; ++i)
            players.push_back({{"id", 2000 + i}, {"name", "P" + std::to_string(i)}, {"posX", 200 + (i % 20) * 70},
                               {"posY", 250 + (i / 20) * 90}});
        g.service->control(json{{"op", "presence-set"}, {"players", players}}.dump());
        if (!settle(3000, [&] { return game.world->scenePlayers.size() >= 100; })) return;
        game.handleEvent(qz::NetEvent{"productInit", json::array({json{{"nid", 6101}, {"num", 9}, {"delay", 60}}})});
        game.handleEvent(qz::NetEvent{"onGathering", json::array({json{{"delay", 600000}, {"kind", "herb"}}})});
        ok = true;
    }
    void mark() {
        qz::Game& game = *g.game;
        for (int i = 0; i < 100; ++i) {
            const char* push = i < 50 ? "onSceneHerb" : i < 75 ? "onSceneFishing" : "onScenePickaxe";
            const char* flag = i < 50 ? "herb" : i < 75 ? "fishing" : "mining";
            game.handleEvent(qz::NetEvent{push, json::array({json{{"id", 2000 + i}, {flag, 1}}})});
        }
    }
};

Crowd& crowd() {
    static Crowd c;
    return c;
}

void BM_GatherFxIdle(benchmark::State& state) {
    qz::bench::BenchGame g{"gather-idle"};
    if (!g.game || !g.renderer.beginFrame()) {
        state.SkipWithError("no GL context");
        return;
    }
    g.game->setScreenState(qz::kScreenMap);
    for (auto _ : state) {
        qz::drawMiningPickaxe(*g.game);
        qz::drawGatheringFx(*g.game);
    }
    g.renderer.endFrame();
    state.counters["frames_asked"] = g.game->farmState->gatherFramesAsked || g.game->farmState->pickaxeFramesAsked;
}
BENCHMARK(BM_GatherFxIdle)->Unit(benchmark::kMicrosecond);

void BM_GatherFxCrowd(benchmark::State& state) {
    Crowd& c = crowd();
    if (!c.ok) {
        state.SkipWithError("no GL context, service or scene");
        return;
    }
    qz::Game& game = *c.g.game;
    // The frames arrive from the service while the hooks ask for them.
    c.mark();
    c.settle(600, [&] { return game.fetchImage("/skill-effect/mining_pickaxe_f1.png", false) &&
                               game.fetchImage("/skill-effect/herb_state_f1.png", false) &&
                               game.fetchImage("/skill-effect/fishing_state_f1.png", false); });
    c.mark();
    for (auto _ : state) {
        if (!c.g.renderer.beginFrame()) {
            state.SkipWithError("no drawable");
            return;
        }
        qz::drawMiningPickaxe(game);
        qz::drawGatheringFx(game);
    }
    c.g.renderer.endFrame();
    state.counters["marked"] = static_cast<double>(game.farmState->herbSince.size() + game.farmState->fishingSince.size() +
                                                   game.farmState->miningSince.size());
}
BENCHMARK(BM_GatherFxCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
