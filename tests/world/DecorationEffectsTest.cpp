// Decoration effects on characters, through the real image path: frames
// sit in the asset loader's disk cache, metadata replies arrive as the
// client events the network thread delivers, shown decorations come from
// player records, and the layers are drawn by the GL renderer and read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "assets/DiskCache.h"
#include "game/Game.h"
#include "net/NetEvent.h"
#include "panels/decorations/DecorationEffects.h"
#include "panels/decorations/DecorationsState.h"
#include "tests/assets/ContentHelpers.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz::test {
namespace decoration_effects_test {

using json = nlohmann::json;

struct Colour {
    std::uint8_t r, g, b;
};

// A picture of w x h, transparent, with one opaque rectangle.
std::string picture(int w, int h, int x0, int y0, int x1, int y1, Colour c) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return encodePng(px, w, h);
}

std::string framePath(const std::string& code, int frame) {
    return "/deco-effects/" + code + "/" + std::to_string(frame) + ".png";
}

TEST(DecorationTable, LevelCodesFallBackToNothingForEmptyAndZeroCells) {
    struct Case {
        int id, index;
        const char* code;
    };
    const Case cases[] = {
        {14, 1, ""},               // decoration 14 has no level-1 main layer
        {14, 2, "2080130102057"},  // only its back half
        {2, 1, "2080130102032"},
        {2, 2, ""},                // decoration 2 at level 1: only its front half
        {18, 6, "2080130102079"},
        {1, 0, ""},
        {1, 7, ""},
        {1, -3, ""},
    };
    for (const Case& c : cases) {
        const DecoDef* row = decorationById(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(decoLevelCode(*row, c.index), c.code) << c.id << " index " << c.index;
    }
    EXPECT_EQ(decorationById(0), nullptr);
    EXPECT_EQ(decorationById(21), nullptr);
    for (const DecoDef& row : decorationTable) EXPECT_EQ(row.slot, (row.id - 1) % 4 + 1) << row.id;
    EXPECT_FLOAT_EQ(decoSlotBox(4).w, 225.0f);
    EXPECT_FLOAT_EQ(decoSlotBox(9).h, 68.0f) << "out-of-range slots use slot 1's box";
}

class DecorationEffectsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        writePlainImageSettings();
    }

    void cacheImage(const std::string& path, const std::string& png) {
        DiskCache disk((cache / "assets").string() + "/");
        ASSERT_TRUE(disk.write(path, reinterpret_cast<const std::uint8_t*>(png.data()), png.size())) << path;
    }

    void meta(const std::string& code, const json& reply) {
        game->handleEvent(NetEvent{"qz:decometa:" + code, reply});
    }

    bool requested(const std::string& key) const { return game->images.count(key) != 0; }

    // Frames drawn under a camera at the world origin until `ready` holds,
    // asset results handed over between them; the last frame's pixels kept.
    void drawUntil(const std::function<void()>& draw, const std::function<bool()>& ready) {
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        auto one = [&] {
            ASSERT_TRUE(renderer.beginFrame());
            renderer.setCamera(0, 0, 1);
            draw();
            renderer.endFrame();
        };
        ASSERT_TRUE(waitFor([&] {
            one();
            game->assetStep();
            return ready();
        })) << "frames did not arrive";
        one();
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    Colour at(int x, int y) const {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }

    static bool near(Colour a, Colour b) {
        return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
    }

    std::vector<std::uint8_t> pixels_;
};

TEST_F(DecorationEffectsTest, MetadataSetsTheFrameCountOnceAndEveryFrameIsQueuedOnce) {
    makeGame();
    struct Case {
        const char* code;
        json reply;
        int count;
    };
    const Case cases[] = {
        {"2080130102031", {{"frameCount", 12}}, 12},
        {"2080130102032", json::array({{{"frameCount", "7"}}}), 7},  // first element of an array, integer text
        {"2080130102033", {{"frameCount", 0}}, 30},
        {"2080130102034", json::object(), 30},
        {"2080130102035", "lixo", 30},
        {"2080130102036", {{"frameCount", 1e12}}, 240},  // saturates, then held to the most frames
        {"2080130102037", {{"frameCount", -4}}, 30},
    };
    for (const Case& c : cases) {
        // Before the reply: asked once, 30 frames, nothing prefetched.
        EXPECT_EQ(game->decoFrame(c.code, 35, true), nullptr);
        EXPECT_EQ(game->decorationsState->frameCounts.at(c.code), -1) << c.code;
        EXPECT_TRUE(requested(framePath(c.code, 5))) << "35 wraps to 5 of 30";
        EXPECT_FALSE(requested(framePath(c.code, 6)));
        meta(c.code, c.reply);
        EXPECT_EQ(game->decorationsState->frameCounts.at(c.code), c.count) << c.code;
        game->decoFrame(c.code, -1, true);
        for (int i = 0; i < c.count; ++i) ASSERT_TRUE(requested(framePath(c.code, i))) << c.code << " frame " << i;
        EXPECT_FALSE(requested(framePath(c.code, c.count))) << c.code;
        EXPECT_EQ(game->decorationsState->prefetched.count(c.code), 1u);
    }
    // A later reply overwrites the count; the request is never repeated.
    meta("2080130102031", {{"frameCount", 3}});
    EXPECT_EQ(game->decorationsState->frameCounts.at("2080130102031"), 3);
    EXPECT_EQ(game->decoFrame("2080130102031", 0, false), nullptr);
    EXPECT_EQ(game->decorationsState->frameCounts.at("2080130102031"), 3);
    // A code that is not a resource code is never put into a path.
    EXPECT_EQ(game->decoFrame("../x", 0, true), nullptr);
    EXPECT_EQ(game->decoFrame("", 0, true), nullptr);
    EXPECT_EQ(game->decorationsState->frameCounts.count("../x"), 0u);
}

