// The HUD's per-frame refresh in the map with nothing changed since the last
// frame (a full HUD: hotbar, buffs and a title, chat open, the location box),
// headless. The refresh compares what it last wrote and should write, and so
// lay out, nothing.
//   BM_HudRefreshUnchanged  CPU per refresh; counter "layouts" = boxes laid
//                           out per frame by the interface afterwards (0 expected)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "rml/Rml.h"

namespace {

using json = nlohmann::json;

struct HudScene {
    qz::bench::BenchGame g{"hud"};
    bool ok = false;

    HudScene() {
        if (!g.game) return;
        json slots = json::array();
        for (int i = 1; i <= 10; ++i) slots.push_back(json{{"i", i}, {"t", i % 2 ? "skill" : "item"}, {"id", 100 + i}});
        g.enter(json{{"characterId", 101},
                     {"character", {{"name", "Heroi"}, {"lv", 40}, {"classId", 2}}},
                     {"chosen", {{"interfaceData", {{"hotbarSlots", slots}}}}},
                     {"state", {{"posX", 640}, {"posY", 400}}},
                     {"scene", {{"mapId", 1001}, {"name", "Banco"}, {"width", 1400}, {"height", 800}}}});
        qz::Game& game = *g.game;
        game.handleEvent(qz::NetEvent{"onTitleUpdate", json::array({json{{"cid", 101}, {"activeTitleName", "Herói"}}})});
        for (int id = 1; id <= 6; ++id)
            game.handleEvent(qz::NetEvent{
                "onAddLongBuff", json::array({json{{"bid", id}, {"name", "Buff"}, {"permanent", true}}})});
        game.handleEvent(qz::NetEvent{"onInitViewProp", json::array({json{{"hp", 900}, {"hpMax", 1200}, {"mp", 300},
                                                                         {"mpMax", 400}, {"expWithin", 10},
                                                                         {"expSpan", 100}}})});
        // Settle: a few frames write everything once.
        for (int i = 0; i < 5; ++i) {
            game.refreshHud();
            g.ui.update();
        }
        ok = game.hudDoc != nullptr;
    }
};

void BM_HudRefreshUnchanged(benchmark::State& state) {
    static HudScene scene;
    if (!scene.ok) {
        state.SkipWithError("no window, renderer or HUD document");
        return;
    }
    const long long before = scene.g.ui.context()->layoutCount();
    for (auto _ : state) scene.g.game->refreshHud();
    scene.g.ui.update();
    state.counters["layouts"] = static_cast<double>(scene.g.ui.context()->layoutCount() - before);
}
BENCHMARK(BM_HudRefreshUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
