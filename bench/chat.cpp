// The chat log and panel: one line with links appended and the panel
// rebuilt and laid out, after `range(0)` lines have already gone through the
// log (which keeps the last 30) and the panel, headless with the real HUD
// document.
//   BM_ChatLineAndRefresh  CPU per appended line: addChatLine, the panel's
//                          update of tabs and lines (the new line put in,
//                          the oldest taken out), layout and scroll
// The cost should not grow with the number of lines seen before.
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"

namespace {

using json = nlohmann::json;

const char kLine[] = "olha o [item:7:3:Anel do Dragão#4030200180538] que o [p:55:Ana] achou :sorriso: ção";

struct ChatScene {
    qz::bench::BenchGame g{"chat"};
    bool ok = false;

    ChatScene() {
        if (!g.game) return;
        g.enter(json{{"characterId", 101}});
        g.game->update(1.0 / 30.0);
        g.ui.update();
        ok = g.game->hudDoc && g.game->hud->chat.chatOpen;
    }

    void add(std::int64_t n) {
        g.game->addChatLine(static_cast<int>(n % 3), "Jogador " + std::to_string(n % 7), kLine, 55 + n % 5,
                          static_cast<int>(n % 10));
    }

    void refresh() {
        qz::refreshChatPanel(*g.game);
        g.ui.update();
    }

    void line(std::int64_t n) {
        add(n);
        refresh();
    }
};

ChatScene& chatScene() {
    static ChatScene s;
    return s;
}

void BM_ChatLineAndRefresh(benchmark::State& state) {
    ChatScene& s = chatScene();
    if (!s.ok) {
        state.SkipWithError("no GL context or HUD document");
        return;
    }
    qz::clearChatLog(*s.g.game);
    // The lines seen before arrive ten a frame, as a busy channel brings
    // them: the panel still puts lines in and takes the oldest out
    // thousands of times, at a tenth of the layouts (the benchmark runs this
    // set-up again for each of its trial runs).
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        s.add(i);
        if (i % 10 == 9) s.refresh();
    }
    s.refresh();
    std::int64_t n = state.range(0);
    for (auto _ : state) s.line(n++);
    state.counters["log_lines"] = static_cast<double>(s.g.game->hud->chat.chatLog.size());
}
BENCHMARK(BM_ChatLineAndRefresh)->Arg(30)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
