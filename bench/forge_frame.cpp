// The workshop window with a 300-item bag, headless.
//   BM_ForgeCleanFrame    CPU of a frame with nothing to rebuild: the bag
//                         fingerprint and the timers only
//   BM_ForgeTreeRebuild   CPU to rebuild the crafting tab (frame, tab bar,
//                         the open tree) as one text and write it into the
//                         document
//   BM_ForgeListMarkup    CPU of the markup alone of the equipment tab's
//                         operation list (labels measured and cut) and its
//                         first page
//   BM_ForgeSealPrefixMarkup  CPU of the markup alone of the equipment tab's
//                         prefix page, its side lists holding the whole bag
//   BM_ForgeCraftMarkup   CPU of the markup alone of the crafting page with
//                         220 recipes in the chosen slot, one chosen with its
//                         stacks placed, and full side blocks
//   BM_ForgeCraftRebuild  the same page rebuilt and written into the
//                         document, the chosen recipe changing each round
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/forge/Forge.h"

namespace {

using json = nlohmann::json;

struct ForgeScene {
    qz::bench::BenchGame g{"forge"};
    qz::Game* game = nullptr;
    qz::Forge* forge = nullptr;

    ForgeScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);  // clicks count from a quarter second of game time on
        json items = json::array();
        for (int i = 0; i < 300; ++i)
            items.push_back({{"instanceId", 10000 + i}, {"templateId", 5000 + i % 40}, {"itemType", 601 + i % 5},
                             {"stackNum", 1 + i % 20}, {"color", i % 7}, {"slotId", 2101 + i},
                             {"name", "Material " + std::to_string(i)}});
        game->handleEvent(qz::NetEvent{"qz:inventory", json{{"inventory", {{"items", items}}}}});
        forge = g.openPanel<qz::Forge>("forge");
        if (!forge) return;
        json recipes = json::array();
        for (int i = 0; i < 220; ++i)
            recipes.push_back({{"id", 7000 + i}, {"type", 100 + i % 8}, {"reqLevel", i % 60}, {"reqClassIds", {1 + i % 8}}});
        game->handleEvent(qz::NetEvent{"qz:rpcResult", json{{"method", "getForgeData"}, {"ok", true},
                                                            {"result", {{"recipes", recipes}}}}});
        game->syncSysPanels();
        g.ui.update();
    }
};

ForgeScene& forgeFrameScene() {
    static ForgeScene s;
    return s;
}

void BM_ForgeCleanFrame(benchmark::State& state) {
    ForgeScene& s = forgeFrameScene();
    if (!s.forge || !s.forge->dataLoaded) {
        state.SkipWithError("no window, renderer or forge document");
        return;
    }
    s.forge->render();  // settles the fingerprint
    for (auto _ : state) s.forge->render();
    state.counters["clean"] = s.forge->dirty ? 0 : 1;
}
BENCHMARK(BM_ForgeCleanFrame)->Unit(benchmark::kMicrosecond);

void BM_ForgeTreeRebuild(benchmark::State& state) {
    ForgeScene& s = forgeFrameScene();
    if (!s.forge || !s.forge->dataLoaded) {
        state.SkipWithError("no window, renderer or forge document");
        return;
    }
    bool sub = false;
    for (auto _ : state) {
        // A different slot each round, so that every rebuild writes.
        s.forge->action("sub", sub ? "primary-103" : "primary-105");
        sub = !sub;
        s.forge->render();
        s.g.ui.update();
    }
    state.counters["KB"] = static_cast<double>(s.forge->lastMarkup.size()) / 1024.0;
}
BENCHMARK(BM_ForgeTreeRebuild)->Unit(benchmark::kMicrosecond);

void BM_ForgeListMarkup(benchmark::State& state) {
    ForgeScene& s = forgeFrameScene();
    if (!s.forge || !s.forge->dataLoaded) {
        state.SkipWithError("no window, renderer or forge document");
        return;
    }
    s.forge->action("tab", "1");
    for (auto _ : state) {
        std::string m = s.forge->buildView();
        benchmark::DoNotOptimize(m.data());
    }
}
BENCHMARK(BM_ForgeListMarkup)->Unit(benchmark::kMicrosecond);

void BM_ForgeSealPrefixMarkup(benchmark::State& state) {
    ForgeScene& s = forgeFrameScene();
    if (!s.forge || !s.forge->dataLoaded) {
        state.SkipWithError("no window, renderer or forge document");
        return;
    }
    s.forge->action("tab", "1");
    s.forge->action("side", "prefix");
    if (s.forge->side != "prefix") {
        state.SkipWithError("the prefix page was not chosen");
        return;
    }
    for (auto _ : state) {
        std::string m = s.forge->buildView();
        benchmark::DoNotOptimize(m.data());
    }
}
BENCHMARK(BM_ForgeSealPrefixMarkup)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The crafting page's scene: every recipe in the sword slot, each needing
// three of the bag's materials, the first chosen and its colours set.
bool craftScene(ForgeScene& s) {
    if (!s.forge || !s.forge->dataLoaded) return false;
    json recipes = json::array();
    for (int i = 0; i < 220; ++i)
        recipes.push_back({{"id", 7000 + i}, {"type", 103}, {"reqLevel", i % 60}, {"name", "Espada forjada " + std::to_string(i)},
                           {"requirements", json::array({json::array({5000 + i % 40, 1}), json::array({5001 + i % 39, 1}),
                                                         json::array({5002 + i % 38, 1})})}});
    s.game->handleEvent(qz::NetEvent{"qz:rpcResult", json{{"method", "getForgeData"}, {"ok", true},
                                                          {"result", {{"recipes", recipes}}}}});
    s.forge->action("tab", "0");
    s.forge->action("sub", "primary-103");
    s.forge->action("recipe", "7000");
    s.forge->action("auto", "");
    s.forge->render();
    s.g.ui.update();
    return true;
}

void BM_ForgeCraftMarkup(benchmark::State& state) {
    ForgeScene& s = forgeFrameScene();
    if (!craftScene(s)) {
        state.SkipWithError("no window, renderer or forge document");
        return;
    }
    for (auto _ : state) {
        std::string m = s.forge->buildView();
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["KB"] = static_cast<double>(s.forge->lastMarkup.size()) / 1024.0;
}
BENCHMARK(BM_ForgeCraftMarkup)->Unit(benchmark::kMicrosecond);

void BM_ForgeCraftRebuild(benchmark::State& state) {
    ForgeScene& s = forgeFrameScene();
    if (!craftScene(s)) {
        state.SkipWithError("no window, renderer or forge document");
        return;
    }
    bool other = false;
    for (auto _ : state) {
        s.forge->action("recipe", other ? "7001" : "7000");
        other = !other;
        s.forge->render();
        s.g.ui.update();
    }
}
BENCHMARK(BM_ForgeCraftRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

