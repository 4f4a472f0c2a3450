/*
 * Drives a BenchScene against a local content server and a real renderer on a hidden OpenGL
 * window. The fixture brings up server, video, window and renderer in that order and takes the
 * last three down in reverse. The single test is one long sequence on one scene: images settle,
 * sprites are drawn and added, then beacons are timed, so later checks build on earlier state.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "ContentHelpers.h"
#include "app/BenchScene.h"
#include "app/render/Renderer.h"

namespace qz {
namespace {

using test::waitFor;

// Returns 0 when the stats are not a JSON object. The rfind from position 0 is a starts-with test,
// so a prefix also matches requests that carry a query.
int countRequests(test::FakeService& svc, const std::string& prefix) {
    auto j = nlohmann::json::parse(svc.stats(), nullptr, false);
    int n = 0;
    if (j.is_object())
        for (const auto& r : j["requests"])
            if (r.get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
}

class BenchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.running()) << server_.service().error();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // SDL reads the GL attributes when it creates the window, so they must be set first.
        Renderer::setWindowAttributes();
        window_ = SDL_CreateWindow("bench-test", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(renderer_.init(window_)) << renderer_.lastError();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, hence the null check on the window.
        // The renderer goes first, while its window still exists.
        renderer_.shutdown();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    test::ContentServer server_;
    Renderer renderer_;
    SDL_Window* window_ = nullptr;
};

TEST_F(BenchSceneTest, LoadsItsImagesDrawsThemAndKeepsOneBeaconInFlight) {
    for (int i = 0; i < 3; ++i) server_.put(BenchScene::imagePath(i), test::solidPng(8, 8, 200, 50, 50, 255));
    // The beacon's reply is held back until the gate opens, so the next
    // periods find it still in flight.
    server_.put("/__mcdbg", "ok", "beacon");

    BenchScene scene(renderer_, server_.url(), "", "linux");
    // Only three paths were filled, so the remaining images must end as failures for the sum to
    // reach kImageCount.
    ASSERT_TRUE(waitFor([&] {
        scene.update(0.01);
        return scene.imagesLoaded() + scene.imagesFailed() >= BenchScene::kImageCount;
    }));
    EXPECT_EQ(3, scene.imagesLoaded());
    EXPECT_EQ(BenchScene::kImageCount - 3, scene.imagesFailed());

    scene.drawOverlay();
    scene.drawOverlay();
    EXPECT_GE(renderer_.frameQuads, static_cast<int>(scene.spriteCount()));

    // A tap adds sprites; a drag does not.
    const std::size_t before = scene.spriteCount();
    // One pixel of movement still counts as a tap.
    scene.pointerDown(100, 100);
    scene.pointerUp(101, 100);
    EXPECT_EQ(before + BenchScene::kSpritesPerTap, scene.spriteCount());
    scene.pointerDown(100, 100);
    scene.pointerMove(160, 140);
    scene.pointerUp(170, 150);
    EXPECT_EQ(before + BenchScene::kSpritesPerTap, scene.spriteCount());

    scene.update(BenchScene::kBeaconPeriod);
    EXPECT_EQ(1, scene.beaconsSent());
    scene.update(BenchScene::kBeaconPeriod);
    scene.update(BenchScene::kBeaconPeriod);
    EXPECT_EQ(1, scene.beaconsSent());  // the first one is still waiting for its reply
    EXPECT_TRUE(scene.beaconInFlight());
    server_.openGate("beacon");
    ASSERT_TRUE(waitFor([&] { return !scene.beaconInFlight(); }));
    scene.update(BenchScene::kBeaconPeriod);
    EXPECT_EQ(2, scene.beaconsSent());
    ASSERT_TRUE(waitFor([&] { return !scene.beaconInFlight(); }));
    EXPECT_EQ(2, countRequests(server_.service(), "GET /__mcdbg"));

    const std::string path = scene.beaconPath();
    EXPECT_LE(path.size(), 511u);
    EXPECT_EQ(0u, path.rfind("/__mcdbg?k=qzbg1&ev=nativebench&plat=linux&tela=5&", 0)) << path;
}

} // namespace
} // namespace qz
