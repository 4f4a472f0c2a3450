#include "world/scene/WalkMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "util/Numeric.h"

namespace qz {

namespace {

// trunc(v) as a 64-bit integer; false when v is not a finite number. Values
// far outside any mask are held to a range where the arithmetic below cannot
// overflow; they stay outside the mask.
bool truncated(float v, std::int64_t& out) {
    if (!std::isfinite(v)) return false;
    constexpr double kFar = 4.0e15;
    out = static_cast<std::int64_t>(std::clamp(static_cast<double>(v), -kFar, kFar));
    return true;
}

// Number of samples of a segment of length `len`: one every 10 units or
// closer, at least one.
std::int64_t sampleCount(float len) {
    return std::max<std::int64_t>(clampToInt<std::int64_t>(std::ceil(static_cast<double>(len) / 10.0), 1), 1);
}

WalkMask::Point samplePoint(WalkMask::Point from, float dx, float dy, std::int64_t i, std::int64_t count) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    return {from.first + dx * t, from.second + dy * t};
}

// Octile distance in cells for straight steps of 10 and diagonal steps of 14,
// added to a cost; held to the int32 range on grids so wide that it would
// not fit.
std::int32_t withHeuristic(std::int32_t cost, std::int32_t c, std::int32_t r, std::int32_t gc, std::int32_t gr) {
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(c) - gc), dy = std::abs(static_cast<std::int64_t>(r) - gr);
    const std::int64_t f = cost + 10 * (dx + dy) - 6 * std::min(dx, dy);
    return static_cast<std::int32_t>(std::min<std::int64_t>(f, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void WalkMask::assign(std::vector<std::uint8_t>&& buffer, std::int32_t w, std::int32_t h) {
    std::vector<std::uint8_t> taken = std::move(buffer);
    buffer.clear();
    // A new map: the work arrays of the old one's searches are not kept.
    scratch_ = Scratch{};
    if (w <= 0 || h <= 0 ||
        taken.size() < (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) + 7u) / 8u) {
        bits.clear();
        bits.shrink_to_fit();
        width = height = 0;
        return;
    }
    bits = std::move(taken);
    width = w;
    height = h;
}

void WalkMask::clear() { assign({}, 0, 0); }

std::size_t WalkMask::searchScratchBytes() const {
    return scratch_.cost.capacity() * sizeof(std::int32_t) + scratch_.parent.capacity() * sizeof(std::int32_t) +
           scratch_.stamp.capacity() * sizeof(std::uint32_t) +
           scratch_.heap.capacity() * sizeof(std::pair<std::int32_t, std::int32_t>) +
           scratch_.raw.capacity() * sizeof(Point);
}

bool WalkMask::bitAt(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const std::uint64_t i = static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x);
    return ((bits[i / 8u] >> (i % 8u)) & 1u) != 0;
}

bool WalkMask::isWalkable(float x, float y) const {
    if (empty()) return true;
    std::int64_t xi = 0, yi = 0;
    if (!truncated(x, xi) || !truncated(y, yi)) return false;
    return bitAt(xi, yi);
}

bool WalkMask::lineWalkable(Point from, Point to) const {
    if (empty()) return true;
    const float dx = to.first - from.first, dy = to.second - from.second;
    const std::int64_t count = sampleCount(std::sqrt(dx * dx + dy * dy));
    for (std::int64_t i = 1; i <= count; ++i) {
        const Point p = samplePoint(from, dx, dy, i, count);
        if (!isWalkable(p.first, p.second)) return false;
    }
    return true;
}

void WalkMask::blockEllipse(float cx, float cy, float rx, float ry) {
    if (empty() || !(rx > 0.0f) || !(ry > 0.0f)) return;
    std::int64_t top = 0, bottom = 0;
    if (!truncated(cy - ry, top) || !truncated(cy + ry, bottom)) return;
    top = std::max<std::int64_t>(0, top);
    bottom = std::min<std::int64_t>(bottom, height - 1);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const float t = (static_cast<float>(y) - cy) / ry;
        const float h = std::sqrt(std::max(1.0f - t * t, 0.0f));
        std::int64_t left = 0, right = 0;
        if (!truncated(cx - h * rx, left) || !truncated(cx + h * rx, right)) return;
        left = std::max<std::int64_t>(0, left);
        right = std::min<std::int64_t>(right, width - 1);
        for (std::int64_t x = left; x <= right; ++x) {
            const std::uint64_t i =
                static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x);
            bits[i / 8u] = static_cast<std::uint8_t>(bits[i / 8u] & ~(1u << (i % 8u)));
        }
    }
}

std::vector<WalkMask::Point> WalkMask::straightApproach(Point start, Point goal) const {
    const float dx = goal.first - start.first, dy = goal.second - start.second;
    const std::int64_t count = sampleCount(std::sqrt(dx * dx + dy * dy));
    Point kept = start;
    for (std::int64_t i = 1; i <= count; ++i) {
        const Point p = samplePoint(start, dx, dy, i, count);
        if (!isWalkable(p.first, p.second)) break;
        kept = p;
    }
    return {start, kept};
}

