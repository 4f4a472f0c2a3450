// The castle war's two maps, headless at 1280 x 720.
//   BM_CastleMapDragMove     CPU of one pointer move of a drag over an area of
//                            120 castles; "allocs" counts heap allocations per
//                            move, "rebuilds" the markup rebuilds it caused
//   BM_CastleWorldRebuild    CPU to rebuild the world view (map layer with every
//                            marker and tag, side panel) and write it
//   BM_CastleWorldHitTest    CPU of the area lookup under a point of the map
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "bench/support/CountingNew.h"
#include "panels/guild/CastleViews.h"
#include "panels/guild/CastleWarState.h"
#include "panels/guild/CastleWorld.h"

namespace {

using json = nlohmann::json;

struct CastleScene {
    qz::bench::BenchGame g{"castle"};
    qz::Game* game = nullptr;
    qz::CastleMap* map = nullptr;
    qz::CastleWorld* world = nullptr;

    void reply(const char* method, const json& result) {
        game->handleEvent(qz::NetEvent{"qz:rpcResult", json{{"method", method}, {"ok", true}, {"result", result}}});
    }

    CastleScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        json areas = json::object(), own = json::object(), boss = json::object(), born = json::object(),
             attack = json::array();
        for (int a = 1; a <= 39; ++a) {
            const std::string k = std::to_string(a);
            areas[k] = {{"name", "Área " + k}, {"tier", 1 + a % 5}};
            own[k] = 1 + a % 2;
            boss[k] = {{"data", {{{"state", 1}, {"osid", 0}}}}};
            born[k] = {1 + a % 2};
            attack.push_back(a);
        }
        world = g.openPanel<qz::CastleWorld>("castle-war-world");
        reply("getCrossContentionTotalState", {{"rank", json::array()}, {"areas", areas}, {"myTeam", 1}, {"own", own},
                                               {"boss", boss}, {"born", born}, {"attack", attack}, {"open", 1}});
        map = g.openPanel<qz::CastleMap>("castle-war");
        json castles = json::array(), mdata = json::object();
        for (int n = 1; n <= 120; ++n) {
            castles.push_back({60 + ((n - 1) % 12) * 115, 40 + ((n - 1) / 12) * 95, 1 + n % 5});
            if (n % 3 == 0) mdata[std::to_string(n)] = {{"osid", 1 + n % 2}};
        }
        reply("getCrossContentionSingleState",
              {{"castles", castles}, {"mid", 5}, {"mData", mdata}, {"open", 1}, {"canAttack", 1}, {"myGuild", 1}});
        game->syncSysPanels();
        g.ui.update();
    }
};

CastleScene& castleWarScene() {
    static CastleScene s;
    return s;
}

void BM_CastleMapDragMove(benchmark::State& state) {
    CastleScene& s = castleWarScene();
    if (!s.map || !s.map->document) {
        state.SkipWithError("no window, renderer or castle map document");
        return;
    }
    s.map->pointer(0, 400, 300);
    s.map->pointer(1, 380, 290);  // past the click threshold
    const int revision = s.game->castleWarState->revision;
    int step = 0;
    long moves = 0;
    const long before = qz::bench::heapAllocations();
    for (auto _ : state) {
        step = (step + 1) % 200;
        s.map->pointer(1, 200.0f + static_cast<float>(step), 150.0f + static_cast<float>(step) * 0.5f);
        ++moves;
    }
    const long allocs = qz::bench::heapAllocations() - before;
    s.map->pointer(2, 300, 250);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(moves));
    state.counters["rebuilds"] = s.map->dirty || s.game->castleWarState->revision != revision ? 1 : 0;
}
BENCHMARK(BM_CastleMapDragMove)->Unit(benchmark::kMicrosecond);

void BM_CastleWorldRebuild(benchmark::State& state) {
    CastleScene& s = castleWarScene();
    if (!s.world || !s.world->document) {
        state.SkipWithError("no window, renderer or world document");
        return;
    }
    s.world->open = true;
    int mode = 1;
    for (auto _ : state) {
        // A different marker set each round, so that every rebuild writes.
        s.world->action("mode", std::to_string(mode));
        s.world->render();
        mode = mode % 3 + 1;
    }
}
BENCHMARK(BM_CastleWorldRebuild)->Unit(benchmark::kMicrosecond);

void BM_CastleWorldHitTest(benchmark::State& state) {
    float x = 0, y = 0;
    long found = 0;
    for (auto _ : state) {
        x += 7.3f;
        if (x >= 760) x -= 760, y += 4.1f;
        if (y >= 535) y -= 535;
        found += qz::areaAtMapPoint(x, y) != 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CastleWorldHitTest)->Unit(benchmark::kNanosecond);

}  // namespace
