#include "world/scene/WalkMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "util/Numeric.h"

namespace qz {

void WalkMask::assign(std::vector<std::uint8_t> bytes, int width, int height) {
    if (width <= 0 || height <= 0 ||
        bytes.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        clear();
        return;
    }
    cells_ = std::move(bytes);
    cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    width_ = width;
    height_ = height;
}

void WalkMask::clear() {
    cells_.clear();
    cells_.shrink_to_fit();
    width_ = height_ = 0;
}

void WalkMask::setWorldSize(float width, float height) {
    worldWidth_ = width;
    worldHeight_ = height;
}

namespace {
// World pixels per cell on each axis; one pixel per cell when the world size
// is unknown, or so small that a cell would have no size.
float cellSpan(float world, int cells) {
    if (!(world > 0.0f) || cells <= 0) return 1.0f;
    const float span = world / static_cast<float>(cells);
    return span > 0.0f && std::isfinite(span) ? span : 1.0f;
}

// The cell of a coordinate already divided by the cell size, held to
// lo .. hi: points far off the map (or not numbers) never reach an integer
// conversion out of range.
int cellIndex(float scaled, int lo, int hi) {
    const float f = std::floor(scaled);
    if (!(f > static_cast<float>(lo))) return lo;
    if (f >= static_cast<float>(hi)) return hi;
    return static_cast<int>(f);
}

// Path-search cells along one side of the world; bounded so that a huge
// world size cannot ask for a grid that does not fit in memory.
constexpr float kPathStep = 20.0f;
constexpr int kMaxPathCells = 2048;
int pathCells(float world) { return std::clamp(clampToInt<int>(std::ceil(world / kPathStep), 1), 1, kMaxPathCells); }
}  // namespace

bool WalkMask::walkable(float x, float y) const {
    if (empty()) return true;
    const float fx = std::floor(x / cellSpan(worldWidth_, width_));
    const float fy = std::floor(y / cellSpan(worldHeight_, height_));
    if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(width_) && fy < static_cast<float>(height_))) return false;
    const auto cx = static_cast<std::size_t>(fx), cy = static_cast<std::size_t>(fy);
    return cells_[cy * static_cast<std::size_t>(width_) + cx] != 0;
}

void WalkMask::blockEllipse(float cx, float cy, float rx, float ry) {
    if (empty() || !(rx > 0.0f) || !(ry > 0.0f)) return;
    const float sx = cellSpan(worldWidth_, width_), sy = cellSpan(worldHeight_, height_);
    const int x0 = cellIndex((cx - rx) / sx, 0, width_ - 1);
    const int x1 = cellIndex((cx + rx) / sx, 0, width_ - 1);
    const int y0 = cellIndex((cy - ry) / sy, 0, height_ - 1);
    const int y1 = cellIndex((cy + ry) / sy, 0, height_ - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = ((static_cast<float>(x) + 0.5f) * sx - cx) / rx;
            const float dy = ((static_cast<float>(y) + 0.5f) * sy - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = 0;
        }
    }
}

bool WalkMask::lineClear(Point a, Point b) const {
    const float len = std::hypot(b.first - a.first, b.second - a.second);
    const int steps = std::max(1, clampToInt<int>(len / 4.0f, 1));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!walkable(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t)) return false;
    }
    return true;
}

std::vector<WalkMask::Point> WalkMask::findPath(Point from, Point to) const {
    if (empty() || lineClear(from, to)) return {from, to};
    // Breadth-first search over 20-unit cells; unreachable targets give no path.
    constexpr float kStep = kPathStep;
    const float ww = worldWidth_ > 0 ? worldWidth_ : static_cast<float>(width_);
    const float wh = worldHeight_ > 0 ? worldHeight_ : static_cast<float>(height_);
    const int gw = pathCells(ww);
    const int gh = pathCells(wh);
    auto cellOf = [&](Point p) {
        const int x = cellIndex(p.first / kStep, 0, gw - 1);
        const int y = cellIndex(p.second / kStep, 0, gh - 1);
        return y * gw + x;
    };
    auto centre = [&](int c) { return Point((static_cast<float>(c % gw) + 0.5f) * kStep, (static_cast<float>(c / gw) + 0.5f) * kStep); };
    const int start = cellOf(from), goal = cellOf(to);
    std::vector<int> prev(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), -2);
    std::deque<int> queue{start};
    prev[static_cast<std::size_t>(start)] = -1;
    while (!queue.empty() && prev[static_cast<std::size_t>(goal)] == -2) {
        const int c = queue.front();
        queue.pop_front();
        const int cx = c % gw, cy = c / gw;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= gw || ny >= gh) continue;
                const int n = ny * gw + nx;
                if (prev[static_cast<std::size_t>(n)] != -2) continue;
                const Point p = centre(n);
                if (n != goal && !walkable(p.first, p.second)) continue;
                prev[static_cast<std::size_t>(n)] = c;
                queue.push_back(n);
            }
    }
    if (prev[static_cast<std::size_t>(goal)] == -2) return {};
    std::vector<Point> path{to};
    for (int c = prev[static_cast<std::size_t>(goal)]; c >= 0 && c != start; c = prev[static_cast<std::size_t>(c)])
        path.push_back(centre(c));
    path.push_back(from);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace qz
