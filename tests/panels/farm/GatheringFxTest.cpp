// The pickaxe and the gathering animation drawn over the map scene through
// the real renderer: the service's frames (one flat colour per kind inside
// a transparent border) are read back from the window and their figures
// measured, so their place over each actor, their trim and their lifetime
// show in pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/GameLinks.h"
#include "panels/farm/FarmState.h"
#include "panels/farm/GatherBar.h"
#include "panels/farm/Mining.h"
#include "tests/game/PanelFixture.h"
#include "world/WorldState.h"

namespace qz::test::gathering_fx {
namespace {

using json = nlohmann::json;

struct Colour {
    int r, g, b;
};
constexpr Colour kHerb{40, 220, 60};
constexpr Colour kFishing{40, 120, 240};
constexpr Colour kPickaxe{230, 60, 200};

// The bounding box of one figure on the screen.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // exclusive right and bottom
    double centreX() const { return (x0 + x1) / 2.0; }
    int width() const { return x1 - x0; }
};

class GatheringFxTest : public PanelFixture<Mining> {
protected:
    GatheringFxTest() : PanelFixture("mining") {}

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        writePlainImageSettings();
        makeGame(service.baseUrl());
        enterMap(101, "Heroi", 40);
        push("onSceneEnter", json::array({1001, 1000, 750}));
        push("qz:inventory", json{{"inventory", {{"items", json::array({json{{"instanceId", 7001}, {"position", 13}}})}}}});
        // The map's loading screen covers the scene until it has faded.
        ASSERT_TRUE(passLoadingScreen());
    }
    // The middle of the 1280 x 720 window, free of the HUD, where the scene
    // around the player is drawn.
    static constexpr int kScanLeft = 300, kScanRight = 980, kScanTop = 100, kScanBottom = 470;

