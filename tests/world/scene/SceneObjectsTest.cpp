// Placed objects of the map drawn through the real renderer: opacity from
// the scene description, the star object always opaque, the night tint on
// red, green and blue, the warm glow at the foot of a festive object and the
// Christmas tree's lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/Game.h"
#include "tests/world/scene/NpcSceneFixture.h"
#include "world/WorldState.h"
#include "world/scene/SceneDrawing.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// routes_npcs.py: /scene-object/2020010000007.png is 64 x 48 of rgb(30, 110, 40).
constexpr int kTreeR = 30, kTreeG = 110, kTreeB = 40;

class SceneObjectsTest : public NpcSceneTest {
protected:
    std::vector<Art> art() const override {
        return {{"img/xmas/papai-noel.png", 200, 100, 50, 255, 100, 120},
                {"img/xmas/warm-glow.png", 255, 255, 255, 255, 32, 32},
                {"img/xmas/dc-tree.png", 0, 120, 0, 255, 424, 632},
                {"img/xmas/oc-tree-lights-a.png", 100, 0, 0, 255, 424, 632},
                {"img/xmas/oc-tree-lights-b.png", 0, 0, 100, 255, 424, 632}};
    }

    const SceneObject& object(const std::string& url) {
        for (const SceneObject& o : game->world->sceneObjects)
            if (o.url == url) return o;
        ADD_FAILURE() << "no object " << url;
        static const SceneObject none;
        return none;
    }
};

TEST_F(SceneObjectsTest, OpacityComesFromTheSceneAndTheStarIsOpaque) {
    const char* url = "/scene-object/2020010000007.png";
    enterMap(scene(2001, json::array({json{{"url", url}, {"x", 100}, {"y", 100}},
                                      json{{"url", url}, {"x", 300}, {"y", 100}, {"alpha", 0.5}},
                                      json{{"url", url}, {"x", 500}, {"y", 100}, {"alpha", 0.3},
                                           {"fx", {{"type", "natal-star"}, {"nucleus", ""}}}}})));
    ASSERT_EQ(game->world->sceneObjects.size(), 3u);
    const SceneObject& star = game->world->sceneObjects[2];
    EXPECT_TRUE(star.starFx);
    EXPECT_EQ(star.nucleus, "AGI");
    for (const SceneObject& o : game->world->sceneObjects) {
        EXPECT_FALSE(o.ground);
        EXPECT_FALSE(o.depthSorted);
    }
    ASSERT_TRUE(load({url}));
    drawWorldFrame(0, 0, 0.5f, [&] {
        for (const SceneObject& o : game->world->sceneObjects) drawSceneObjectLit(*game, o, 1.0f, 1.0f);
    });
    // 0.8 by default.
    EXPECT_PIXEL_NEAR(at(130, 120), kTreeR * 204 / 255, kTreeG * 204 / 255, kTreeB * 204 / 255, 2);
    EXPECT_PIXEL_NEAR(at(330, 120), kTreeR * 128 / 255, kTreeG * 128 / 255, kTreeB * 128 / 255, 2);
    // The star object ignores its alpha.
    EXPECT_PIXEL_NEAR(at(530, 120), kTreeR, kTreeG, kTreeB, 2);
    float depth = 0;
    EXPECT_TRUE(sceneObjectDepth(star, depth));
    EXPECT_FALSE(sceneObjectDepth(game->world->sceneObjects[0], depth));
}

TEST_F(SceneObjectsTest, GroundAndPlainPassesTakeTheirOwnObjects) {
    enterMap(scene(2001, json::array({json{{"url", "/scene-object/2020040000005.png"}, {"x", 100}, {"y", 100},
                                           {"resCode", "2020040000005"}, {"alpha", 1}},
                                      json{{"url", "/scene-object/2020010000007.png"}, {"x", 300}, {"y", 100},
                                           {"alpha", 1}, {"dir", 1}}})));
    ASSERT_TRUE(load({"/scene-object/2020040000005.png", "/scene-object/2020010000007.png"}));
    drawWorldFrame(0, 0, 0.5f, [&] { drawGroundSceneObjects(*game); });
    EXPECT_PIXEL_NEAR(at(130, 120), 90, 40, 160, 2);
    EXPECT_PIXEL_NEAR(at(330, 120), 0, 0, 0, 1);
    drawWorldFrame(0, 0, 0.5f, [&] { drawPlainSceneObjects(*game); });
    EXPECT_PIXEL_NEAR(at(130, 120), 0, 0, 0, 1);
    EXPECT_PIXEL_NEAR(at(330, 120), kTreeR, kTreeG, kTreeB, 2);
}

