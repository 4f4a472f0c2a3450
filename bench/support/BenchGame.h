#pragma once
// The game of a benchmark: a hidden 1280 x 720 window, the renderer, the
// interface over the source tree's ui/ and a game whose cache is a private
// directory removed at the end. Offline the game talks to a closed port and
// a benchmark hands it the events it needs (`enter`); online it talks to the
// tests' fake service, and `signIn` lets the bot sign in and enter the map
// as a player would, so the catalogues and the map come from the service.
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
#include "tests/support/FakeService.h"
#include "util/TestHooks.h"

namespace qz::bench {

struct BenchGame {
    SDL_Window* window = nullptr;
    Renderer renderer;
    Ui ui;
    std::unique_ptr<test::FakeService> service;  // online only
    std::unique_ptr<Game> game;
    std::string cache;

    // `name` tells the cache directories of two benchmarks apart. Check
    // `game` before use: without a GL context it stays null.
    explicit BenchGame(const char* name, bool online = false) {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        Renderer::setWindowAttributes();
        window = SDL_CreateWindow(name, 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !renderer.init(window)) return;
        if (!ui.init(window, renderer, test::sourceDir() + "/ui/")) return;
        cache = std::string("/tmp/qz-bench-") + name + "-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(cache);
        if (online) {
            service = std::make_unique<test::FakeService>();
            if (!service->running()) service.reset();
        }
        if (service) {
            setenv("QZ_BOT_USER", "ana", 1);
            setenv("QZ_BOT_PASS", "segredo1", 1);
            reloadTestHooksForTest();
        }
        game = std::make_unique<Game>(renderer, ui, service ? service->baseUrl() : "http://127.0.0.1:9", cache,
                                      "linux", "bench");
    }

    ~BenchGame() {
        game.reset();
        service.reset();
        ui.shutdown();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::error_code ec;
        if (!cache.empty()) std::filesystem::remove_all(cache, ec);
    }

    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool online() const { return service != nullptr; }

    // One frame of the program: the game's update, its drawing, the interface.
    void frame() {
        game->update(1.0 / 30.0);
        game->drawFrame();
    }

    // Online: frames until the bot is in the map (at most a minute).
    bool signIn() {
        if (!game || !service) return false;
        const Uint64 end = SDL_GetTicks64() + 60000;
        while (game->screenState != kScreenMap && SDL_GetTicks64() < end) {
            frame();
            SDL_Delay(5);
        }
        return game->screenState == kScreenMap;
    }

    // Opens the panel of `key` and returns it as its class; null when it
    // does not open or is not one.
    template <class P>
    P* openPanel(const char* key) {
        if (!game || !game->openSysPanel(key)) return nullptr;
        auto it = game->sysPanels.find(key);
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<P*>(it->second.get());
    }

    // Offline: the map entry as the service would send it.
    void enter(const nlohmann::json& entered) { game->handleEvent(NetEvent{"qz:entered", entered}); }
    // The battle benches' map: the player in the middle of a 1400 x 800 arena.
    void enterArena() {
        enter(nlohmann::json{{"characterId", 101},
                             {"state", {{"posX", 640}, {"posY", 400}}},
                             {"scene", {{"mapId", 1001}, {"name", "Arena"}, {"width", 1400}, {"height", 800}}}});
    }
};

}  // namespace qz::bench
