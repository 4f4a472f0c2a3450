// Ground and water cell grids derived from small generated map pictures:
// classes per colour, water needing neighbours, water winning over ground,
// and the resting bird flocks of plain maps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "tests/world/env/EnvTestFixture.h"
#include "world/World.h"
#include "world/env/Environment.h"

namespace qz::test {
namespace {

class GroundCellsTest : public EnvTest {};

TEST_F(GroundCellsTest, UniformPicturesGiveOneClassEverywhere) {
    struct Case {
        const char* what;
        std::uint32_t rgb;
        int cls;
    };
    const Case cases[] = {
        {"green grass", rgbCell(40, 160, 40), kGroundGrass},
        {"too bright a green", rgbCell(40, 200, 40), kGroundNone},
        {"near white", rgbCell(220, 225, 235), kGroundSnow},
        {"sand", rgbCell(210, 180, 120), kGroundSand},
        {"grey rock", rgbCell(110, 110, 110), kGroundNone},
    };
    for (const Case& c : cases) {
        enterMap(2000, 96, 72);  // 4 x 3 cells, an unlisted map: no flocks
        givePicture([&](int, int) { return c.rgb; });
        const auto& cells = game->world->env.groundCells;
        ASSERT_EQ(cells.size(), 12u) << c.what;
        for (std::uint8_t v : cells) EXPECT_EQ(v, c.cls) << c.what;
        EXPECT_TRUE(game->world->env.flocks.empty()) << c.what;
    }
}

TEST_F(GroundCellsTest, WaterNeedsTwoWateryNeighbours) {
    const std::uint32_t water = rgbCell(30, 90, 200), grass = rgbCell(40, 160, 40);
    struct Case {
        const char* what;
        std::set<std::pair<int, int>> wet;  // watery cells of the picture
        std::set<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"a lone cell", {{2, 2}}, {}},
        {"a thin line", {{1, 2}, {2, 2}, {3, 2}}, {{2, 2}}},
        {"a 2 x 2 block", {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        enterMap(2000, 120, 120);  // 5 x 5 cells
        givePicture([&](int col, int row) { return c.wet.count({col, row}) ? water : grass; });
        const EnvironmentState& env = game->world->env;
        ASSERT_EQ(env.waterCols, 5) << c.what;
        ASSERT_EQ(env.waterRows, 5) << c.what;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                const bool isWater = env.waterCells[static_cast<std::size_t>(row * 5 + col)] == 1;
                EXPECT_EQ(isWater, c.expected.count({col, row}) == 1) << c.what << " cell " << col << "," << row;
                // Water always wins over the ground class.
                if (isWater) {
                    EXPECT_EQ(env.groundCells[static_cast<std::size_t>(row * 5 + col)], kGroundNone) << c.what;
                }
            }
    }
}

// A picture of another size than the map is read at the same points of
// every cell, scaled: the ground at sixteen points evenly spread over the
// cell (an eighth of its side in from each edge, a quarter apart), the water
// at its middle and the middles of its quarters. A picture that holds a
// colour at exactly those points reads as that colour; one that holds it
// everywhere else reads as the other.
TEST_F(GroundCellsTest, CellsAreReadAtTheirOwnPointsOfAScaledPicture) {
    // Cells of 24 world units are 12 pixels across and 8 down here.
    constexpr int kW = 48, kH = 24;
    const std::set<int> groundX = {1, 4, 7, 10}, groundY = {1, 3, 5, 7};
    const std::set<std::pair<int, int>> waterXY = {{6, 4}, {2, 1}, {9, 1}, {2, 6}, {9, 6}};
    auto groundPoint = [&](int x, int y) { return groundX.count(x % 12) && groundY.count(y % 8); };
    auto waterPoint = [&](int x, int y) { return waterXY.count({x % 12, y % 8}) != 0; };
    const std::uint32_t grass = rgbCell(40, 160, 40), water = rgbCell(30, 90, 200), rock = rgbCell(110, 110, 110);
    struct Case {
        const char* what;
        std::function<std::uint32_t(int, int)> pixel;
        int ground;
        bool wet;
    };
    const Case cases[] = {
        {"grass at the ground points", [&](int x, int y) { return groundPoint(x, y) ? grass : rock; }, kGroundGrass, false},
        {"grass but at the ground points", [&](int x, int y) { return groundPoint(x, y) ? rock : grass; }, kGroundNone, false},
        {"water at the water points", [&](int x, int y) { return waterPoint(x, y) ? water : rock; }, kGroundNone, true},
        {"water but at the water points", [&](int x, int y) { return waterPoint(x, y) ? rock : water; }, kGroundNone, false},
    };
    for (const Case& c : cases) {
        enterMap(2000, 96, 72);  // 4 x 3 cells
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4u);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t rgb = c.pixel(x, y);
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4u];
                p[0] = rgb & 0xff, p[1] = (rgb >> 8) & 0xff, p[2] = (rgb >> 16) & 0xff, p[3] = 255;
            }
        buildWaterCells(*game, rgba.data(), kW, kH);
        buildGroundCells(*game, rgba.data(), kW, kH);
        const EnvironmentState& env = game->world->env;
        ASSERT_EQ(env.groundCells.size(), 12u) << c.what;
        ASSERT_EQ(env.waterCells.size(), 12u) << c.what;
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(env.groundCells[i], c.ground) << c.what << " cell " << i;
            EXPECT_EQ(env.waterCells[i] == 1, c.wet) << c.what << " cell " << i;
        }
    }
}

