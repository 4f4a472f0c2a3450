#pragma once
// A hidden OpenGL window with a started renderer, for tests that read back
// what the real GPU path drew. The renderer starts on the GPU context the
// case before kept (tests/support/UiWindow.h): its own window, renderer and
// frames, without the cost of a new context and its shader programs.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "support/LogCapture.h"
#include "support/UiWindow.h"

namespace qz::test {

constexpr std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

struct Rgb {
    int r, g, b;
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override {
        ASSERT_TRUE(startVideo()) << SDL_GetError();
        Renderer::setWindowAttributes();
        window_ = SDL_CreateWindow("render-test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << "no OpenGL window: " << SDL_GetError();
        // No GL context means the renderer cannot be checked at all: fail.
        ASSERT_TRUE(renderer.init(window_, keptGpuContext())) << "no OpenGL 3.3 core context: " << renderer.lastError();
    }

    void TearDown() override {
        shutdownKeepingContext(renderer);
        if (window_) SDL_DestroyWindow(window_);
        stopVideo();
    }

    // Draws one frame through `draw` and reads it back.
    template <typename F>
    void frame(F&& draw) {
        ASSERT_TRUE(renderer.beginFrame());
        draw();
        renderer.endFrame();
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    Rgb at(int x, int y) const {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }

    void fill(float x, float y, float w, float h, std::uint32_t color, bool additive = false) {
        renderer.drawQuad(renderer.whiteTexture, x, y, w, h, 0, 0, 1, 1, color, false, additive);
    }

    // A texture filled right away (its upload goes with the next frame).
    GpuTexture makeTexture(int w, int h, const std::vector<std::uint8_t>& premultipliedRgba) {
        GpuTexture t = renderer.createTexture(w, h);
        renderer.uploadTexture(t, 0, 0, w, h, premultipliedRgba.data());
        return t;
    }

    Renderer renderer;
    SDL_Window* window_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

#define EXPECT_RGB_NEAR(actual, R, G, B, tol)                                     \
    do {                                                                          \
        const ::qz::test::Rgb px_ = (actual);                                     \
        EXPECT_NEAR(px_.r, (R), (tol)) << "red";                                  \
        EXPECT_NEAR(px_.g, (G), (tol)) << "green";                                \
        EXPECT_NEAR(px_.b, (B), (tol)) << "blue";                                 \
    } while (0)

// Collects SDL log lines while alive.
} // namespace qz::test
