// Decoration effects of 100 players, each showing four layers (behind the
// body, both halves of the big layer and the head layer), drawn headless
// from frames that have reached the image cache the program's own way
// (the asset loader's disk cache):
//   BM_DecorationEffects  CPU per frame for both passes of all 100 players,
//                         queueing only (endFrame left out); counter: quads
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/DiskCache.h"
#include "bench/support/BenchGame.h"
#include "hud/images/ImageCache.h"
#include "net/NetEvent.h"
#include "panels/decorations/DecorationEffects.h"
#include "world/World.h"

namespace {

using json = nlohmann::json;

constexpr int kActors = 100;
constexpr int kFrames = 6;
// Decorations 17 (head), 18 (big layer, both halves) and 20 (behind) at level 1.
const char* const kDecorationCodes[] = {"2080130102071", "2080130102074", "2080130102075", "2080130102083"};

// A frame as PNG bytes: a w x h picture with an opaque square in it.
std::vector<std::uint8_t> framePng(int w, int h, int frame) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = h / 4; y < 3 * h / 4; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(40 * frame), p[1] = 120, p[2] = 200, p[3] = 255;
        }
    const std::string path = std::filesystem::temp_directory_path() / "qz-bench-deco-frame.png";
    qz::writeScreenshotFile(path, w, h, px);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_DecorationEffects(benchmark::State& state) {
    qz::bench::BenchGame g("decorations");
    if (!g.game) return state.SkipWithError("no GL device");
    qz::Game& game = *g.game;
    const qz::DiskCache disk(g.cache + "assets/");
    for (const char* code : kDecorationCodes)
        for (int f = 0; f < kFrames; ++f) {
            const std::vector<std::uint8_t> png = framePng(192, 194, f);
            disk.write("/deco-effects/" + std::string(code) + "/" + std::to_string(f) + ".png", png.data(), png.size());
        }
    for (const char* code : kDecorationCodes)
        game.handleEvent(qz::NetEvent{"qz:decometa:" + std::string(code), json{{"frameCount", kFrames}}});
    std::vector<qz::Actor> actors(kActors);
    const json info = {{"decoInfo",
                        {{"1", {{"did", 17}, {"showLvl", 1}}}, {"2", {{"did", 18}, {"showLvl", 1}}},
                         {"4", {{"did", 20}, {"showLvl", 1}}}}}};
    for (int i = 0; i < kActors; ++i) {
        actors[i].id = 1000 + i;
        actors[i].x = static_cast<float>(60 + 120 * (i % 10));
        actors[i].y = static_cast<float>(200 + 50 * (i / 10));
        qz::applyDecoShow(game, actors[i], info);
    }
    // Every frame of every code in the image cache before timing.
    for (int tries = 0; tries < 2000; ++tries) {
        bool all = true;
        for (const char* code : kDecorationCodes)
            for (int f = 0; f < kFrames; ++f) {
                game.decoFrame(code, f, false);
                if (!qz::imageReady(game, "/deco-effects/" + std::string(code) + "/" + std::to_string(f) + ".png"))
                    all = false;
            }
        if (all) break;
        g.renderer.beginFrame();
        g.renderer.endFrame();
        game.assetStep();
        SDL_Delay(2);
    }
    for (auto _ : state) {
        state.PauseTiming();
        game.update(1.0 / 60.0);
        g.renderer.beginFrame();
        g.renderer.setCamera(0, 0, 1);
        state.ResumeTiming();
        for (qz::Actor& a : actors) {
            qz::drawDecorationEffects(game, a, true, a.y, -1e9f);
            qz::drawDecorationEffects(game, a, false, a.y, a.y - 120.0f);
        }
        state.PauseTiming();
        g.renderer.endFrame();
        state.counters["quads"] = g.renderer.frameQuads;
        state.ResumeTiming();
    }
    int ready = 0;
    for (const char* code : kDecorationCodes)
        for (int f = 0; f < kFrames; ++f)
            ready += qz::imageReady(game, "/deco-effects/" + std::string(code) + "/" + std::to_string(f) + ".png");
    state.counters["frames_loaded"] = ready;
}
BENCHMARK(BM_DecorationEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