TEST_F(DecorationEffectsTest, FramesWrapOrClampAndFallBackToTheNearestEarlierLoadedFrame) {
    const std::string code = "2080130102044";
    const Colour kFrame0{220, 40, 40}, kFrame2{40, 40, 220};
    cacheImage(framePath(code, 0), picture(40, 40, 0, 0, 40, 40, kFrame0));
    cacheImage(framePath(code, 2), picture(40, 40, 0, 0, 40, 40, kFrame2));
    makeGame();
    meta(code, {{"frameCount", 4}});
    game->decoFrame(code, 0, false);  // queues all four
    const Sprite* f0 = nullptr;
    const Sprite* f2 = nullptr;
    drawUntil([] {}, [&] {
        f0 = game->decoFrame(code, 0, false);
        f2 = game->decoFrame(code, 2, false);
        return f0 && f2 && f0 != f2;
    });
    struct Case {
        int index;
        bool wrap;
        const Sprite* want;
    };
    const Case cases[] = {
        {-1, true, f2},   // wraps to 3, not loaded: falls back to 2
        {-1, false, f0},  // clamps to 0
        {9, false, f2},   // clamps to 3, falls back to 2
        {1, true, f0},    // 1 is missing: 0
        {6, true, f2},
        {4, true, f0},
    };
    for (const Case& c : cases) EXPECT_EQ(game->decoFrame(code, c.index, c.wrap), c.want) << c.index << " " << c.wrap;
}

