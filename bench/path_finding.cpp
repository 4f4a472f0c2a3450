// Path finding on the walkability mask: the worst case of one findPath call
// on the largest map side the client takes (32768 units, a 128 MiB mask) and
// on a 4000 x 3000 map with a maze of walls. The counters report the bytes
// allocated per call once the search's work arrays exist: they do not grow
// with the map.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/CountingNew.h"
#include "world/scene/WalkMask.h"

namespace {

using qz::WalkMask;

struct Rect {
    int x0, y0, x1, y1;
};

// A fully walkable w x h mask with the given rectangles blocked.
WalkMask buildMask(int w, int h, const std::vector<Rect>& blocked) {
    const std::size_t bits = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> buffer((bits + 7) / 8, 0xff);
    for (const Rect& r : blocked)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
                buffer[i / 8] = static_cast<std::uint8_t>(buffer[i / 8] & ~(1u << (i % 8)));
            }
    WalkMask m;
    m.assign(std::move(buffer), w, h);
    return m;
}

// A box of 40-unit walls around (cx, cy): a goal inside cannot be reached.
void addClosedBox(std::vector<Rect>& r, int cx, int cy, int half) {
    r.push_back({cx - half, cy - half, cx + half, cy - half + 40});
    r.push_back({cx - half, cy + half - 40, cx + half, cy + half});
    r.push_back({cx - half, cy - half, cx - half + 40, cy + half});
    r.push_back({cx + half - 40, cy - half, cx + half, cy + half});
}

// 4000 x 3000 serpentine maze: a 40-unit wall every 200 units down the map,
// open alternately at the right and at the left end.
std::vector<Rect> mazeWalls() {
    std::vector<Rect> r;
    for (int i = 0, y = 180; y + 40 <= 3000; ++i, y += 200)
        r.push_back(i % 2 == 0 ? Rect{0, y, 3840, y + 40} : Rect{160, y, 4000, y + 40});
    return r;
}

void reportPathSearch(benchmark::State& state, const WalkMask& m, std::uint64_t bytes, std::uint64_t count, std::size_t points) {
    const double calls = static_cast<double>(state.iterations());
    state.counters["alloc_bytes_per_call"] = static_cast<double>(bytes) / calls;
    state.counters["allocs_per_call"] = static_cast<double>(count) / calls;
    state.counters["scratch_MiB"] = static_cast<double>(m.searchScratchBytes()) / (1024.0 * 1024.0);
    state.counters["path_points"] = static_cast<double>(points);
}

void runSearch(benchmark::State& state, const WalkMask& m, WalkMask::Point from, WalkMask::Point to) {
    std::size_t points = m.findPath(from, to).size();  // the work arrays are made once here
    const std::uint64_t bytes0 = qz::bench::heapBytes(), count0 = qz::bench::heapAllocations();
    for (auto _ : state) {
        auto path = m.findPath(from, to);
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    reportPathSearch(state, m, qz::bench::heapBytes() - bytes0, qz::bench::heapAllocations() - count0, points);
}

const WalkMask& largestEnclosed() {
    static const WalkMask m = [] {
        std::vector<Rect> r;
        addClosedBox(r, 20000, 20000, 600);
        return buildMask(32768, 32768, r);
    }();
    return m;
}

const WalkMask& largestWall() {
    // A 2000-unit wall across the straight way, open at both ends.
    static const WalkMask m = buildMask(32768, 32768, {{15000, 14000, 15040, 16000}});
    return m;
}

const WalkMask& maze() {
    static const WalkMask m = buildMask(4000, 3000, mazeWalls());
    return m;
}

// The search spends its whole budget of 8000 expansions on a goal it cannot
// reach, then walks the straight approach.
void BM_LargestMask_UnreachableGoal(benchmark::State& state) {
    runSearch(state, largestEnclosed(), {19000, 19000}, {20000, 20000});
}
// A way around a long wall, found within the budget, then smoothed.
void BM_LargestMask_AroundAWall(benchmark::State& state) {
    runSearch(state, largestWall(), {14700, 15000}, {15400, 15100});
}
// Maze: the goal three corridors down, beyond the budget.
void BM_Maze4000x3000_BeyondBudget(benchmark::State& state) { runSearch(state, maze(), {100, 100}, {3900, 2900}); }
// Maze: the goal one turn away, through the gap at the right end.
void BM_Maze4000x3000_OneTurn(benchmark::State& state) { runSearch(state, maze(), {100, 100}, {100, 300}); }
// Maze: two turns, the longest way the budget still finds.
void BM_Maze4000x3000_TwoTurns(benchmark::State& state) { runSearch(state, maze(), {100, 100}, {3900, 500}); }

BENCHMARK(BM_LargestMask_UnreachableGoal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestMask_AroundAWall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Maze4000x3000_BeyondBudget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Maze4000x3000_OneTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Maze4000x3000_TwoTurns)->Unit(benchmark::kMicrosecond);

}  // namespace
