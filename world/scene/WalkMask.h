#pragma once
// Walkability mask of the map on screen: one bit per world unit, 1 where a
// character may stand. An empty mask means the map has no collision data
// (yet): everything is walkable and every path is the straight segment.
//
// Paths are searched on a coarse grid of 20 x 20 unit cells laid over the
// mask, with a bounded A* search; the facing rule that turns walking
// characters toward their motion lives here too.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qz {

class WalkMask {
public:
    using Point = std::pair<float, float>;

    // Side of a search cell in world units, and the expansions a search may
    // make before it gives up.
    static constexpr int kCell = 20;
    static constexpr int kMaxExpansions = 8000;

    // Packed rows, bit (y * width + x) counted from the least significant
    // bit of each byte; no padding between rows. Empty: no mask.
    std::vector<std::uint8_t> bits;
    std::int32_t width = 0;
    std::int32_t height = 0;

    // Installs `buffer` as a width x height mask, or empties the mask when
    // the dimensions are not positive or the buffer is too short for them.
    // The caller's buffer is always left empty.
    void assign(std::vector<std::uint8_t>&& buffer, std::int32_t w, std::int32_t h);
    void clear();
    bool empty() const { return bits.empty(); }

    bool isWalkable(float x, float y) const;
    // Samples the segment at most 10 units apart, skipping `from` itself.
    bool lineWalkable(Point from, Point to) const;
    // Clears the walkable bits inside an ellipse (a scene object's footprint).
    void blockEllipse(float cx, float cy, float rx, float ry);
    // Way points from `start` to `goal`; always begins with `start` and has at
    // least one point. An unreachable goal gives the straight approach: the
    // farthest free point on the segment toward it.
    std::vector<Point> findPath(Point start, Point goal) const;

    // Bytes held by the search's reusable work arrays; they grow with the
    // first search on a larger grid and are then reused, so searching again
    // allocates nothing that depends on the size of the map.
    std::size_t searchScratchBytes() const;

private:
    bool bitAt(std::int64_t x, std::int64_t y) const;
    std::vector<Point> straightApproach(Point start, Point goal) const;

    // Work arrays of the search, kept between calls. A cell's cost and
    // parent count only when its stamp equals the current search's stamp,
    // so a new search needs no fill of N entries.
    struct Scratch {
        std::vector<std::int32_t> cost;
        std::vector<std::int32_t> parent;
        std::vector<std::uint32_t> stamp;
        std::vector<std::pair<std::int32_t, std::int32_t>> heap;  // (f, cell)
        std::vector<Point> raw;
        std::uint32_t current = 0;
    };
    mutable Scratch scratch_;
};

// The 8-way facing (0 down the screen, 2 right, 4 up, 6 left, odd values
// between) of a motion by (dx, dy); moves shorter than 10 units keep
// `current`.
int facingFromDelta(float dx, float dy, int current);

}  // namespace qz
