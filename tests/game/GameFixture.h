#pragma once
// A hidden window with a started renderer and interface runtime (the
// documents of ui/), a private cache directory and a game object built on
// them. The server defaults to a closed local port so nothing signs in.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "assets/AssetLoader.h"
#include "game/Game.h"
#include "panels/pets/PetViews.h"
#include "support/LogCapture.h"
#include "support/SourceDir.h"
#include "support/TestDirName.h"
#include "support/UiWindow.h"
#include "util/TestHooks.h"
#include "world/WorldState.h"
#include "world/env/ImageEnhance.h"

namespace qz::test {


inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class GameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    // The window a test draws in; a fixture may ask for another size.
    virtual SDL_Point windowSize() const { return {kWidth, kHeight}; }
    // The interface directory the runtime reads; a fixture may give another.
    virtual std::string interfaceDir() { return sourceDir() + "/ui/"; }

    // Environment variables a test sets are cleared again in TearDown.
    void setEnv(const char* name, const char* value) {
        setenv(name, value, 1);
        qz::reloadTestHooksForTest();
        envSet_.push_back(name);
    }

    void SetUp() override {
        for (const char* v : {"QZ_BOT_USER", "QZ_BOT_PASS", "QZ_BOT_SAVED", "QZ_DUMP_EV", "QZ_STAY_WORLDS",
                              "QZ_STAY_LOBBY", "QZ_BOT_CHAR", "QZ_ATLAS_PAGES"})
            unsetenv(v);
        qz::reloadTestHooksForTest();
        ASSERT_TRUE(startVideo()) << SDL_GetError();
        Renderer::setWindowAttributes();
        const SDL_Point size = windowSize();
        window_ = SDL_CreateWindow("game-test", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(renderer.init(window_, keptGpuContext())) << renderer.lastError();
        keepUiPictures();
        // Each case's game enters the map of the one before it.
        keepEnhancedBackgrounds(true);
        ASSERT_TRUE(ui.init(window_, renderer, interfaceDir()));
        renderer.setRenderHook([this] { ui.render(); });
        cache = qz::test::runningTestTempDir("qz-game");
        // One level deep, or TearDown's removal leaves its parent behind.
        ASSERT_EQ(cache.parent_path(), std::filesystem::temp_directory_path());
        std::filesystem::remove_all(cache);
        std::filesystem::create_directories(cache);
    }

    // A settings file for the next game at quality 1: images keep the colours
    // they arrive with (the highest quality makes them more vivid and
    // doubles small ones), so pixel tests can read generated art back.
    void writePlainImageSettings() { std::ofstream(cache / "hud.json") << R"({"quality": 1})"; }

    void makeGame(const std::string& serverUrl = "http://127.0.0.1:9") {
        game = std::make_unique<Game>(renderer, ui, serverUrl, cache.string() + "/", "linux", "segredo-local");
    }

    void TearDown() override {
        game.reset();
        renderer.setRenderHook(nullptr);
        ui.shutdown();
        shutdownKeepingContext(renderer);
        if (window_) SDL_DestroyWindow(window_);
        stopVideo();
        for (const char* v : envSet_) unsetenv(v);
        qz::reloadTestHooksForTest();
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }

    // One whole frame of the application: game update, interface, drawing.
    void frame(double dt = 1.0 / 30.0) {
        stepUndrawn(dt);
        game->drawFrame();
    }

    // A frame without the drawing: the game's update and the interface's
    // layout. For waits on state (a reply, a push, a timer) that no pixel
    // check reads; drawing is most of what a frame costs.
    void stepUndrawn(double dt = 1.0 / 30.0) {
        game->update(dt);
        ui.update();
    }

    // Undrawn steps until every picture asked for so far has arrived and been
    // taken in (a hang guard bounds the wait): after a wait stepped undrawn,
    // one drawn frame asks for what the scene shows, and this lets it land
    // before the frames a check reads, as the drawn frames of the wait would
    // have.
    void awaitDownloads(double dt = 1.0 / 30.0) {
        for (int i = 0; i < 3000 && game->assets && game->assets->inFlight.load() != 0; ++i) {
            stepUndrawn(dt);
            SDL_Delay(2);
        }
        stepUndrawn(dt);
    }

    // Steps until the map's loading screen has gone, undrawn: no check reads
    // it. Then the map is drawn once and the pictures that frame asked for
    // are taken in, as the drawn frames of the wait would have let them land.
    // False when the screen never goes.
    bool passLoadingScreen(double dt = 1.0 / 30.0, Uint32 pauseMs = 2) {
        for (int i = 0; i < 3000 && game->world->panels.loading.active; ++i) {  // hang guard only
            stepUndrawn(dt);
            SDL_Delay(pauseMs);
        }
        if (game->world->panels.loading.active) return false;
        frame(dt);
        awaitDownloads(dt);
        return true;
    }

    // The pet window opened over the map and its view run once, so that the
    // view has taken every rebuild mark made so far.
    void settlePetView() {
        game->setScreenState(kScreenMap);
        game->openPet();
        syncPet(*game);
    }

    Renderer renderer;
    // Window pixels of the middle of the open bag's first cell.
    SDL_FPoint firstBagCellPoint() {
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float s = game->bagScale();
        float ox = 0.0f, oy = 0.0f;
        game->bagWindowOrigin(ox, oy);
        return {(ox + 44.0f * s) * d, (oy + 87.0f * s) * d};
    }

    Ui ui;
    std::unique_ptr<Game> game;
    std::filesystem::path cache;

private:
    SDL_Window* window_ = nullptr;
    std::vector<const char*> envSet_;
};

}  // namespace qz::test
