// The world frame with 200 actors on screen: 140 other players (pets,
// titles, speech bubbles, names), 50 NPCs, 10 flying players, the own
// character. The scene is built through the game's own readers (presence
// records, NPC records), headless. When the fake service of the tests can
// be started (python3), the scene downloads its generated frames from it and
// the frame is measured once every download has landed, so the figures are
// those of figures drawn from their atlas pages; otherwise every figure
// stays a loading box ("frames_loaded" 0).
//   BM_DrawList   CPU per frame to gather the ground and air passes, sort
//                 them and walk them (the drawing of each entry left out)
//   BM_DrawWorld  CPU per frame of the world's own drawing: drawWorld after
//                 beginFrame, the hand-over to the graphics driver (endFrame,
//                 where the interface documents are drawn too) left out
//   BM_WorldFrame CPU per whole map frame (drawWorld inside beginFrame /
//                 endFrame); counters: batches, draw calls and quads per
//                 frame, atlas pages in use, quads per draw call, players
//                 drawn from their frames
//   BM_DrawWorldRunning  BM_DrawWorld with the clock running: the game's
//                 update (1/60 s) and the end of each frame are left out of
//                 the figure, so animations, bobbing bubbles and wing frames
//                 change from frame to frame as they do in play
//   BM_GameFrame  the program's own loop step: the game's update (1/60 s)
//                 and the whole frame, so per-frame work of the update that
//                 the other figures leave out shows up here
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/TextureAtlas.h"
#include "assets/AssetLoader.h"
#include "bench/support/BenchGame.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/WorldFrame.h"

namespace {

using json = nlohmann::json;

constexpr int kPlayers = 140;
constexpr int kFlying = 10;
constexpr int kNpcs = 50;

struct WorldScene {
    qz::bench::BenchGame g{"world", true};
    qz::Renderer& renderer = g.renderer;
    qz::Game* game = nullptr;
    bool ok = false;
    bool framesLoaded = false;

    WorldScene() {
        if (!g.game) return;
        game = g.game.get();
        const bool online = g.online();
        if (online) {
            if (!g.signIn()) return;
        } else {
            g.enter(json{{"characterId", 101},
                         {"state", {{"posX", 640}, {"posY", 400}}},
                         {"scene", {{"mapId", 1001}, {"name", "Banco"}, {"width", 1400}, {"height", 800}}}});
        }
        json players = json::array();
        for (int i = 0; i < kPlayers + kFlying; ++i) {
            json rec = {{"id", 2000 + i},
                        {"name", "Jogador " + std::to_string(i)},
                        {"posX", 40 + (i * 53) % 1200},
                        {"posY", 60 + (i * 37) % 640},
                        {"classId", 1 + i % 4},  // the classes the service has frames for
                        {"gender", i % 2},
                        {"activeTitleName", "Titulo"},
                        {"activeTitleColor", "#33ccff"},
                        {"showPetObj", {{"resCode", 2100001 + i % 5}, {"id", 9000 + i}}},
                        {"wingResCode", "2070390001"},
                        {"isFlying", i >= kPlayers}};
            players.push_back(std::move(rec));
        }
        if (online) {
            // Through the service's presence list, which the client polls:
            // a list injected by hand would be replaced at the next poll.
            g.service->control(json{{"op", "presence-set"}, {"players", players}}.dump());
            const Uint64 end = SDL_GetTicks64() + 60000;
            while (game->world->scenePlayers.size() < kPlayers + kFlying && SDL_GetTicks64() < end) {
                game->update(1.0 / 30.0);
                game->drawFrame();
                SDL_Delay(5);
            }
        } else {
            game->handleEvent(qz::NetEvent{"qz:presence", players});
        }
        for (int i = 0; i < kNpcs; ++i)
            qz::readNpcJson(*game,
                            json{{"id", 100 + i},
                                 {"x", 60 + (i * 71) % 1180},
                                 {"y", 80 + (i * 29) % 620},
                                 {"name", "NPC"},
                                 {"resCode", "20601001000" + std::to_string(10 + i)},
                                 {"npcType", i % 5}},
                            0);
        for (auto& [id, actor] : game->world->scenePlayers) {
            actor.speechText = "Ola a todos, vendo asas!";
            actor.speechUntil = 1e9;
        }
        game->onMouseMove(640, 360);
        // The service's map brings a few NPCs of its own.
        ok = game->world->scenePlayers.size() == kPlayers + kFlying && game->world->sceneNpcs.size() >= kNpcs;
        if (ok && online) settle();
    }

