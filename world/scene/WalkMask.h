#pragma once
// Walkability grid of the current map: one byte per cell, 0 = blocked. An
// empty mask makes every point walkable.
#include <cstdint>
#include <utility>
#include <vector>

namespace qz {

class WalkMask {
public:
    using Point = std::pair<float, float>;

    // Takes the buffer over when it holds width x height cells, else empties.
    void assign(std::vector<std::uint8_t> bytes, int width, int height);
    void clear();
    bool empty() const { return cells_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& cells() const { return cells_; }

    // World size the grid covers; cells scale to it.
    void setWorldSize(float width, float height);
    bool walkable(float x, float y) const;
    void blockEllipse(float cx, float cy, float rx, float ry);
    // Way points from `from` to `to` (both included); a straight segment
    // when the mask is empty or the line is clear.
    std::vector<Point> findPath(Point from, Point to) const;

private:
    bool lineClear(Point a, Point b) const;
    std::vector<std::uint8_t> cells_;
    int width_ = 0;
    int height_ = 0;
    float worldWidth_ = 0.0f;
    float worldHeight_ = 0.0f;
};

}  // namespace qz
