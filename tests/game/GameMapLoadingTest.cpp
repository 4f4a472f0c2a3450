// Map scene loading against the fake service: background tiles, the
// walkability mask, and what a missing or corrupt file does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <functional>

#include "assets/DiskCache.h"
#include "support/FakeService.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"
#include "tests/game/MapColours.h"
#include "hud/HudGeometry.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json sceneOf(int mapId) {
    return json{{"mapId", mapId},
                {"name", "Orvel Centro"},
                {"width", 2000},
                {"height", 1500},
                {"background", {{"url", "/mapas/" + std::to_string(mapId) + ".jpg"}}},
                {"collision", {{"url", "/mapas/" + std::to_string(mapId) + ".bin"}, {"width", 2000}, {"height", 1500}}}};
}

class MapLoadingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
    }

    // Runs whole frames until `done` holds; false when it never did.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500, double dt = 1.0 / 30.0) {
        for (int i = 0; i < maxFrames; ++i) {
            frame(dt);
            if (done()) return true;
            SDL_Delay(5);
        }
        return false;
    }

    void enterMap(int mapId) {
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", 1000}, {"posY", 750}}},
                                              {"scene", sceneOf(mapId)}}});
        ASSERT_EQ(game->screenState, 4);
    }

    void setFiles(const std::string& background, const std::string& mask) {
        service.control(R"({"op": "map-files", "mapId": 1001, "background": ")" + background + R"(", "mask": ")" +
                        mask + R"("})");
    }

    FakeService service;
    LogCapture log;
};

TEST_F(MapLoadingTest, BackgroundBecomesTilesAndMaskBecomesTheWalkGrid) {
    setFiles("ok", "ok");
    enterMap(1001);
    ASSERT_TRUE(pumpUntil([&] { return !game->world->backgroundTiles.empty() && !game->world->walkMask.empty(); }));
    ASSERT_EQ(game->world->backgroundTiles.size(), 1u);
    const BackgroundTile& t = game->world->backgroundTiles[0];
    EXPECT_FLOAT_EQ(t.width, 2000.0f);  // 400 px stretched over the 2000-wide map
    EXPECT_FLOAT_EQ(t.height, 1500.0f);
    EXPECT_EQ(game->world->walkMask.width, 2000);
    EXPECT_EQ(game->world->walkMask.height, 1500);
    EXPECT_FALSE(game->world->walkMask.isWalkable(1000.0f, 20.0f));  // the wall along the top
    EXPECT_TRUE(game->world->walkMask.isWalkable(1000.0f, 750.0f));
    EXPECT_TRUE(game->world->backgroundArrived);
    EXPECT_TRUE(game->world->maskArrived);
}

TEST_F(MapLoadingTest, MissingBackgroundIsAskedAgainUntilItArrives) {
    setFiles("missing", "ok");
    enterMap(1001);
    ASSERT_TRUE(pumpUntil([&] { return game->world->backgroundRetryAt > 0.0; }));
    EXPECT_TRUE(log.contains("Fundo do mapa falhou; tentando de novo em 3 s"));
    EXPECT_TRUE(game->world->backgroundTiles.empty());
    EXPECT_EQ(game->screenState, 4);
    // The file comes back; the retry three seconds of game time later finds it.
    setFiles("ok", "ok");
    ASSERT_TRUE(pumpUntil([&] { return !game->world->backgroundTiles.empty(); }, 600, 0.1));
}

TEST_F(MapLoadingTest, CorruptBackgroundLeavesTheMapWithoutTilesAndRetries) {
    setFiles("corrupt", "ok");
    enterMap(1001);
    ASSERT_TRUE(pumpUntil([&] { return game->world->backgroundRetryAt > 0.0 && !game->world->walkMask.empty(); }));
    EXPECT_TRUE(game->world->backgroundTiles.empty());
    EXPECT_TRUE(log.contains("Fundo do mapa falhou; tentando de novo em 3 s"));
    frame();  // drawing a map without a background is fine
}

TEST_F(MapLoadingTest, MissingMaskIsRetriedAndTheMapStaysWalkable) {
    setFiles("ok", "missing");
    enterMap(1001);
    ASSERT_TRUE(pumpUntil([&] { return game->world->maskRetryAt > 0.0 && !game->world->backgroundTiles.empty(); }));
    EXPECT_TRUE(game->world->walkMask.empty());
    EXPECT_TRUE(game->world->walkMask.isWalkable(1000.0f, 20.0f));
    setFiles("ok", "ok");
    ASSERT_TRUE(pumpUntil([&] { return !game->world->walkMask.empty(); }, 600, 0.1));
}

