// The bag grid with an inventory of 300 items (294 in the bag pages, the
// rest in the quest and pet tabs), headless.
//   BM_BagGridFullRebuild    CPU to build the tab's 49 cells from the
//                            inventory, write the whole grid and lay it out
//   BM_BagGridOneItemChanged CPU when one item's stack changed between two
//                            rebuilds; counter "cells" = cells written per
//                            rebuild (1 expected)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "inventory/BagGrid.h"
#include "inventory/InventoryState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"

namespace {

using json = nlohmann::json;

struct BagScene {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    qz::Ui ui;
    std::unique_ptr<qz::Game> game;
    std::string cache;
    bool ok = false;

    BagScene() {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("bag-grid", 0, 0, 1280, 800, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !renderer.init(window)) return;
        const char* src = std::getenv("QZ_SOURCE_DIR");
        if (!ui.init(window, renderer, std::string(src && *src ? src : QZ_SOURCE_DIR) + "/ui/")) return;
        cache = "/tmp/qz-bench-bag-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(cache);
        game = std::make_unique<qz::Game>(renderer, ui, "http://127.0.0.1:9", cache, "linux", "bench");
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
    ~BagScene() {
        game.reset();
        ui.shutdown();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }
    Rml::Element* grid() { return game->inventoryState->bagDocument->GetElementById("grid"); }
};

BagScene& scene() {
    static BagScene s;
    return s;
}

void BM_BagGridFullRebuild(benchmark::State& state) {
    BagScene& s = scene();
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
    BagScene& s = scene();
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

}  // namespace