TEST_F(GroundCellsTest, NoPictureOrNoMapSizeLeavesEmptyGrids) {
    enterMap(2000, 96, 72);
    givePicture([](int, int) { return rgbCell(40, 160, 40); });
    ASSERT_FALSE(game->world->env.groundCells.empty());
    buildWaterCells(*game, nullptr, 4, 4);
    buildGroundCells(*game, nullptr, 4, 4);
    const EnvironmentState& env = game->world->env;
    EXPECT_TRUE(env.groundCells.empty());
    EXPECT_TRUE(env.waterCells.empty());
    EXPECT_EQ(env.waterCols, 0);
    EXPECT_EQ(env.waterRows, 0);
    EXPECT_EQ(groundClassAt(*game, 10, 10), kGroundNone);
}

TEST_F(GroundCellsTest, FlocksOnLargeGrassAreSpacedAndRepeatable) {
    auto flocksOf = [&](int mapId) {
        enterMap(mapId, 1920, 1440);  // 80 x 60 cells of grass
        givePicture([](int, int) { return rgbCell(40, 160, 40); });
        return game->world->env.flocks;
    };
    const std::vector<BirdFlock> first = flocksOf(5);  // a plain map (ambient kind 0)
    ASSERT_GE(first.size(), 2u);
    ASSERT_LE(first.size(), 7u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_GE(first[i].birdCount, 3);
        EXPECT_LE(first[i].birdCount, 5);
        EXPECT_EQ(first[i].state, 0);
        for (std::size_t j = i + 1; j < first.size(); ++j)
            EXPECT_GE(std::hypot(first[i].x - first[j].x, first[i].y - first[j].y), 320.0f);
    }
    const std::vector<BirdFlock> again = flocksOf(5);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].x, first[i].x);
        EXPECT_EQ(again[i].y, first[i].y);
        EXPECT_EQ(again[i].birdCount, first[i].birdCount);
        EXPECT_EQ(again[i].birds[0].offX, first[i].birds[0].offX);
    }
    // Another map id places them elsewhere; a map of another kind gets none.
    const std::vector<BirdFlock> other = flocksOf(6);
    ASSERT_FALSE(other.empty());
    EXPECT_FALSE(other[0].x == first[0].x && other[0].y == first[0].y);
    EXPECT_TRUE(flocksOf(13).empty());
}

TEST_F(GroundCellsTest, SmallGrassAreaGetsNoFlock) {
    enterMap(5, 480, 480);  // 20 x 20 cells, grass only in a 4 x 3 patch
    givePicture([](int c, int r) { return c >= 4 && c < 8 && r >= 4 && r < 7 ? rgbCell(40, 160, 40) : rgbCell(110, 110, 110); });
    EXPECT_TRUE(game->world->env.flocks.empty());
    EXPECT_EQ(groundClassAt(*game, 5 * 24 + 3, 5 * 24 + 3), kGroundGrass);
    EXPECT_EQ(groundClassAt(*game, 3, 3), kGroundNone);
}

}  // namespace
}  // namespace qz::test
