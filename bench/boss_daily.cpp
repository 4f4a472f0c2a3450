// The daily boss bestiary against the fake service, headless.
//   BM_BossDailyFrame     CPU of one frame of the open window with eight
//                         figures on its page, the pointer still and every
//                         idle frame decoded: the hover walk, the icon
//                         states, the tooltip check and the figure step;
//                         counter: heap allocations per frame (none is
//                         wanted between figure steps; a step every 0.18 s
//                         builds the eight frame paths)
//   BM_BossDailyRebuild   CPU of one rebuild of a page from 200 bosses:
//                         entries normalised and sorted, the filter, the
//                         markup and its replacement in the document
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiImages.h"
#include "bench/support/BenchGame.h"
#include "bench/support/CountingNew.h"
#include "panels/bosses/BossDaily.h"

namespace {

using json = nlohmann::json;

struct BossScene {
    qz::bench::BenchGame g{"bossdaily", true};
    qz::Game* game = nullptr;
    qz::BossDaily* panel = nullptr;
    bool loaded = false;

    BossScene() {
        if (!g.game || !g.online() || !g.signIn()) return;
        game = g.game.get();
        panel = g.openPanel<qz::BossDaily>("monster-log");
        if (!panel) return;
        // Frames until the service's eight figures are placed and every idle
        // frame of each is decoded (at most a minute).
        const Uint64 end = SDL_GetTicks64() + 60000;
        while (!loaded && SDL_GetTicks64() < end) {
            g.frame();
            SDL_Delay(5);
            int placed = 0;
            loaded = true;
            for (const qz::BossFigureSlot& slot : panel->figureSlots) {
                if (slot.code.empty()) continue;
                ++placed;
                for (int i = 0; i < qz::kBossIdleFrames && loaded; ++i)
                    loaded = qz::isUiImageReady(qz::npcIdleFrameUrl(slot.code, i, slot.colorFilter, slot.raw));
            }
            loaded = loaded && placed == 8;
        }
    }
};

BossScene& bossDailyScene() {
    static BossScene s;
    return s;
}

void BM_BossDailyFrame(benchmark::State& state) {
    BossScene& s = bossDailyScene();
    if (!s.panel || !s.loaded) {
        state.SkipWithError("no GL context, fake service or decoded figure frames");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Sixty frames a second of game time; the panel's own view is run
        // below, not by the hub.
        s.game->gameTime += 1.0 / 60.0;
        const long before = qz::bench::heapAllocations();
        state.ResumeTiming();
        s.panel->render();
        state.PauseTiming();
        allocations += qz::bench::heapAllocations() - before;
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BossDailyFrame)->Unit(benchmark::kMicrosecond);

void BM_BossDailyRebuild(benchmark::State& state) {
    BossScene& s = bossDailyScene();
    if (!s.panel) {
        state.SkipWithError("no GL context or fake service");
        return;
    }
    json bosses = json::array();
    for (int i = 0; i < 200; ++i)
        bosses.push_back({{"id", 2400 - i}, {"name", "Boss " + std::to_string(i)}, {"originalLevel", i % 170},
                          {"isSuper", i % 3}, {"panelResCode", "30101001000" + std::to_string(10 + i % 8)}});
    s.panel->adoptData(json{{"bossConfig", {{"rules", {{"maxPerBossTickets", 2}}}, {"bosses", bosses}}},
                            {"data", {{"dfd", {{"2221", 2221}}}}}});
    for (auto _ : state) {
        s.panel->action("filter", "0");  // marks the page for a rebuild
        s.panel->render();
    }
}
BENCHMARK(BM_BossDailyRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
