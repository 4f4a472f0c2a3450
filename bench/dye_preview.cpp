// The dye panel's drawn preview of the active pet, headless at 1280 x 720.
// When the fake service of the tests can be started (python3), the bot
// signs in with a pet that fights, the dye panel opens on it with a palette
// ink chosen, and the undyed and dyed idle frames are downloaded before the
// measure; otherwise there is nothing to draw and the benchmark says so.
//   BM_DyePetPreview/0   CPU per frame of the single dyed box
//   BM_DyePetPreview/1   the same in comparison mode (undyed beside dyed)
//                        counters: heap allocations per frame (none is
//                        wanted: the frame keys are made once per pet and dye)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Sprite.h"
#include "bench/support/BenchGame.h"
#include "bench/support/CountingNew.h"
#include "panels/appearance/DyePanel.h"

namespace {

using json = nlohmann::json;

constexpr int kDyed = 100000000 + 1014 * 10000;

struct DyeScene {
    qz::bench::BenchGame g{"dyepv", true};
    qz::Game* game = nullptr;
    qz::DyePanel* panel = nullptr;
    bool loaded = false;

    DyeScene() {
        if (!g.game || !g.online() || !g.signIn()) return;
        game = g.game.get();
        game->handleEvent(qz::NetEvent{
            "onInitViewPetMngP",
            json::array({{{"list", json::array({{{"id", 7001}, {"state", 1}, {"resCode", "1037"},
                                                 {"attStrength", 40}}})}}})});
        panel = g.openPanel<qz::DyePanel>("dye");
        if (!panel || !panel->petTab) return;
        panel->action("ink", "1014");
        // Frames until every idle frame, undyed and dyed, has landed (at most a minute).
        const Uint64 end = SDL_GetTicks64() + 60000;
        while (!loaded && SDL_GetTicks64() < end) {
            g.frame();
            SDL_Delay(5);
            loaded = true;
            for (int i = 0; i < 26 && loaded; ++i) {
                const std::string key = "/npc-motions/1037/idle/1/" + std::to_string(i) + ".png?v=npc-hd-v42";
                const qz::Sprite* plain = game->fetchImage(key, false);
                const qz::Sprite* dyed = game->fetchImage(key + "#cf=d" + std::to_string(kDyed), false);
                loaded = plain && dyed && plain->sourceWidth > 0 && dyed->sourceWidth > 0;
            }
        }
    }
};

DyeScene& dyePreviewScene() {
    static DyeScene s;
    return s;
}

void BM_DyePetPreview(benchmark::State& state) {
    DyeScene& s = dyePreviewScene();
    if (!s.panel || !s.loaded) {
        state.SkipWithError("no GL context, fake service or downloaded pet frames");
        return;
    }
    if (s.panel->compare != (state.range(0) == 1)) s.panel->action("compare", "");
    const float scale = s.panel->panelScale();
    // Once outside the measure: the frame keys of this pet and dye are made.
    s.g.renderer.beginFrame();
    s.panel->drawOver(100, 80, scale);
    s.g.renderer.endFrame();
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new moment of the idle loop each frame: the game's own update.
        s.game->update(1.0 / 60.0);
        s.g.renderer.beginFrame();
        const long before = qz::bench::heapAllocations();
        state.ResumeTiming();
        s.panel->drawOver(100, 80, scale);
        state.PauseTiming();
        allocations += qz::bench::heapAllocations() - before;
        state.ResumeTiming();
    }
    s.g.renderer.endFrame();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DyePetPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
