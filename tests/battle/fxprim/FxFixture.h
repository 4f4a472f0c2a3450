#pragma once
// A game on a hidden window whose renderer the battle effect primitives draw
// into, one frame at a time over a plain background; the frame's pixels and
// quad count are kept for the checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "battle/fx/FxElementsState.h"
#include "battle/fx/FxPrimitives.h"
#include "game/Game.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

struct FxPx {
    int r, g, b;
};

class FxTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        makeGame();
    }

public:
    FxElementsState& fx() { return game->battle->fxElements; }
    FxCanvas canvas(float scale = 1.0f) const { return FxCanvas{*game, scale, 0.1f}; }

    // Draws `body` over a full-window quad of `background` (0xAABBGGRR).
    template <typename F>
    void draw(F&& body, std::uint32_t background = 0xff000000u) {
        renderer.setRenderHook(nullptr);
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, kWidth, kHeight, 0, 0, 1, 1, background);
        body();
        renderer.endFrame();
        quads = renderer.frameQuads - 1;
        int w = 0, h = 0;
        pixels = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        if (const char* dir = std::getenv("QZ_TEST_DUMP")) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            writeScreenshotFile(std::string(dir) + "/" + info->name() + "-" + std::to_string(++dumps) + ".png", w, h,
                                pixels);
        }
    }

    FxPx at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return FxPx{p[0], p[1], p[2]};
    }
    // Pixels of the frame for which `pred` holds.
    template <typename P>
    int count(P&& pred) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }
    template <typename P>
    int countIn(int x0, int y0, int x1, int y1, P&& pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }
    int lit() const {
        return count([](const FxPx& p) { return p.r + p.g + p.b > 30; });
    }

    std::vector<std::uint8_t> pixels;
    int quads = 0;
    int dumps = 0;
};

// The pixel's channels are ordered like the expected colour's wherever the
// expected channels differ clearly, and the pixel is not dark.
inline ::testing::AssertionResult sameHue(const FxPx& p, const FxRgb& e) {
    auto order = [](int a, int b, int ea, int eb) { return std::abs(ea - eb) < 30 || ((a > b) == (ea > eb)); };
    if (p.r + p.g + p.b < 60)
        return ::testing::AssertionFailure() << "dark pixel " << p.r << "," << p.g << "," << p.b;
    if (order(p.r, p.g, e.r, e.g) && order(p.g, p.b, e.g, e.b) && order(p.r, p.b, e.r, e.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << p.r << "," << p.g << "," << p.b << " is not the hue of "
                                         << int(e.r) << "," << int(e.g) << "," << int(e.b);
}

}  // namespace qz::test