std::vector<WalkMask::Point> WalkMask::findPath(Point start, Point goal) const {
    // 1-2. The straight case, and goals nobody can stand on.
    if (empty() || lineWalkable(start, goal)) return {start, goal};
    if (!isWalkable(goal.first, goal.second)) return straightApproach(start, goal);

    // 3. The grid: columns x rows cells of 20 x 20 units.
    const std::int64_t cols = width / kCell + 1, rows = height / kCell + 1;
    const std::int64_t cells = cols * rows;
    if (cells > std::numeric_limits<std::int32_t>::max()) return straightApproach(start, goal);

    // 4. The cells of start and goal. A point whose column or row lies off
    // the grid has no cell (its index would name a cell of another row).
    auto cellOf = [&](Point p, std::int32_t& c, std::int32_t& r) {
        std::int64_t x = 0, y = 0;
        if (!truncated(p.first, x) || !truncated(p.second, y)) return false;
        const std::int64_t cc = x / kCell, rr = y / kCell;
        if (cc < 0 || rr < 0 || cc >= cols || rr >= rows) return false;
        c = static_cast<std::int32_t>(cc);
        r = static_cast<std::int32_t>(rr);
        return true;
    };
    std::int32_t sc = 0, sr = 0, gc = 0, gr = 0;
    if (!cellOf(start, sc, sr) || !cellOf(goal, gc, gr)) return straightApproach(start, goal);
    const std::int32_t columns = static_cast<std::int32_t>(cols), rowCount = static_cast<std::int32_t>(rows);
    const std::int32_t s = sr * columns + sc, g = gr * columns + gc;

    // Work arrays, reused between searches; a stamp marks the entries that
    // belong to this search, so nothing of N entries is filled per call.
    Scratch& w = scratch_;
    const auto n = static_cast<std::size_t>(cells);
    if (w.stamp.size() < n) {
        w.cost.resize(n);
        w.parent.resize(n);
        w.stamp.assign(n, 0u);
        w.current = 0;
    }
    if (++w.current == 0) {
        std::fill(w.stamp.begin(), w.stamp.end(), 0u);
        w.current = 1;
    }
    const std::uint32_t stamp = w.current;
    auto costOf = [&](std::int32_t i) { return w.stamp[static_cast<std::size_t>(i)] == stamp ? w.cost[static_cast<std::size_t>(i)] : -1; };
    auto parentOf = [&](std::int32_t i) { return w.stamp[static_cast<std::size_t>(i)] == stamp ? w.parent[static_cast<std::size_t>(i)] : -1; };
    auto setCell = [&](std::int32_t i, std::int32_t cost, std::int32_t parent) {
        const auto k = static_cast<std::size_t>(i);
        w.stamp[k] = stamp;
        w.cost[k] = cost;
        w.parent[k] = parent;
    };
    auto open = [&](std::int32_t c, std::int32_t r) {
        return isWalkable(static_cast<float>(kCell * c + kCell / 2), static_cast<float>(kCell * r + kCell / 2));
    };

    // 5-6. The open list: a min-heap of (f, cell), ties by the lower cell.
    using Entry = std::pair<std::int32_t, std::int32_t>;
    const auto later = std::greater<Entry>();
    w.heap.clear();
    setCell(s, 0, -1);
    w.heap.emplace_back(withHeuristic(0, sc, sr, gc, gr), s);

    // 7. Search; entries are never checked for being outdated.
    bool found = false;
    int expansions = 0;
    while (!w.heap.empty()) {
        std::pop_heap(w.heap.begin(), w.heap.end(), later);
        const std::int32_t v = w.heap.back().second;
        w.heap.pop_back();
        if (v == g) {
            found = true;
            break;
        }
        const std::int32_t c = v % columns, r = v / columns, base = costOf(v);
        for (std::int32_t dr = -1; dr <= 1; ++dr) {
            for (std::int32_t dc = -1; dc <= 1; ++dc) {
                if (dr == 0 && dc == 0) continue;
                const std::int32_t nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= columns || nr >= rowCount || !open(nc, nr)) continue;
                const bool diagonal = dc != 0 && dr != 0;
                // No cutting of corners: both cells beside a diagonal step are open.
                if (diagonal && (!open(c + dc, r) || !open(c, r + dr))) continue;
                const std::int32_t next = nr * columns + nc;
                const std::int32_t newCost = base + (diagonal ? 14 : 10);
                const std::int32_t known = costOf(next);
                if (known == -1 || newCost < known) {
                    setCell(next, newCost, v);
                    w.heap.emplace_back(withHeuristic(newCost, nc, nr, gc, gr), next);
                    std::push_heap(w.heap.begin(), w.heap.end(), later);
                }
            }
        }
        if (++expansions >= kMaxExpansions) break;
    }
    // 8. No way, or out of budget.
    if (!found) return straightApproach(start, goal);

    // 9. Cell centres from the start cell to the goal cell, with the real
    // start and goal at the ends.
    w.raw.clear();
    for (std::int32_t v = g; v != -1; v = parentOf(v))
        w.raw.emplace_back(static_cast<float>(kCell * (v % columns) + kCell / 2),
                           static_cast<float>(kCell * (v / columns) + kCell / 2));
    std::reverse(w.raw.begin(), w.raw.end());
    w.raw.front() = start;
    w.raw.back() = goal;

    // 10-11. Smoothing: from each kept point, the farthest later one in sight.
    std::vector<Point> path{start};
    const std::size_t count = w.raw.size();
    std::size_t i = 0;
    while (i + 1 < count) {
        std::size_t k = count - 1;
        while (i + 1 < k && !lineWalkable(w.raw[i], w.raw[k])) --k;
        path.push_back(w.raw[k]);
        i = k;
    }
    return path;
}

int facingFromDelta(float dx, float dy, int current) {
    if (!(std::sqrt(dx * dx + dy * dy) >= 10.0f)) return current;
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    if (ax > 2.4f * ay) return dx > 0.0f ? 2 : 6;
    if (ay > 2.4f * ax) return dy > 0.0f ? 0 : 4;
    if (dx > 0.0f) return dy > 0.0f ? 1 : 3;
    return dy > 0.0f ? 7 : 5;
}

}  // namespace qz
