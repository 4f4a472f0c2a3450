#pragma once
// A game on a hidden window for the battle-screen overlays and the battle
// ambient: maps entered through the scene loader, battles through the start
// event, time through the game's own update, and frames drawn headless
// through the real renderer over a flat background.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "net/NetEvent.h"
#include "tests/world/env/EnvTestFixture.h"

namespace qz::test {

struct OvPx {
    int r, g, b;
};

class OverlayTest : public EnvTest {
protected:
    using json = nlohmann::json;

    // One frame: the background colour (0xAABBGGRR), then `body`; the
    // interface documents stay out. The pixels are kept.
    template <typename F>
    void frame(std::uint32_t background, F&& body) {
        renderer.setRenderHook(nullptr);
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, kWidth, kHeight, 0, 0, 1, 1, background);
        body();
        renderer.endFrame();
        renderer.setRenderHook([this] { ui.render(); });
        int w = 0, h = 0;
        pixels = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }
    OvPx at(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, kWidth - 1), py = std::clamp(static_cast<int>(y), 0, kHeight - 1);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px)) * 4];
        return OvPx{p[0], p[1], p[2]};
    }
    // Pixels that differ from the background by more than a few levels.
    int changedFrom(OvPx bg) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const OvPx p = at(static_cast<float>(x), static_cast<float>(y));
                n += std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 6 ? 1 : 0;
            }
        return n;
    }
    float dp() const { return game->ui->dpRatio(); }

    // A battle of the player's own comes in through the start event.
    void startBattle(const json& list) {
        game->handleEvent(NetEvent{"onBattleStart", json::array({{{"battleFieldId", "t1"}, {"cList", list}}})});
        ASSERT_FALSE(game->battle->combatants.empty());
    }
    static json fighter(int type, std::int64_t id, double hp, int bossFlag = 0) {
        return json{{"type", type}, {"id", id}, {"name", "C"}, {"hp", hp}, {"hpMax", 100}, {"bossFlag", bossFlag}};
    }

    std::vector<std::uint8_t> pixels;
};

}  // namespace qz::test