    // Frames until every request has landed and a second of frames has
    // asked for nothing more (at most a minute: a slow service leaves boxes
    // drawn, and the counter says so).
    void settle() {
        int quiet = 0;
        const Uint64 end = SDL_GetTicks64() + 60000;
        while (quiet < 30 && SDL_GetTicks64() < end) {
            game->update(1.0 / 30.0);
            game->drawFrame();
            quiet = game->assets && game->assets->inFlight.load() == 0 && game->assets->queueSize() == 0 ? quiet + 1 : 0;
            SDL_Delay(5);
        }
        framesLoaded = quiet >= 30;
    }
};

WorldScene& worldFrameScene() {
    static WorldScene s;
    return s;
}

void BM_DrawList(benchmark::State& state) {
    WorldScene& s = worldFrameScene();
    if (!s.ok) {
        state.SkipWithError("no GL context or scene");
        return;
    }
    s.game->drawFrame();  // fixes the camera
    std::size_t entries = 0;
    const qz::DepthEntryDrawer none = [&entries](const qz::DepthEntry&) { ++entries; };
    for (auto _ : state) {
        std::vector<qz::DepthEntry> list;
        list.reserve(256);
        qz::buildGroundPass(*s.game, list);
        qz::drawDepthList(*s.game, list, nullptr, nullptr, none);
        list.clear();
        qz::buildAirPass(*s.game, list);
        qz::drawDepthList(*s.game, list, nullptr, nullptr, none);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["entries"] = benchmark::Counter(static_cast<double>(entries) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

void BM_DrawWorld(benchmark::State& state) {
    WorldScene& s = worldFrameScene();
    if (!s.ok) {
        state.SkipWithError("no GL context or scene");
        return;
    }
    s.game->drawFrame();
    for (auto _ : state) {
        if (!s.renderer.beginFrame()) {
            state.SkipWithError("no drawable");
            return;
        }
        s.game->drawWorld();
    }
    s.renderer.endFrame();
}
BENCHMARK(BM_DrawWorld)->Unit(benchmark::kMicrosecond);

void BM_WorldFrame(benchmark::State& state) {
    WorldScene& s = worldFrameScene();
    if (!s.ok) {
        state.SkipWithError("no GL context or scene");
        return;
    }
    double batches = 0, calls = 0, quads = 0;
    for (auto _ : state) {
        s.game->drawFrame();
        batches += s.renderer.frameBatches;
        calls += s.renderer.frameDrawCalls;
        quads += s.renderer.frameQuads;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["batches"] = batches / n;
    state.counters["draw_calls"] = calls / n;
    state.counters["quads"] = quads / n;
    state.counters["entries"] = s.game->world->frame.sortedEntries;
    state.counters["quads_per_call"] = calls > 0 ? quads / calls : 0.0;
    state.counters["atlas_pages"] = s.game->imageAtlas ? s.game->imageAtlas->pageCount() : 0;
    state.counters["frames_loaded"] = s.framesLoaded ? 1 : 0;
    // Players drawn from a body or dress frame (the others show the loading box).
    int figures = 0;
    for (const auto& [id, actor] : s.game->world->scenePlayers) figures += actor.pickW > 0.0f ? 1 : 0;
    state.counters["figures"] = figures;
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrame(benchmark::State& state) {
    WorldScene& s = worldFrameScene();
    if (!s.ok) {
        state.SkipWithError("no GL context or scene");
        return;
    }
    double batches = 0, calls = 0;
    for (auto _ : state) {
        s.game->update(1.0 / 60.0);
        s.game->drawFrame();
        batches += s.renderer.frameBatches;
        calls += s.renderer.frameDrawCalls;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["batches"] = batches / n;
    state.counters["draw_calls"] = calls / n;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawWorldRunning(benchmark::State& state) {
    WorldScene& s = worldFrameScene();
    if (!s.ok) {
        state.SkipWithError("no GL context or scene");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.game->update(1.0 / 60.0);
        const bool drawable = s.renderer.beginFrame();
        state.ResumeTiming();
        if (!drawable) {
            state.SkipWithError("no drawable");
            return;
        }
        s.game->drawWorld();
        state.PauseTiming();
        s.renderer.endFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawWorldRunning)->Unit(benchmark::kMicrosecond);

}  // namespace