// Two players in one frame: the own character with the big split layer and
// a head layer, both drawn from their first frame. Decoration 18 (slot 2,
// level 1) has a back and a front code, decoration 17 (slot 1) a head code,
// decoration 4 (slot 4) a layer behind the body.
TEST_F(DecorationEffectsTest, LayersFallBehindAndInFrontAndTheHeadLayerCentresAboveTheHead) {
    const Colour kBack{40, 200, 40}, kFront{220, 40, 220}, kHead{230, 220, 40}, kBehind{40, 200, 220};
    // Slot-2 frames: 192 x 194 units; the back half on the left, the front on the right.
    cacheImage(framePath("2080130102075", 0), picture(192, 194, 0, 0, 96, 194, kBack));
    cacheImage(framePath("2080130102074", 0), picture(192, 194, 96, 0, 192, 194, kFront));
    // The head layer's visible rows are 10 to 50 of its 68.
    cacheImage(framePath("2080130102071", 0), picture(86, 68, 0, 10, 86, 50, kHead));
    cacheImage(framePath("2080130102034", 0), picture(225, 181, 0, 0, 225, 181, kBehind));
    makeGame();
    for (const char* code : {"2080130102075", "2080130102074", "2080130102071", "2080130102034"})
        meta(code, {{"frameCount", 1}});
    applyDecoShow(*game, game->player,
                  json{{"decoInfo", {{"2", {{"did", 18}, {"showLvl", 1}}}, {"1", {{"decoId", "17"}, {"showLvl", 1}}}}}});
    ASSERT_EQ(game->player.decorations.size(), 2u);
    // Another player shows decoration 4 as the text of a JSON object.
    Actor other;
    other.id = 77;
    other.x = 130.0f;
    other.y = 200.0f;
    applyDecoShow(*game, other, json{{"decoInfo", R"({"4": {"did": 4, "showLevel": 1}})"}});
    ASSERT_EQ(other.decorations.size(), 1u);
    const float baseY = 200.0f, headTop = 120.0f;
    game->player.x = 130.0f;
    game->player.y = 200.0f;
    // Behind, then a body stand-in, then in front: the body covers the back
    // half only where the front half does not lie over it.
    const std::uint32_t kBodyColour = 0xff808080u;
    drawUntil(
        [&] {
            drawDecorationEffects(*game, game->player, true, baseY, -1e9f);
            renderer.drawQuad(renderer.whiteTexture, 110, 120, 40, 80, 0, 0, 1, 1, kBodyColour);
            drawDecorationEffects(*game, game->player, false, baseY, headTop);
        },
        [&] {
            for (const char* code : {"2080130102075", "2080130102074", "2080130102071"})
                if (!game->decoFrame(code, 0, false)) return false;
            return true;
        });
    // The slot-2 box: left = x - 91.3, top = baseY + 14 - 165; back half x 38.7..144.3.
    EXPECT_TRUE(near(at(60, 100), kBack)) << "the back half shows beside the body";
    EXPECT_TRUE(near(at(130, 150), Colour{128, 128, 128})) << "the body covers the back half";
    EXPECT_TRUE(near(at(180, 150), kFront)) << "the front half lies over everything";
    // Head layer: top = headTop - 11 - 60 * 0.55 = 76; visible rows 10..50 at 1.1 scale -> y 87..131.
    EXPECT_TRUE(near(at(130, 90), kHead));
    EXPECT_TRUE(near(at(100, 84), kBack)) << "above the visible rows of the head layer";
    const auto top = game->world->actorDraw.decorationTop.find(game->player.id);
    ASSERT_NE(top, game->world->actorDraw.decorationTop.end());
    EXPECT_FLOAT_EQ(top->second.first, 120.0f - 11.0f - 33.0f + 11.0f);
    EXPECT_EQ(top->second.second, game->gameTime);

    // The other player's layer behind: x - 111.1 .. + 247.5, y baseY + 14 - 108.9.
    drawUntil([&] { drawDecorationEffects(*game, other, true, baseY, -1e9f); },
              [&] { return game->decoFrame("2080130102034", 0, false) != nullptr; });
    EXPECT_TRUE(near(at(30, 150), kBehind));
    EXPECT_TRUE(near(at(15, 150), Colour{0, 0, 0})) << "left of the slot-4 box";
    // Nothing of it in the front pass.
    drawUntil([&] { drawDecorationEffects(*game, other, false, baseY, headTop); }, [] { return true; });
    EXPECT_TRUE(near(at(30, 150), Colour{0, 0, 0}));

    // With effects switched off nothing is drawn.
    game->applyServerClientPrefs("getClientPrefs", true, json{{"prefs", {{"opt", {{"disableEffects", true}}}}}});
    ASSERT_TRUE(game->prefEnabled("disableEffects"));
    drawUntil([&] { drawDecorationEffects(*game, other, true, baseY, -1e9f); }, [] { return true; });
    EXPECT_TRUE(near(at(30, 150), Colour{0, 0, 0}));
}

TEST_F(DecorationEffectsTest, TheWalkingOwnCharacterLeavesAPuffEveryQuarterSecondThatLivesOneAndAQuarter) {
    makeGame();
    applyDecoShow(*game, game->player, json{{"decoInfo", {{"3", {{"did", 3}, {"showLvl", 2}}}}}});
    Actor other = game->player;  // a copy is not the own character
    game->player.setPath({{500.0f, 500.0f}});
    ASSERT_TRUE(game->player.moving);
    const auto& trail = game->decorationsState->trail;
    struct Step {
        double dt;
        std::size_t puffs;
    };
    // Emission at 0.25 s steps; the first puff dies at 1.25 s after its birth.
    const Step steps[] = {{0.30, 1}, {0.10, 1}, {0.12, 1}, {0.08, 2}, {0.30, 3},
                          {0.30, 4}, {0.30, 5}, {0.30, 5}, {0.30, 5}};
    for (const Step& s : steps) {
        game->update(s.dt);
        drawDecorationEffects(*game, other, true, 0, -1e9f);
        drawDecorationEffects(*game, game->player, false, 0, -1e9f);  // only the behind pass walks the trail
        drawDecorationEffects(*game, game->player, true, 0, -1e9f);
        EXPECT_EQ(trail.size(), s.puffs) << "at " << game->gameTime;
    }
    ASSERT_FALSE(trail.empty());
    EXPECT_EQ(trail.back().code, "2080130102037");
    EXPECT_FLOAT_EQ(trail.back().x, game->player.x - 63.8f);
    // Standing still: the puffs play out and go.
    game->player.setPath({});
    for (int i = 0; i < 6; ++i) {
        game->update(0.25);
        drawDecorationEffects(*game, game->player, true, 0, -1e9f);
    }
    EXPECT_TRUE(trail.empty());
}

}  // namespace decoration_effects_test
}  // namespace qz::test
