#pragma once
// A game against the fake service whose skill-effect frames come from
// tests/service/routes_skillfx.py, with the client settings a test asks for,
// and helpers to load frames and draw the effect passes into read-back pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "battle/playback/SkillFxState.h"
#include "battle/playback/SkillFxTables.h"
#include "game/Game.h"
#include "hud/images/ImageCache.h"
#include "net/NetEvent.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The figure colour of a generated frame (routes_skillfx.py frame_colour).
inline Rgb skillFrameColour(int effect, int frame) {
    return {40 + (effect * 53) % 180, 40 + (frame * 37) % 180, 40 + (effect * 11 + frame * 29) % 180};
}

class SkillFxTest : public GameTest {
protected:
    // A window that holds a 1067 x 800 dp stage at the smallest stage fit,
    // the stage the effect positions below are measured on.
    static constexpr int kW = static_cast<int>(3200.0f / 3.0f * Ui::kMinStageFit + 0.5f);
    static constexpr int kH = static_cast<int>(800.0f * Ui::kMinStageFit + 0.5f);
    SDL_Point windowSize() const override { return {kW, kH}; }

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        GameTest::SetUp();
    }

    // A game whose client settings hold `settings` (quality 1 keeps the
    // generated colours as they are).
    void startGame(nlohmann::json settings = nlohmann::json::object()) {
        settings["quality"] = 1;
        std::ofstream(cache / "hud.json") << settings.dump();
        makeGame(service.baseUrl());
    }

    SkillFxState& fx() { return game->battle->skillFx; }

    // Advances the game clock through the game's own update.
    void advance(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05) game->update(std::min(left, 0.05));
    }

    // Runs updates until every frame of the effect that the loader asks for is ready.
    bool loadFrames(int effect) {
        game->loadSkillEffect(effect);
        std::vector<std::string> keys;
        for (const auto& [key, entry] : game->images)
            if (key.rfind("/skill-effect/" + std::to_string(effect) + "_f", 0) == 0) keys.push_back(key);
        for (int i = 0; i < 1500; ++i) {
            if (!keys.empty() && std::all_of(keys.begin(), keys.end(), [&](const std::string& k) {
                    return imageReady(*game, k);
                }))
                return true;
            game->update(0.0);
            SDL_Delay(4);
        }
        return false;
    }

    // One frame over black with `draw` in the screen view; its pixels are kept.
    void drawFrame(const std::function<void()>& draw) {
        renderer.setRenderHook(nullptr);
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, kW, kH, 0, 0, 1, 1, 0xff000000u);
        draw();
        renderer.endFrame();
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kW);
        renderer.setRenderHook([this] { ui.render(); });
    }

    // The pixel at a battle-unit point of the last frame.
    Rgb at(float x, float y) const {
        const float d = game->ui->dpRatio();
        const int px = std::clamp(static_cast<int>(x * d), 0, kW - 1), py = std::clamp(static_cast<int>(y * d), 0, kH - 1);
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(px)) * 4];
        return {p[0], p[1], p[2]};
    }

    FakeService service;

private:
    std::vector<std::uint8_t> pixels_;
};

inline ::testing::AssertionResult near(Rgb p, Rgb want, int tol = 12) {
    if (std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << "), wanted (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

inline bool dark(Rgb p) { return p.r < 16 && p.g < 16 && p.b < 16; }

}  // namespace qz::test
