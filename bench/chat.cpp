// The chat log and panel: one line with links appended and the panel
// rebuilt and laid out, after `range(0)` lines have already gone through the
// log (which keeps the last 30), headless with the real HUD document.
//   BM_ChatLineAndRefresh  CPU per appended line: addChatLine, the panel's
//                          rebuild of tabs and lines, layout and scroll
// The cost should not grow with the number of lines seen before.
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
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "net/NetEvent.h"

namespace {

using json = nlohmann::json;

const char kLine[] = "olha o [item:7:3:Anel do Dragão#4030200180538] que o [p:55:Ana] achou :sorriso: ção";

struct ChatScene {
    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    qz::Ui ui;
    std::unique_ptr<qz::Game> game;
    std::string cache;
    bool ok = false;

    ChatScene() {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("chat", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !renderer.init(window)) return;
        const char* src = std::getenv("QZ_SOURCE_DIR");
        if (!ui.init(window, renderer, std::string(src && *src ? src : QZ_SOURCE_DIR) + "/ui/")) return;
        cache = "/tmp/qz-bench-chat-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(cache);
        game = std::make_unique<qz::Game>(renderer, ui, "http://127.0.0.1:9", cache, "linux", "bench");
        game->handleEvent(qz::NetEvent{"qz:entered", json{{"characterId", 101}}});
        game->update(1.0 / 30.0);
        ui.update();
        ok = game->hudDoc && game->hud->chat.chatOpen;
    }

    ~ChatScene() {
        game.reset();
        ui.shutdown();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }

    void line(std::int64_t n) {
        game->addChatLine(static_cast<int>(n % 3), "Jogador " + std::to_string(n % 7), kLine, 55 + n % 5,
                          static_cast<int>(n % 10));
        qz::refreshChatPanel(*game);
        ui.update();
    }
};

ChatScene& scene() {
    static ChatScene s;
    return s;
}

void BM_ChatLineAndRefresh(benchmark::State& state) {
    ChatScene& s = scene();
    if (!s.ok) {
        state.SkipWithError("no GL context or HUD document");
        return;
    }
    qz::clearChatLog(*s.game);
    for (std::int64_t i = 0; i < state.range(0); ++i) s.line(i);
    std::int64_t n = state.range(0);
    for (auto _ : state) s.line(n++);
    state.counters["log_lines"] = static_cast<double>(s.game->hud->chat.chatLog.size());
}
BENCHMARK(BM_ChatLineAndRefresh)->Arg(30)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
