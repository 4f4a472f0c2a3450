// The walkability mask: bit layout, point and segment tests, footprints, the
// 20-unit grid search with its fallbacks, smoothing and the facing rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/world/movement/MaskBits.h"
#include "world/scene/WalkMask.h"

namespace qz::test {
namespace walkmask {

using Point = WalkMask::Point;
using Path = std::vector<Point>;

using Rect = MaskRect;
WalkMask makeMask(int w, int h, const std::vector<Rect>& blocked) {
    WalkMask m;
    m.assign(maskBits(w, h, blocked), w, h);
    return m;
}

std::string show(const Path& p) {
    std::string s;
    for (const Point& q : p) s += "(" + std::to_string(q.first) + "," + std::to_string(q.second) + ")";
    return s;
}

// Every segment of the path is walkable on the mask.
bool pathClear(const WalkMask& m, const Path& p) {
    for (std::size_t i = 1; i < p.size(); ++i)
        if (!m.lineWalkable(p[i - 1], p[i])) return false;
    return true;
}

TEST(WalkMaskBits, BitOfPointXYIsBitIMod8OfByteIOver8) {
    // 13 x 3: rows do not start on byte boundaries.
    struct Case {
        int x, y;
    };
    for (const Case c : {Case{0, 0}, Case{7, 0}, Case{8, 0}, Case{12, 0}, Case{0, 1}, Case{3, 1}, Case{12, 2}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        std::vector<std::uint8_t> bits(5, 0);  // ceil(39 / 8) = 5
        const int i = c.y * 13 + c.x;
        bits[static_cast<std::size_t>(i / 8)] = static_cast<std::uint8_t>(1u << (i % 8));
        WalkMask m;
        m.assign(std::move(bits), 13, 3);
        ASSERT_FALSE(m.empty());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 13; ++x)
                EXPECT_EQ(m.isWalkable(static_cast<float>(x) + 0.9f, static_cast<float>(y) + 0.5f), x == c.x && y == c.y)
                    << x << "," << y;
    }
}

TEST(WalkMaskBits, AssignChecksTheBufferLengthAndAlwaysTakesTheBuffer) {
    struct Case {
        std::size_t bytes;
        int w, h;
        bool installed;
    };
    for (const Case c : {Case{5, 13, 3, true}, Case{4, 13, 3, false}, Case{9, 13, 3, true}, Case{8, 8, 8, true},
                         Case{7, 8, 8, false}, Case{8, 0, 8, false}, Case{8, 8, -1, false}, Case{0, 0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes " + std::to_string(c.w) + "x" + std::to_string(c.h));
        WalkMask m;
        m.assign(std::vector<std::uint8_t>(3, 0), 4, 4);  // an older mask is replaced or emptied
        std::vector<std::uint8_t> buffer(c.bytes, 0xff);
        m.assign(std::move(buffer), c.w, c.h);
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(!m.empty(), c.installed);
        EXPECT_EQ(m.width, c.installed ? c.w : 0);
        EXPECT_EQ(m.height, c.installed ? c.h : 0);
    }
}

TEST(WalkMaskBits, PointsOutsideAreBlockedExceptOnAnEmptyMask) {
    const WalkMask m = makeMask(40, 30, {});
    const WalkMask none;
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case c : {Case{0, 0, true}, Case{39.9f, 29.9f, true}, Case{-0.5f, 3, true},  // trunc(-0.5) = 0
                         Case{-1.0f, 3, false}, Case{40, 3, false}, Case{3, 30, false}, Case{1e30f, 3, false},
                         Case{NAN, 3, false}, Case{-1e30f, -1e30f, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(m.isWalkable(c.x, c.y), c.inside);
        EXPECT_TRUE(none.isWalkable(c.x, c.y));
    }
}

TEST(WalkMaskSegments, SamplesAtMostTenUnitsApartAndNeverTheStart) {
    // A one-unit blocked column at x = 25.
    const WalkMask m = makeMask(100, 20, {{25, 0, 26, 20}});
    struct Case {
        Point from, to;
        bool walkable;
    };
    const Case cases[] = {
        {{25.5f, 5}, {25.5f, 5}, false},  // from = to samples only `to`
        {{25.5f, 5}, {40, 5}, true},      // the blocked start itself is not sampled
        {{10, 5}, {30, 5}, true},         // 2 samples: 20 and 30, both miss the column
        {{5, 5}, {45, 5}, false},         // 4 samples: 15, 25 (blocked), 35, 45
        {{60, 5}, {99, 5}, true},
        {{60, 5}, {100, 5}, false},  // the end point lies outside
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(m.lineWalkable(c.from, c.to), c.walkable);
        EXPECT_TRUE(WalkMask().lineWalkable(c.from, c.to));
    }
    // 25.5 long: three samples at 18.5, 27 and 35.5; the column at 25 is jumped.
    EXPECT_TRUE(m.lineWalkable({10, 5}, {35.5f, 5}));
}

TEST(WalkMaskFootprints, EllipseClearsOnlyItsPartInsideTheMask) {
    struct Case {
        float cx, cy, rx, ry;
        std::vector<std::pair<int, int>> blocked, open;
    };
    const Case cases[] = {
        {50, 50, 10, 5, {{50, 50}, {41, 50}, {59, 50}, {50, 46}, {50, 55}}, {{50, 56}, {38, 50}, {61, 50}, {59, 54}}},
        // Centre outside the mask: only the overlapping part is cleared.
        {-5, 20, 10, 10, {{0, 20}, {4, 20}}, {{6, 20}, {0, 31}}},
        {105, 95, 10, 10, {{99, 99}, {96, 95}}, {{94, 95}}},
        // No radius: nothing happens.
        {50, 50, 0, 5, {}, {{50, 50}}},
        {50, 50, 5, -1, {}, {{50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "," + std::to_string(c.cy));
        WalkMask m = makeMask(100, 100, {});
        m.blockEllipse(c.cx, c.cy, c.rx, c.ry);
        for (const auto& [x, y] : c.blocked) EXPECT_FALSE(m.isWalkable(static_cast<float>(x), static_cast<float>(y))) << x << "," << y;
        for (const auto& [x, y] : c.open) EXPECT_TRUE(m.isWalkable(static_cast<float>(x), static_cast<float>(y))) << x << "," << y;
    }
    WalkMask none;
    none.blockEllipse(5, 5, 3, 3);
    EXPECT_TRUE(none.empty());
}

TEST(WalkMaskSearch, StraightCasesAndFallbacks) {
    // 200 x 200 with a wall x 90..109 from the top down to y 170, and a
    // closed box around (30, 180).
    const WalkMask m = makeMask(200, 200, {{90, 0, 110, 170}, {0, 160, 60, 200}});
    struct Case {
        const char* name;
        Point start, goal;
        Path expected;  // empty: checked below by name
    };
    const Case cases[] = {
        {"free segment", {20, 20}, {60, 120}, {{20, 20}, {60, 120}}},
        // A goal on a blocked bit: the last free sample toward it.
        {"blocked goal", {50, 50}, {100, 50}, {{50, 50}, {80, 50}}},  // samples 60, 70, 80, 90 (blocked)
        {"at the obstacle", {89.5f, 30}, {100, 30}, {{89.5f, 30}, {89.5f, 30}}},
        // Goals outside the mask are blocked bits too.
        {"goal outside", {150, 50}, {250, 50}, {{150, 50}, {200, 50}}},
        {"goal negative", {50, 50}, {-30, 50}, {{50, 50}, {0, 50}}},  // -10 lies outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path p = m.findPath(c.start, c.goal);
        if (std::string(c.name) == "goal outside") {
            ASSERT_EQ(p.size(), 2u) << show(p);
            EXPECT_EQ(p[0], c.start);
            EXPECT_LT(p[1].first, 200.0f);  // the last sample inside the mask
            EXPECT_GE(p[1].first, 190.0f);
            continue;
        }
        ASSERT_EQ(p.size(), c.expected.size()) << show(p);
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i].first, c.expected[i].first, 0.6f) << show(p);
            EXPECT_NEAR(p[i].second, c.expected[i].second, 0.6f) << show(p);
        }
    }
    // A goal in the start's own cell (column 5 holds 100..119) across a
    // one-unit blocked column: the single point [start].
    const WalkMask thin = makeMask(200, 200, {{110, 0, 111, 170}});
    EXPECT_EQ(thin.findPath({102, 45}, {118, 45}), (Path{{102, 45}}));
    // An empty mask: always the straight segment.
    EXPECT_EQ(WalkMask().findPath({-50, -50}, {5000, 7000}), (Path{{-50, -50}, {5000, 7000}}));
}

TEST(WalkMaskSearch, WaysAroundWallsBeginWithStartEndWithGoalAndStayWalkable) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<Rect> blocked;
        Point start, goal;
        std::size_t minPoints;
    };
    const Case cases[] = {
        {"wall open at the bottom", 200, 200, {{90, 0, 110, 170}}, {30, 30}, {170, 30}, 3},
        {"wall open at the top", 200, 200, {{90, 30, 110, 200}}, {30, 150}, {170, 150}, 3},
        {"two staggered walls", 300, 200, {{90, 0, 110, 160}, {190, 40, 210, 200}}, {30, 30}, {270, 170}, 4},
        {"start blocked", 200, 200, {{90, 0, 110, 170}, {20, 20, 40, 40}}, {30, 30}, {170, 30}, 3},
        {"map edges", 200, 100, {{40, 20, 200, 40}}, {5, 95}, {195, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WalkMask m = makeMask(c.w, c.h, c.blocked);
        const Path p = m.findPath(c.start, c.goal);
        ASSERT_GE(p.size(), c.minPoints) << show(p);
        EXPECT_EQ(p.front(), c.start);
        EXPECT_EQ(p.back(), c.goal);
        // From the first way point on the path is walkable (the start may not be).
        for (std::size_t i = 2; i < p.size(); ++i) EXPECT_TRUE(m.lineWalkable(p[i - 1], p[i])) << show(p);
        if (std::string(c.name) != "start blocked") {
            EXPECT_TRUE(pathClear(m, p)) << show(p);
        }
        // Smoothing leaves no point that the one before it could skip.
        for (std::size_t i = 0; i + 2 < p.size(); ++i) EXPECT_FALSE(m.lineWalkable(p[i], p[i + 2])) << show(p);
    }
}

TEST(WalkMaskSearch, NoWayOrClosedGoalCellGivesTheStraightApproach) {
    struct Case {
        const char* name;
        std::vector<Rect> blocked;
        Point start, goal;
    };
    const Case cases[] = {
        // A full wall: the goal side cannot be reached.
        {"no way", {{90, 0, 110, 200}}, {30, 100}, {170, 100}},
        // The goal's point is walkable, its cell centre (150, 110) is not.
        {"goal cell closed", {{90, 0, 110, 170}, {145, 105, 155, 115}}, {30, 100}, {142, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WalkMask m = makeMask(200, 200, c.blocked);
        ASSERT_TRUE(m.isWalkable(c.goal.first, c.goal.second));
        const Path p = m.findPath(c.start, c.goal);
        ASSERT_EQ(p.size(), 2u) << show(p);
        EXPECT_EQ(p[0], c.start);
        EXPECT_NEAR(p[1].first, 89.5f, 10.0f) << show(p);  // stopped before the wall
        EXPECT_NEAR(p[1].second,
                    c.start.second + (c.goal.second - c.start.second) * (p[1].first - c.start.first) / (c.goal.first - c.start.first),
                    0.01f);
    }
}

TEST(WalkMaskSearch, DiagonalsNeverCutCorners) {
    // Cells (5, 4) and (4, 5) blocked: (4, 4) and (5, 5) touch only at a
    // corner between them. Squeezing through would give [start, goal] across
    // a blocked cell; the search goes around by straight steps instead.
    const WalkMask m = makeMask(300, 300, {{100, 80, 120, 100}, {80, 100, 100, 120}});
    const Point start{82, 90}, goal{118, 104};
    ASSERT_FALSE(m.lineWalkable(start, goal));
    const Path p = m.findPath(start, goal);
    ASSERT_GE(p.size(), 3u) << show(p);
    EXPECT_EQ(p.back(), goal);
    EXPECT_TRUE(pathClear(m, p)) << show(p);
}

TEST(WalkMaskSearch, SameInputsGiveTheSamePathAndTiesPreferUpperRows) {
    // An obstacle symmetric about row 5 (centre y 110): the ways above and
    // below cost the same; the upper cells have lower indices and win.
    const WalkMask m = makeMask(200, 220, {{90, 60, 110, 161}});
    const Path a = m.findPath({30, 110}, {170, 110});
    EXPECT_EQ(a, m.findPath({30, 110}, {170, 110}));
    ASSERT_GE(a.size(), 3u) << show(a);
    for (std::size_t i = 1; i + 1 < a.size(); ++i) EXPECT_LT(a[i].second, 110.0f) << show(a);
}

TEST(WalkMaskSearch, GivesUpAfterTheExpansionBudget) {
    // A goal walled in on a large map: the search spends its 8000
    // expansions and ends in the straight approach.
    const WalkMask m = makeMask(4000, 3000, {{3400, 2400, 3800, 2420}, {3400, 2780, 3800, 2800},
                                             {3400, 2400, 3420, 2800}, {3780, 2400, 3800, 2800}});
    const Path p = m.findPath({100, 100}, {3600, 2600});
    ASSERT_EQ(p.size(), 2u) << show(p);
    EXPECT_EQ(p[0], (Point{100, 100}));
    EXPECT_LT(p[1].first, 3400.0f);
}

TEST(WalkMaskSearch, AGoalReachableOnlyBeyondTheBudgetGetsTheStraightApproach) {
    // A wall across the map but for a gap at its foot: the way round exists
    // on both maps. On the small one the search finds it within its 8000
    // expansions; on the large one it would take more (the whole half of
    // 15000 cells before the wall lies closer to the goal than the gap), so
    // the search gives up and the straight approach stops at the wall.
    struct Case {
        const char* name;
        int w, h;
        Rect wall;
        Point start, goal;
        bool found;
    };
    for (const Case& c : {Case{"within the budget", 1000, 600, {490, 0, 510, 500}, {100, 300}, {900, 300}, true},
                          Case{"beyond the budget", 4000, 3000, {1990, 0, 2010, 2900}, {100, 1500}, {3900, 1500}, false}}) {
        SCOPED_TRACE(c.name);
        const WalkMask m = makeMask(c.w, c.h, {c.wall});
        const Path p = m.findPath(c.start, c.goal);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.front(), c.start);
        if (c.found) {
            EXPECT_EQ(p.back(), c.goal) << show(p);
            EXPECT_GE(p.size(), 3u) << show(p);
            EXPECT_TRUE(pathClear(m, p)) << show(p);
        } else {
            ASSERT_EQ(p.size(), 2u) << show(p);
            EXPECT_LT(p[1].first, static_cast<float>(c.wall.x0)) << show(p);
            EXPECT_EQ(p[1].second, c.start.second) << show(p);
        }
    }
}

TEST(WalkMaskSearch, RepeatedSearchesReuseTheirWorkArrays) {
    const WalkMask m = makeMask(4000, 3000, {{1990, 0, 2010, 2900}});
    m.findPath({100, 1500}, {3900, 1500});
    const std::size_t bytes = m.searchScratchBytes();
    EXPECT_GT(bytes, 0u);
    for (int i = 0; i < 20; ++i) m.findPath({100, 1500}, {3900, 1500});
    EXPECT_EQ(m.searchScratchBytes(), bytes);
}

TEST(FacingRule, EightWaysWithDeadZoneAndSinglePrecisionRatio) {
    struct Case {
        float dx, dy;
        int current, expected;
    };
    for (const Case c : {Case{9, 0, 5, 5}, Case{24, 10, 0, 1}, Case{25, 10, 0, 2}, Case{0, -30, 0, 4},
                         Case{-20, -20, 0, 5}, Case{0, 30, 3, 0}, Case{-30, 0, 0, 6}, Case{30, -30, 0, 3},
                         Case{-30, 30, 0, 7}, Case{30, 30, 0, 1}, Case{0, 0, 6, 6}, Case{6, 8, 2, 1},  // length exactly 10
                         Case{NAN, 20, 4, 4}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        EXPECT_EQ(facingFromDelta(c.dx, c.dy, c.current), c.expected);
    }
}

}  // namespace walkmask
}  // namespace qz::test
