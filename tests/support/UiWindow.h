#pragma once
// A hidden OpenGL window with the sprite renderer and the interface runtime
// drawing through it: what the interface tests draw into. A fixture derives
// from it and calls openWindow and startUi in SetUp, closeWindow in TearDown.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"

namespace qz::test {

struct UiWindow {
    ::testing::AssertionResult openWindow(const char* title, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return ::testing::AssertionFailure() << SDL_GetError();
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return ::testing::AssertionFailure() << SDL_GetError();
        if (!renderer.init(window)) return ::testing::AssertionFailure() << renderer.lastError();
        return ::testing::AssertionSuccess();
    }
    // Starts the interface runtime on `uiDir` and lets the renderer draw it.
    bool startUi(const std::string& uiDir) {
        if (!ui.init(window, renderer, uiDir)) return false;
        renderer.setRenderHook([this] { ui.render(); });
        return true;
    }
    // One frame drawn (what the render hook paints included, over what
    // `scene` draws first) and read back, the size of the window.
    std::vector<std::uint8_t> drawFrame(const std::function<void()>& scene = {}) {
        EXPECT_TRUE(renderer.beginFrame());
        if (scene) scene();
        renderer.endFrame();
        int w = 0, h = 0, ww = 0, wh = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        SDL_GetWindowSize(window, &ww, &wh);
        EXPECT_EQ(w, ww);
        EXPECT_EQ(h, wh);
        return px;
    }
    void closeWindow() {
        renderer.setRenderHook(nullptr);
        ui.shutdown();
        renderer.shutdown();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    qz::Ui ui;
};

}  // namespace qz::test