TEST_F(MapLoadingTest, ShortMaskFileIsRefusedWithALogLine) {
    setFiles("ok", "corrupt");
    enterMap(1001);
    ASSERT_TRUE(pumpUntil([&] { return game->world->maskArrived && !game->world->backgroundTiles.empty(); }));
    EXPECT_TRUE(game->world->walkMask.empty());
    EXPECT_TRUE(log.contains("Mascara do mapa invalida: /mapas/1001.bin"));
    EXPECT_DOUBLE_EQ(game->world->maskRetryAt, 0.0);
}

// Half a mask kept in the disk cache (a download an older client stored
// although the server cut it) is refused at every start: it is dropped and
// the server's copy asked for, once, whatever that copy turns out to be.
TEST_F(MapLoadingTest, AMaskRefusedFromTheDiskCacheIsFetchedAgainOnce) {
    struct Case {
        const char* serverMask;
        bool walkGrid;  // the map ends with its walk grid
    } cases[] = {{"ok", true}, {"corrupt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverMask);
        service.control(R"({"op": "reset"})");
        setFiles("ok", c.serverMask);
        const std::vector<std::uint8_t> half(1000, 0);
        ASSERT_TRUE(DiskCache(cache.string() + "/assets/").write("/mapas/1001.bin", half.data(), half.size()));
        log.clear();
        enterMap(1001);
        ASSERT_TRUE(pumpUntil([&] { return game->world->maskArrived && !game->world->backgroundTiles.empty(); }));
        // A few more frames: a second refusal must not ask again.
        for (int i = 0; i < 30; ++i) frame(0.1);
        EXPECT_EQ(game->world->walkMask.empty(), !c.walkGrid);
        if (c.walkGrid) EXPECT_FALSE(game->world->walkMask.isWalkable(1000.0f, 20.0f));
        EXPECT_EQ(log.countContaining("CACHE: arquivo recusado no disco /mapas/1001.bin, baixando de novo"), 1) << log.all();
        EXPECT_EQ(log.countContaining("Mascara do mapa invalida: /mapas/1001.bin"), c.walkGrid ? 1 : 2) << log.all();
        const json stats = json::parse(service.stats(), nullptr, false);
        ASSERT_TRUE(stats.is_object());
        EXPECT_EQ(std::count(stats["requests"].begin(), stats["requests"].end(), json("GET /mapas/1001.bin")), 1)
            << stats["requests"].dump();
        EXPECT_DOUBLE_EQ(game->world->maskRetryAt, 0.0);
        game.reset();
    }
}

TEST_F(MapLoadingTest, ImagesGoThroughTheCacheIntoTheAtlas) {
    makeGame(service.baseUrl());
    service.control(R"({"op": "content-png", "path": "/icon/item/ITEM_000001.png", "width": 8, "height": 6,
                        "rgba": [200, 10, 10, 255]})");
    EXPECT_EQ(game->fetchImage("/icon/item/ITEM_000001.png", true), nullptr);
    EXPECT_EQ(game->fetchImage("/icon/item/ITEM_000404.png", true), nullptr);
    ASSERT_TRUE(pumpUntil([&] {
        return game->images["/icon/item/ITEM_000001.png"].state == 2 && game->images["/icon/item/ITEM_000404.png"].state == 3;
    }));
    const SpriteEntry& ok = game->images["/icon/item/ITEM_000001.png"];
    EXPECT_EQ(ok.failures, 1);  // counted before the image was placed
    EXPECT_EQ(ok.sprite.sourceWidth, 8);
    EXPECT_TRUE(ok.sprite.page);
    const SpriteEntry& missing = game->images["/icon/item/ITEM_000404.png"];
    EXPECT_EQ(missing.failures, 1);
    EXPECT_GT(missing.retryAt, game->gameTime);
    EXPECT_LE(missing.retryAt, game->gameTime + 1.5);
    EXPECT_NE(game->fetchImage("/icon/item/ITEM_000001.png", false), nullptr);
    EXPECT_TRUE(game->imageRequests.empty());
}

