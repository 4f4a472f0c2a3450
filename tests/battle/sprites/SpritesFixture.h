#pragma once
// A game in a battle, drawn headless through the real renderer: combatants
// come in through the battle start event, images reach the cache through
// the disk cache and the asset step, and the clock moves by game updates.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "assets/DiskCache.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/images/ImageCache.h"
#include "hud/settings/Settings.h"
#include "net/NetEvent.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

struct Rgba {
    int r, g, b, a;
};

// One flat-coloured box in an otherwise transparent image.
struct BoxImage {
    int width = 0, height = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    Rgba colour{0, 0, 0, 255};
};

inline std::vector<std::uint8_t> boxPng(const BoxImage& img) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4, 0);
    for (int y = img.top; y < img.bottom; ++y)
        for (int x = img.left; x < img.right; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + x) * 4];
            p[0] = static_cast<std::uint8_t>(img.colour.r);
            p[1] = static_cast<std::uint8_t>(img.colour.g);
            p[2] = static_cast<std::uint8_t>(img.colour.b);
            p[3] = static_cast<std::uint8_t>(img.colour.a);
        }
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(ctx);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, img.width, img.height, 4, px.data(), img.width * 4);
    return out;
}

class SpritesTest : public GameTest {
protected:
    static constexpr int kW = 800, kH = 600;
    SDL_Point windowSize() const override { return {kW, kH}; }

    void SetUp() override {
        GameTest::SetUp();
        writePlainImageSettings();
        makeGame();
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        game->handleEvent(NetEvent{"qz:entered", nlohmann::json{{"characterId", 101},
                                                                {"state", {{"posX", 300}, {"posY", 300}}},
                                                                {"scene", {{"mapId", 1001}, {"width", 1400}, {"height", 800}}}}});
    }

    static nlohmann::json fighter(int type, std::int64_t id, const std::string& name) {
        return nlohmann::json{{"type", type}, {"id", id}, {"name", name}, {"hp", 100}, {"hpMax", 100}};
    }

    // The battle as the service starts it.
    void startBattle(const nlohmann::json& list) {
        game->handleEvent(
            NetEvent{"onBattleStart", nlohmann::json::array({{{"battleFieldId", "t1"}, {"cList", list}}})});
        ASSERT_FALSE(game->battle->combatants.empty());
    }

    // The image of `key` is put on disk and asked for until the asset step
    // placed it. Deliver before the program first asks for the image: a
    // request that failed waits for its retry time.
    void deliver(const std::string& key, const BoxImage& img) {
        const std::vector<std::uint8_t> png = boxPng(img);
        DiskCache disk(cache.string() + "/assets/");
        ASSERT_TRUE(disk.write(imageRequestPath(key), png.data(), png.size()));
        game->fetchImage(key, true);
        for (int i = 0; i < 2000 && !imageReady(*game, key); ++i) {
            SDL_Delay(2);
            game->assetStep();
            game->fetchImage(key, true);
        }
        ASSERT_TRUE(imageReady(*game, key)) << key;
    }

    // Moves the game clock on through the game's own update.
    void advance(double seconds) { game->update(seconds); }

    float dp() const { return ui.dpRatio(); }
    double animSpeedFactorOf() const { return animSpeedFactor(*game); }
    double battleSpeedFactorOf() const { return battleSpeedFactor(*game); }

    // Draws `draw` over a flat background and keeps the pixels; the battle
    // window's document is left out so only the drawing under test shows.
    template <typename Draw>
    void drawOver(Draw draw, std::uint32_t background = 0xff000000u) {
        renderer.setRenderHook(nullptr);
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.drawQuad(renderer.whiteTexture, 0, 0, kW, kH, 0, 0, 1, 1, background);
        draw();
        renderer.endFrame();
        renderer.setRenderHook([this] { ui.render(); });
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }

    // The pixel at a point given in dp.
    Rgba at(float xDp, float yDp) const {
        const int px = std::clamp(static_cast<int>(xDp * dp()), 0, kW - 1);
        const int py = std::clamp(static_cast<int>(yDp * dp()), 0, kH - 1);
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static bool near(const Rgba& got, const Rgba& want, int tolerance = 6) {
        return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
               std::abs(got.b - want.b) <= tolerance;
    }

    std::vector<std::uint8_t> pixels_;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

}  // namespace qz::test
