// The bag grid with an inventory of 300 items (294 in the bag pages, the
// rest in the quest and pet tabs), headless.
//   BM_BagGridFullRebuild    CPU to build the tab's 49 cells from the
//                            inventory, write the whole grid and lay it out
//   BM_BagGridOneItemChanged CPU when one item's stack changed between two
//                            rebuilds; counter "cells" = cells written per
//                            rebuild (1 expected)
//   BM_BagGridMarkupOnly     CPU of the inventory's own share of a full
//                            rebuild: the 49 cells and the grid's markup,
//                            without the document (parse, style, layout)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "inventory/BagGrid.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"

namespace {

using json = nlohmann::json;

struct BagScene {
    qz::bench::BenchGame g{"bag"};
    qz::Ui& ui = g.ui;
    qz::Game* game = nullptr;
    bool ok = false;

    BagScene() {
        if (!g.game) return;
        game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        json items = json::array(), quest = json::array(), pets = json::array();
        for (int i = 0; i < 300; ++i) {
            json item = {{"instanceId", 10000 + i}, {"templateId", 20000 + i % 40}, {"name", "Item " + std::to_string(i)},
                         {"stackNum", 1 + i % 20}, {"color", i % 7}, {"upgradeNum", i % 4}, {"auraGrade", i % 11},
                         {"iconPath", "img/item-" + std::to_string(i % 40) + ".png"}};
            if (i < 294) {
                item["slotId"] = 2101 + i;
                items.push_back(item);
            } else {
                (i % 2 ? pets : quest).push_back(item);
            }
        }
        game->handleEvent(qz::NetEvent{"qz:inventory", json{{"inventory", {{"items", items}, {"questItems", quest},
                                                                            {"petItems", pets}, {"slotCapacity", 294}}}}});
        game->openBag();
        ui.update();
        ok = game->inventoryState->bagDocument != nullptr;
    }
    Rml::Element* grid() { return game->inventoryState->bagDocument->GetElementById("grid"); }
};

BagScene& bagGridScene() {
    static BagScene s;
    return s;
}

void BM_BagGridFullRebuild(benchmark::State& state) {
    BagScene& s = bagGridScene();
    if (!s.ok) {
        state.SkipWithError("no window, renderer or bag document");
        return;
    }
    std::vector<qz::BagCellRml> shown;
    for (auto _ : state) {
        shown.clear();  // nothing written before: the whole grid is written
        qz::applyBagGrid(s.grid(), shown, qz::bagGridCells(*s.game));
        s.ui.update();
    }
}
BENCHMARK(BM_BagGridFullRebuild)->Unit(benchmark::kMicrosecond);

void BM_BagGridOneItemChanged(benchmark::State& state) {
    BagScene& s = bagGridScene();
    if (!s.ok) {
        state.SkipWithError("no window, renderer or bag document");
        return;
    }
    std::vector<qz::BagCellRml> shown;
    qz::applyBagGrid(s.grid(), shown, qz::bagGridCells(*s.game));
    s.ui.update();
    json& stack = s.game->inventory["items"][5]["stackNum"];
    long long written = 0, rounds = 0;
    for (auto _ : state) {
        stack = stack.get<int>() == 6 ? 7 : 6;
        written += qz::applyBagGrid(s.grid(), shown, qz::bagGridCells(*s.game));
        s.ui.update();
        ++rounds;
    }
    state.counters["cells"] = rounds ? static_cast<double>(written) / static_cast<double>(rounds) : 0.0;
}
BENCHMARK(BM_BagGridOneItemChanged)->Unit(benchmark::kMicrosecond);

void BM_BagGridMarkupOnly(benchmark::State& state) {
    BagScene& s = bagGridScene();
    if (!s.ok) {
        state.SkipWithError("no window, renderer or bag document");
        return;
    }
    std::string all;
    for (auto _ : state) {
        all.clear();
        for (const qz::BagCellRml& cell : qz::bagGridCells(*s.game)) qz::appendBagCellMarkup(all, cell);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_BagGridMarkupOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
