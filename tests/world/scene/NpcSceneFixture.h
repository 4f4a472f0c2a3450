#pragma once
// A game in the map screen against the fake service, with an interface
// directory of its own (a copy of ui/ plus art generated here), drawing
// frames of the world through the real renderer and reading them back.
#include <gtest/gtest.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "game/Game.h"
#include "support/FakeService.h"
#include "support/LogCapture.h"
#include "support/TestDirName.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// The colours the fake service gives the generated NPC images
// (tests/service/routes_npcs.py).
inline Pixel frameColour(bool walk, int facing, int frame) { return {40 + 25 * facing, 10 + 9 * frame, walk ? 200 : 60}; }
inline Pixel markerColour(int marker, int frame) { return {250, 10 + 20 * frame, 60 * (marker - 100)}; }

class NpcSceneTest : public GameTest {
protected:
    // Interface art written into the copied interface directory: path under
    // ui/ and an RGBA colour, width, height.
    struct Art {
        std::string path;
        std::uint8_t r, g, b, a;
        int width, height;
    };
    virtual std::vector<Art> art() const { return {}; }

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        const char* was = std::getenv("QZ_SOURCE_DIR");
        oldSource_ = was ? was : "";
        hadSource_ = was != nullptr;
        source_ = qz::test::runningTestTempDir("qz-npcs");
        std::filesystem::remove_all(source_);
        std::filesystem::create_directories(source_);
        std::filesystem::copy(sourceDir() + "/ui", source_ / "ui", std::filesystem::copy_options::recursive);
        for (const Art& a : art()) {
            const std::filesystem::path p = source_ / "ui" / a.path;
            std::filesystem::create_directories(p.parent_path());
            std::vector<std::uint8_t> px(static_cast<std::size_t>(a.width * a.height) * 4);
            for (std::size_t i = 0; i < px.size(); i += 4) px[i] = a.r, px[i + 1] = a.g, px[i + 2] = a.b, px[i + 3] = a.a;
            ASSERT_NE(stbi_write_png(p.string().c_str(), a.width, a.height, 4, px.data(), a.width * 4), 0);
        }
        setenv("QZ_SOURCE_DIR", source_.string().c_str(), 1);
        GameTest::SetUp();
    }

    void TearDown() override {
        GameTest::TearDown();
        if (hadSource_)
            setenv("QZ_SOURCE_DIR", oldSource_.c_str(), 1);
        else
            unsetenv("QZ_SOURCE_DIR");
        std::error_code ec;
        std::filesystem::remove_all(source_, ec);
    }

    // Enters a map the way the service's answer does.
    void enterMap(const nlohmann::json& scene, float x = 1000.0f, float y = 750.0f) {
        writePlainImageSettings();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", nlohmann::json{{"characterId", 101},
                                                        {"state", {{"posX", x}, {"posY", y}}},
                                                        {"scene", scene}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }

    static nlohmann::json scene(int mapId, nlohmann::json objects = nlohmann::json::array()) {
        return nlohmann::json{{"mapId", mapId}, {"name", "Praca"}, {"width", 3000}, {"height", 2000},
                              {"sceneObjects", std::move(objects)}};
    }

    // Runs whole frames until `done` holds; false when it never did.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            frame();
            if (done()) return true;
            SDL_Delay(4);
        }
        return false;
    }

    // Asks for every image and waits until each is ready in the cache.
    bool load(const std::vector<std::string>& urls) {
        for (const std::string& u : urls) game->fetchImage(u, false);
        return pumpUntil([&] {
            for (const std::string& u : urls) {
                auto it = game->images.find(u);
                if (it == game->images.end() || it->second.state != 2) {
                    if (it != game->images.end() && it->second.state == 3) game->fetchImage(u, false);
                    return false;
                }
            }
            return true;
        });
    }

    // One frame of the world seen from (camX, camY) at `zoom`, over black;
    // `draw` adds what is tested. The interface is left out.
    void drawWorldFrame(float camX, float camY, float zoom, const std::function<void()>& draw) {
        camX_ = camX, camY_ = camY, zoom_ = zoom;
        renderer.setRenderHook(nullptr);
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setCamera(camX, camY, zoom);
        renderer.drawQuad(renderer.whiteTexture, camX - 10.0f, camY - 10.0f, 4000.0f, 4000.0f, 0, 0, 1, 1, 0xff000000u);
        draw();
        renderer.endFrame();
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        renderer.setRenderHook([this] { ui.render(); });
    }

    // The pixel at a world point of the last frame.
    Pixel at(float wx, float wy) const {
        const int x = static_cast<int>(std::floor((wx - camX_) * zoom_));
        const int y = static_cast<int>(std::floor((wy - camY_) * zoom_));
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || pixels_.empty()) return {-1, -1, -1};
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    FakeService service;
    LogCapture log;

private:
    std::filesystem::path source_;
    std::string oldSource_;
    bool hadSource_ = false;
    float camX_ = 0, camY_ = 0, zoom_ = 1;
    std::vector<std::uint8_t> pixels_;
};

// Each channel of `p` within `tol` of (r, g, b).
inline ::testing::AssertionResult pixelNear(Pixel p, int r, int g, int b, int tol) {
    if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << "), wanted (" << r << ", "
                                         << g << ", " << b << ") within " << tol;
}
#define EXPECT_PIXEL_NEAR(actual, R, G, B, tol) EXPECT_TRUE(::qz::test::pixelNear((actual), (R), (G), (B), (tol)))

}  // namespace qz::test