TEST_F(MapLoadingTest, PerformanceBeaconEveryFiveSecondsOutsideTheBenchmark) {
    makeGame(service.baseUrl());
    game->update(4.9);
    game->update(0.2);
    bool seen = false;
    for (int i = 0; i < 400 && !seen; ++i) {
        seen = service.stats().find("GET /__mcdbg") != std::string::npos;
        if (!seen) SDL_Delay(10);
    }
    EXPECT_TRUE(seen) << service.stats();
    EXPECT_DOUBLE_EQ(game->start->beaconTimer, 0.0);
    // The next period's beacon goes over the connection the first one left open.
    for (int i = 0; i < 400 && beaconBusy.load(); ++i) SDL_Delay(10);
    game->update(5.0);
    const auto beacons = [&] {
        const nlohmann::json stats = nlohmann::json::parse(service.stats(), nullptr, false);
        return stats.is_object() ? std::count(stats["requests"].begin(), stats["requests"].end(), "GET /__mcdbg") : 0;
    };
    for (int i = 0; i < 400 && beacons() < 2; ++i) SDL_Delay(10);
    EXPECT_EQ(beacons(), 2);
    EXPECT_EQ(service.connectionsCarrying("GET /__mcdbg").size(), 1u);
    // In the benchmark state the timer keeps growing and nothing is sent.
    game->screenState = kScreenBenchmark;
    game->update(6.0);
    EXPECT_DOUBLE_EQ(game->start->beaconTimer, 6.0);
}

// The whole road from the login screen into the map, in process, and what
// the map frame shows.
TEST_F(MapLoadingTest, AutomatedSignInReachesTheMapAndDrawsIt) {
    setFiles("ok", "ok");
    setEnv("QZ_BOT_USER", "ana");
    setEnv("QZ_BOT_PASS", "segredo1");
    makeGame(service.baseUrl());
    EXPECT_EQ(game->screenState, 1);  // the login was posted at construction
    // The map frame is read once the loading screen over it has gone.
    ASSERT_TRUE(pumpUntil([&] {
        return game->screenState == kScreenMap && !game->world->backgroundTiles.empty() &&
               !game->world->panels.loading.active;
    }));
    EXPECT_EQ(game->player.id, 101);
    EXPECT_EQ(game->player.name, "Heroi");
    EXPECT_EQ(game->world->mapId, 1001);
    EXPECT_EQ(game->lineId, 1);
    EXPECT_EQ(readFile(cache / "usuario.txt"), "ana");
    EXPECT_FALSE(game->motionSets.empty());  // the catalogue arrived

    frame();
    frame();
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = renderer.readPixels(w, h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    // The HUD's blocks as laid out, in window pixels: in a window this small
    // they cover much of the map, so the map is read where none of them lies.
    std::vector<bool> open(static_cast<std::size_t>(w) * h, true);
    const float px_per_dp = game->ui->dpRatio();
    for (int i = 0; i < kHudBlockCount; ++i) {
        const HudBox b = hudSlotRect(*game, i, true);
        const int x0 = std::max(0, static_cast<int>(b.x * px_per_dp)), y0 = std::max(0, static_cast<int>(b.y * px_per_dp));
        const int x1 = std::min(w, static_cast<int>((b.x + b.width) * px_per_dp) + 1);
        const int y1 = std::min(h, static_cast<int>((b.y + b.height) * px_per_dp) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) open[static_cast<std::size_t>(y) * w + x] = false;
    }
    const long uncovered = std::count(open.begin(), open.end(), true);
    ASSERT_GT(uncovered, kWidth * kHeight / 8) << "the HUD leaves too little of the map to read";
    int field = 0, plaza = 0;
    auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
    const auto fieldColour = drawnMapColour({40, 140, 70}, game->quality, 1001);
    const auto plazaColour = drawnMapColour({220, 190, 60}, game->quality, 1001);
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (!open[i / 4]) continue;
        if (near(px[i], fieldColour[0]) && near(px[i + 1], fieldColour[1]) && near(px[i + 2], fieldColour[2])) ++field;
        if (near(px[i], plazaColour[0]) && near(px[i + 1], plazaColour[1]) && near(px[i + 2], plazaColour[2])) ++plaza;
    }
    // The player stands at (500, 400), on the field west of the plaza: the
    // field's colour is the frame's most common one, and it fills at least a
    // third of what the HUD leaves beside the figures standing there (the
    // player and its shadow, the NPCs' flat generated frames) and the plaza's
    // edge; a map that did not draw leaves none.
    std::map<std::uint32_t, int> seen;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) ++seen[px[i] << 16 | px[i + 1] << 8 | px[i + 2]];
    std::uint32_t top = 0;
    for (const auto& [c, n] : seen)
        if (n > seen[top]) top = c;
    EXPECT_EQ(top, static_cast<std::uint32_t>(fieldColour[0] << 16 | fieldColour[1] << 8 | fieldColour[2]));
    EXPECT_GT(field, uncovered / 3) << "uncovered " << uncovered << " plaza " << plaza;
}

}  // namespace
}  // namespace qz::test
