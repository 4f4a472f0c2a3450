// The HUD's per-frame refresh in the map with nothing changed since the last
// frame (a full HUD: hotbar, buffs and a title, chat open, the location box),
// headless. The refresh compares what it last wrote and should write, and so
// lay out, nothing.
//   BM_HudRefreshUnchanged  CPU per refresh; counter "layouts" = boxes laid
//                           out per frame by the interface afterwards (0 expected)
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
#include "net/NetEvent.h"
#include "rml/Rml.h"

namespace {

using json = nlohmann::json;

struct HudScene {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    qz::Ui ui;
    std::unique_ptr<qz::Game> game;
    std::string cache;
    bool ok = false;

    HudScene() {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("hud-refresh", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !renderer.init(window)) return;
        const char* src = std::getenv("QZ_SOURCE_DIR");
        if (!ui.init(window, renderer, std::string(src && *src ? src : QZ_SOURCE_DIR) + "/ui/")) return;
        cache = "/tmp/qz-bench-hud-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(cache);
        game = std::make_unique<qz::Game>(renderer, ui, "http://127.0.0.1:9", cache, "linux", "bench");
        json slots = json::array();
        for (int i = 1; i <= 10; ++i) slots.push_back(json{{"i", i}, {"t", i % 2 ? "skill" : "item"}, {"id", 100 + i}});
        game->handleEvent(qz::NetEvent{
            "qz:entered", json{{"characterId", 101},
                               {"character", {{"name", "Heroi"}, {"lv", 40}, {"classId", 2}}},
                               {"chosen", {{"interfaceData", {{"hotbarSlots", slots}}}}},
                               {"state", {{"posX", 640}, {"posY", 400}}},
                               {"scene", {{"mapId", 1001}, {"name", "Banco"}, {"width", 1400}, {"height", 800}}}}});
        game->handleEvent(qz::NetEvent{"onTitleUpdate", json::array({json{{"cid", 101}, {"activeTitleName", "Herói"}}})});
        for (int id = 1; id <= 6; ++id)
            game->handleEvent(qz::NetEvent{
                "onAddLongBuff", json::array({json{{"bid", id}, {"name", "Buff"}, {"permanent", true}}})});
        game->handleEvent(qz::NetEvent{"onInitViewProp", json::array({json{{"hp", 900}, {"hpMax", 1200}, {"mp", 300},
                                                                           {"mpMax", 400}, {"expWithin", 10},
                                                                           {"expSpan", 100}}})});
        // Settle: a few frames write everything once.
        for (int i = 0; i < 5; ++i) {
            game->refreshHud();
            ui.update();
        }
        ok = game->hudDoc != nullptr;
    }
    ~HudScene() {
        game.reset();
        ui.shutdown();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }
};

void BM_HudRefreshUnchanged(benchmark::State& state) {
    static HudScene scene;
    if (!scene.ok) {
        state.SkipWithError("no window, renderer or HUD document");
        return;
    }
    const long long before = scene.ui.context()->layoutCount();
    for (auto _ : state) scene.game->refreshHud();
    scene.ui.update();
    state.counters["layouts"] = static_cast<double>(scene.ui.context()->layoutCount() - before);
}
BENCHMARK(BM_HudRefreshUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