// Each game asks its own interface folder for the city's festive art: the
// figure goes once its picture is gone, though an earlier game saw it.
TEST_F(SceneObjectsTest, TheFestiveFigureFollowsTheArtOfEachGamesInterface) {
    enterMap(scene(9));
    const auto santas = [&] {
        return std::count_if(game->world->sceneObjects.begin(), game->world->sceneObjects.end(),
                             [](const SceneObject& o) { return o.url == "ui:img/xmas/papai-noel.png"; });
    };
    EXPECT_EQ(santas(), 1);
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(game->ui->uiDir) / "img/xmas/papai-noel.png"));
    enterMap(scene(9));
    EXPECT_EQ(santas(), 0);
}

TEST_F(SceneObjectsTest, NightDimsRedGreenAndBlueApart) {
    const char* url = "/scene-object/2020010000007.png";
    enterMap(scene(2001, json::array({json{{"url", url}, {"x", 100}, {"y", 100}, {"alpha", 1}}})));
    ASSERT_TRUE(load({url}));
    const SceneObject& o = game->world->sceneObjects[0];
    EXPECT_FLOAT_EQ(o.selfLight, 0.0f);
    drawWorldFrame(0, 0, 0.5f, [&] { drawSceneObjectLit(*game, o, 0.3f, 0.5f); });
    // Red and green by int(0.3 x 255 + 0.5) = 77, blue by 128.
    EXPECT_PIXEL_NEAR(at(130, 120), kTreeR * 77 / 255, kTreeG * 77 / 255, kTreeB * 128 / 255, 2);
}

TEST_F(SceneObjectsTest, FestiveFigureKeepsItsLightAndGlowsAtItsFootAtNight) {
    enterMap(scene(9));
    const SceneObject& santa = object("ui:img/xmas/papai-noel.png");
    ASSERT_TRUE(santa.warmGlow);
    ASSERT_FLOAT_EQ(santa.selfLight, 0.8f);
    ASSERT_TRUE(load({santa.url, "ui:img/xmas/warm-glow.png"}));
    drawWorldFrame(2300, 1100, 0.5f, [&] { drawSceneObjectLit(*game, santa, 1.0f, 1.0f); });
    EXPECT_PIXEL_NEAR(at(2440, 1180), 200, 100, 50, 2);
    EXPECT_PIXEL_NEAR(at(2670, 1450), 0, 0, 0, 1);  // no glow by day

    drawWorldFrame(2300, 1100, 0.5f, [&] { drawSceneObjectLit(*game, santa, 0.2f, 0.4f); });
    // selfLight 0.8: red and green x 0.84 (214), blue x 0.88 (224).
    EXPECT_PIXEL_NEAR(at(2440, 1180), 200 * 214 / 255, 100 * 214 / 255, 50 * 224 / 255, 2);
    // Beside the tall glow, inside the wide one: grey 200 added at alpha 200.
    const int g = 200 * 200 / 255;
    EXPECT_PIXEL_NEAR(at(2670, 1450), g, g, g, 3);
    // Inside both glows.
    const int tall = 70 * 70 / 255;
    EXPECT_PIXEL_NEAR(at(2600, 1450), g + tall, g + tall, g + tall, 4);
}

TEST_F(SceneObjectsTest, TreeLightsBlinkInTurnOverTheTree) {
    enterMap(scene(300));
    const SceneObject& tree = object("ui:img/xmas/dc-tree.png");
    ASSERT_EQ(tree.lights, 1);
    ASSERT_TRUE(load({tree.url, "ui:img/xmas/oc-tree-lights-a.png", "ui:img/xmas/oc-tree-lights-b.png"}));
    drawWorldFrame(tree.x, tree.y, 0.5f, [&] { drawSceneObjectLit(*game, tree, 1.0f, 1.0f); });
    const double c = game->gameTime;
    auto fade = [](double f) { return static_cast<int>(std::clamp(f, 0.0, 1.0) * 255.0 + 0.5); };
    const int a = fade(std::sin(c * 2.3) * 0.45 + 0.55), b = fade(std::sin(c * 2.3 + 3.14159) * 0.45 + 0.55);
    // Over the opaque tree (alpha 1 from the loader): each layer adds its colour x v x v / 255.
    EXPECT_PIXEL_NEAR(at(tree.x + 200, tree.y + 300), 100 * a * a / 255 / 255, 120, 100 * b * b / 255 / 255, 3);
}

}  // namespace
}  // namespace qz::test