    void shoot() {
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        width_ = w;
        height_ = h;
    }
    bool near(std::size_t i, Colour c) const {
        return std::abs(pixels_[i] - c.r) + std::abs(pixels_[i + 1] - c.g) + std::abs(pixels_[i + 2] - c.b) < 30;
    }
    // The figures of a colour, split where whole columns between them lack it.
    std::vector<Box> figures(Colour c) const {
        std::vector<Box> out;
        bool inside = false;
        for (int x = kScanLeft; x <= kScanRight; ++x) {
            int top = height_, bottom = -1;
            if (x < kScanRight)
                for (int y = kScanTop; y < kScanBottom; ++y)
                    if (near((static_cast<std::size_t>(y) * width_ + x) * 4, c)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            if (bottom >= 0 && bottom - top < 4) bottom = -1;  // a stray particle, not a figure
            if (bottom >= 0 && !inside) {
                out.push_back({x, top, x + 1, bottom + 1});
                inside = true;
            } else if (bottom >= 0) {
                Box& b = out.back();
                b.x1 = x + 1;
                b.y0 = std::min(b.y0, top);
                b.y1 = std::max(b.y1, bottom + 1);
            } else {
                inside = false;
            }
        }
        return out;
    }
    // Frames until `ready` holds for the picture (bounded: images arrive from
    // the service at its own pace).
    template <class Ready>
    bool drawUntil(Ready ready) {
        for (int i = 0; i < 600; ++i) {
            frame(0.01);
            shoot();
            if (ready()) return true;
            SDL_Delay(3);
        }
        return false;
    }
    void startMining() {
        push("productInit", json::array({json{{"nid", 6101}, {"iName", "Ferro"}, {"num", 9}, {"delay", 60}}}));
        act("start");
        // The answer the service would give, before any frame can bring the
        // fixture's unsigned call back as a failure.
        result("onProductReady", true, 9);
        ASSERT_TRUE(panel()->mining);
        // The player puts the panel away, as the HUD's close-all does; the
        // run goes on.
        closeEveryWindow(*game, false);
        view();
        ASSERT_FALSE(panel()->open);
        ASSERT_TRUE(panel()->mining);
    }

    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(GatheringFxTest, NothingIsDrawnOrAskedForWhileNobodyMinesOrGathers) {
    for (int i = 0; i < 30; ++i) frame();
    shoot();
    EXPECT_TRUE(figures(kPickaxe).empty());
    EXPECT_TRUE(figures(kHerb).empty());
    EXPECT_FALSE(game->farmState->pickaxeFramesAsked);
    EXPECT_FALSE(game->farmState->gatherFramesAsked);
    EXPECT_FALSE(game->farmState->selfMining);
}

TEST_F(GatheringFxTest, ThePickaxeAndTheHerbAnimationStandOverThePlayerInTheirBoxes) {
    ASSERT_NO_FATAL_FAILURE(startMining());
    ASSERT_TRUE(drawUntil([&] { return figures(kPickaxe).size() == 1; }));
    EXPECT_TRUE(game->farmState->selfMining);
    const Box pick = figures(kPickaxe)[0];
    // The pickaxe's figure is its 53-unit box less a 4-unit border: 45 units.
    const double zoom = pick.width() / 45.0;
    ASSERT_GT(zoom, 0.3);
    EXPECT_NEAR(pick.y1 - pick.y0, 45.0 * zoom, 1.5);
    // The herb animation is drawn after the pickaxe, over it.
    push("onGathering", json{{"delay", 60000}, {"kind", "herb"}});
    ASSERT_TRUE(drawUntil([&] { return figures(kHerb).size() == 1; }));
    const Box herb = figures(kHerb)[0];
    EXPECT_NEAR(herb.width(), 62.0 * zoom, 2.0) << "the herb frame fills its 70-unit box";
    // Both boxes end 95 units above the player; the pickaxe's centre stands
    // 12 units right of the herb animation's, which is the player's.
    EXPECT_NEAR(pick.y1, herb.y1, 1.5);
    EXPECT_NEAR(pick.centreX() - herb.centreX(), 12.0 * zoom, 1.5);
    EXPECT_NEAR(herb.y1 - herb.y0, 96.0 * zoom, 2.0);
    // Stopping the run and the gathering takes both away.
    act("stop");
    push("quitGathering", json::array());
    ASSERT_TRUE(drawUntil([&] { return figures(kPickaxe).empty() && figures(kHerb).empty(); }));
    EXPECT_FALSE(game->farmState->selfMining);
}

TEST_F(GatheringFxTest, LeavingTheWorldEndsThePlayersMiningAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startMining());
    frame();
    ASSERT_TRUE(game->farmState->selfMining);
    ASSERT_TRUE(reopenMining);
    game->clearWorld();
    EXPECT_FALSE(game->farmState->selfMining);
    EXPECT_FALSE(reopenMining);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(GatheringFxTest, OtherPlayersMineAndFishUntilTheirReportsEndOrAgeOut) {
    push("onCreateChars", json::array({json::array({json{{"id", 77}, {"name", "Lia"}, {"x", 1200}, {"y", 750}},
                                                    json{{"id", 78}, {"name", "Rui"}, {"x", 850}, {"y", 750}}})}));
    push("onScenePickaxe", json::array({json{{"id", 77}, {"mining", 1}}}));
    push("onSceneFishing", json::array({json{{"id", 78}, {"fishing", true}}}));
    // A miner the scene does not show is kept but not drawn.
    push("onScenePickaxe", json::array({json{{"id", 79}, {"mining", 1}}}));
    ASSERT_TRUE(drawUntil([&] { return figures(kPickaxe).size() == 1 && figures(kFishing).size() == 1; }));
    const Box lia = figures(kPickaxe)[0];
    const Box rui = figures(kFishing)[0];
    // The fishing frame's figure is its 87-unit box less the border: 79 units.
    const double zoom = rui.width() / 79.0;
    EXPECT_NEAR(lia.width(), 45.0 * zoom, 2.0);
    // 350 units apart, the pickaxe 12 to the right of its miner. The zoom is
    // measured from a box whose drawn width rounds to whole pixels, and one
    // pixel of that width is 362 / 79 pixels here.
    EXPECT_NEAR(lia.centreX() - rui.centreX(), 362.0 * zoom, 2.0 + 362.0 / 79.0);
    EXPECT_EQ(game->farmState->miningSince.count(79), 1u);
    // "mining" 0 removes the miner at once.
    push("onScenePickaxe", json::array({json{{"id", 77}, {"mining", 0}}}));
    ASSERT_TRUE(drawUntil([&] { return figures(kPickaxe).empty(); }));
    EXPECT_EQ(figures(kFishing).size(), 1u);
    // A report ages out after 30 s of game clock.
    push("onSceneFishing", json::array({json{{"id", 78}, {"fishing", 1}}}));
    frame(29.0);
    EXPECT_EQ(game->farmState->fishingSince.count(78), 1u);
    push("onScenePickaxe", json::array({json{{"id", 77}, {"mining", 1}}}));
    frame(1.5);
    frame(0.0);
    shoot();
    EXPECT_EQ(game->farmState->fishingSince.count(78), 0u);
    EXPECT_TRUE(figures(kFishing).empty());
    EXPECT_EQ(game->farmState->miningSince.count(77), 1u) << "reported 29 s later than the fisher";
    EXPECT_EQ(game->farmState->miningSince.count(79), 0u);
}

}  // namespace
}  // namespace qz::test::gathering_fx
