// The outer pet guard panel, headless at 1280 x 720.
//   BM_GuardOuterRebuild   CPU to rebuild the outer view (the candidate list of
//                          100 pets, the grid page, the five positions and the
//                          bonus list of 200 entries) and write it
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/petgrowth/PetGuard.h"

namespace {

using json = nlohmann::json;

struct GuardScene {
    qz::bench::BenchGame g{"guard"};
    qz::Game* game = nullptr;
    qz::PetGuardOut* outer = nullptr;

    GuardScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        json pets = json::array(), eligible = json::array(), props = json::array();
        for (int i = 0; i < 100; ++i) {
            pets.push_back({{"id", 9000 + i}, {"tid", i % 7}, {"growRate", 1 + 0.02 * i},
                            {"iconCode", std::to_string(4130220000300LL + i)}});
            eligible.push_back(9000 + i);
        }
        for (int k = 0; k < 200; ++k)
            props.push_back({{"prop", k % 2 ? 1 : 99}, {"value", 0.5 * k}, {"max", 100}, {"percent", k % 3 == 0},
                             {"label", "Bônus " + std::to_string(k)}});
        game->handleEvent(qz::NetEvent{"onInitViewPetMngP", json::array({{{"list", pets}}})});
        outer = g.openPanel<qz::PetGuardOut>("pet-guard");
        game->handleEvent(qz::NetEvent{
            "qz:rpcResult",
            json{{"method", "getPetGuardData"},
                 {"ok", true},
                 {"result",
                  {{"lvData", {{"0", 3}}}, {"petData", {{"0", 9001}, {"12", 9002}}}, {"eligiblePetIds", eligible},
                   {"props", props}, {"costs", {{"0", {{"num", 5}, {"gold", 100}}}}}}}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

GuardScene& petGuardScene() {
    static GuardScene s;
    return s;
}

void BM_GuardOuterRebuild(benchmark::State& state) {
    GuardScene& s = petGuardScene();
    if (!s.outer || !s.outer->document) {
        state.SkipWithError("no window, renderer or guard document");
        return;
    }
    int page = 0;
    for (auto _ : state) {
        // Another page each round, so that every rebuild writes new markup.
        page = (page + 1) % 7;
        s.outer->action("page", page == 0 ? "-6" : "1");
        s.outer->render();
    }
}
BENCHMARK(BM_GuardOuterRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
