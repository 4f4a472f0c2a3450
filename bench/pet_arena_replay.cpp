// The pet arena's fight replay scene, headless at 1280 x 720: five pets a
// side, each with a name plate and HP bar, and six effects in flight.
//   BM_PetArenaReplayFrame   CPU of one frame of the scene: its markup built,
//                            written into the document and laid out
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/pets/PetArena.h"

namespace {

using json = nlohmann::json;

struct ReplayScene {
    qz::bench::BenchGame g{"pet-arena"};
    qz::Game* game = nullptr;
    qz::PetArena* panel = nullptr;

    ReplayScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        panel = g.openPanel<qz::PetArena>("pet-arena");
        if (!panel) return;
        game->syncSysPanels();
        json a = json::array(), b = json::array(), log = json::array();
        for (int i = 0; i < 5; ++i) {
            a.push_back({{"name", "Mascote " + std::to_string(i)}, {"hpMax", 1000}, {"iconCode", "img/star.png"}});
            b.push_back({{"name", "Inimigo " + std::to_string(i)}, {"hpMax", 900}});
            log.push_back({{"r", i + 1}, {"aSide", "a"}, {"aIdx", i}, {"tSide", "b"}, {"tIdx", i},
                           {"aName", "Mascote"}, {"tName", "Inimigo"}, {"dmg", 100}, {"tHp", 800}});
        }
        game->handleEvent(qz::NetEvent{"onReplayPetFight",
                                       json::array({{{"teams", {{"a", a}, {"b", b}}}, {"log", log}, {"winner", "a"}}})});
        game->syncSysPanels();
        // Six effects in flight at the frame's clock (the clock does not move
        // while the benchmark runs, so none of them expires).
        const double now = game->gameTime;
        for (int k = 0; k < 6; ++k)
            panel->effects.push_back({k % 4, now, 81, 120.0f + 20 * k, 618, 140, k % 2 == 0, "-100", k == 3});
        g.ui.update();
    }
};

void BM_PetArenaReplayFrame(benchmark::State& state) {
    static ReplayScene s;
    if (!s.panel || !s.panel->document || s.panel->mode != qz::kArenaReplay) {
        state.SkipWithError("no window, renderer or arena replay");
        return;
    }
    for (auto _ : state) {
        s.panel->render();
        s.g.ui.update();
    }
    state.counters["effects"] = static_cast<double>(s.panel->effects.size());
}
BENCHMARK(BM_PetArenaReplayFrame)->Unit(benchmark::kMillisecond);

}  // namespace
