// Ground and water cells read once from a map's background picture, and the
// resting bird flocks of plain maps. Deterministic: the same picture and map
// give the same grids and flocks on every client.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "battle/BattleFx.h"
#include "game/Game.h"
#include "util/Numeric.h"
#include "util/Random.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// The picture read at fixed points of every cell: the pixel column of each
// cell's points across and the pixel row of its points down are worked out
// once per grid, not again for every cell of the other axis.
struct Picture {
    // Four bytes per pixel, rows packed with no padding, as at() computes offsets. The struct only
    // borrows the pointer, so the pixels must stay alive while it is in use.
    const std::uint8_t* rgba;
    int width, height;
    float mapWidth, mapHeight;

    // The pixel column of world x (row of world y: `across` false).
    int pixel(float w, bool across) const {
        // The size must be above zero here, because std::clamp needs its lower bound not to exceed
        // its upper one. Both builders return early on an empty picture.
        const int size = across ? width : height;
        // The grid is rounded up, so the last cell can reach past the map edge. The clamp sends
        // such points to the last pixel instead of past the buffer.
        return std::clamp(clampToInt<int>(w * static_cast<float>(size) / (across ? mapWidth : mapHeight)), 0, size - 1);
    }

    // For each of `cells` cells, the pixel of each fraction of the cell's
    // extent along one axis, `fractions.size()` entries a cell.
    template <std::size_t N>
    std::vector<int> samples(int cells, const float (&fractions)[N], bool across) const {
        // Entry c * N + k belongs to fraction k of cell c; both builders index the result with
        // that same layout.
        std::vector<int> out(static_cast<std::size_t>(cells) * N);
        for (int c = 0; c < cells; ++c)
            for (std::size_t k = 0; k < N; ++k)
                out[static_cast<std::size_t>(c) * N + k] = pixel((static_cast<float>(c) + fractions[k]) * kGroundCell, across);
        return out;
    }

    // There is no bounds check, so px and py must come from pixel() or samples(). The operands are
    // widened before multiplying so that a large picture cannot overflow int.
    const std::uint8_t* at(int px, int py) const {
        return rgba + (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 4u;
    }
};

// Blue must stand clear of red, and green must exceed red too. For example (60, 110, 140) passes
// every test, while (60, 75, 100) passes the first three and fails the last, since 175 is not
// above 230.
bool watery(const std::uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    return b >= 90 && b > r + 35 && g > r + 8 && b + g > 2 * r + 110;
}

// The class forced by QZ_GROUND_FORCE (-1 when unset), read once.
int forcedGroundClass() {
    // Text that is not a number becomes 0 through atoi and still counts as set. Only a missing
    // value gives -1 and leaves the picture in charge.
    static const int forced = [] {
        const char* v = testHooks().groundForce.get();
        return v ? std::clamp(std::atoi(v), 0, 3) : -1;
    }();
    return forced;
}

}  // namespace

// The size is worked out anew from the map on each call and compared with the stored cell count.
// Cells left from a map of another size therefore make the grid invalid; cols and rows are filled
// in either way, so callers must test valid first.
GroundGrid groundGrid(const Game& game) {
    GroundGrid g;
    g.cols = clampToInt<int>(std::ceil(game.world->mapWidth / kGroundCell));
    g.rows = clampToInt<int>(std::ceil(game.world->mapHeight / kGroundCell));
    const auto& cells = game.world->env.groundCells;
    // The sign tests come before the casts, because a negative count would turn into a huge
    // unsigned one.
    g.valid = g.cols > 0 && g.rows > 0 && !cells.empty() &&
              cells.size() == static_cast<std::size_t>(g.cols) * static_cast<std::size_t>(g.rows);
    return g;
}

int groundClassAt(const Game& game, float x, float y) {
    const GroundGrid g = groundGrid(game);
    if (!g.valid) return kGroundNone;
    // With floor, a point just left of or above the map lands in cell -1 and is rejected; plain
    // truncation would put it in cell 0.
    const int c = clampToInt<int>(std::floor(x / kGroundCell)), r = clampToInt<int>(std::floor(y / kGroundCell));
    if (c < 0 || r < 0 || c >= g.cols || r >= g.rows) return kGroundNone;
    return game.world->env.groundCells[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.cols) + static_cast<std::size_t>(c)];
}

// Works in two passes: cells are first marked as candidates from five sample points, then kept
// only if enough neighbours are candidates too. It has to run before buildGroundCells, which takes
// the water cells out of its classes.
void buildWaterCells(Game& game, const std::uint8_t* rgba, int width, int height) {
    EnvironmentState& env = game.world->env;
    // Cleared before the input checks, so a missing picture leaves no water from the previous map.
    env.waterCells.clear();
    env.waterCols = env.waterRows = 0;
    const float mw = game.world->mapWidth, mh = game.world->mapHeight;
    // Written as a negated comparison so that a NaN map size is refused as well.
    if (!rgba || width <= 0 || height <= 0 || !(mw > 0.0f) || !(mh > 0.0f)) return;
    const Picture pic{rgba, width, height, mw, mh};
    const int cols = clampToInt<int>(std::ceil(mw / kGroundCell)), rows = clampToInt<int>(std::ceil(mh / kGroundCell));
    const std::size_t n = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    std::vector<std::uint8_t> candidate(n, 0);
    // Five points of a cell: its middle and the middles of its quarters,
    // as indices into the fractions of its extent.
    static const float kFractions[3] = {0.2f, 0.5f, 0.8f};
    // Each pair is an index for x, then one for y, into kFractions; {1, 1} is the middle of the
    // cell.
    static const int kSpots[5][2] = {{1, 1}, {0, 0}, {2, 0}, {0, 2}, {2, 2}};
    const std::vector<int> xs = pic.samples(cols, kFractions, true), ys = pic.samples(rows, kFractions, false);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int wet = 0;
            for (const auto& s : kSpots)
                wet += watery(pic.at(xs[static_cast<std::size_t>(c) * 3 + static_cast<std::size_t>(s[0])],
                                     ys[static_cast<std::size_t>(r) * 3 + static_cast<std::size_t>(s[1])]))
                           ? 1
                           : 0;
            // Four wet points of five are enough, so one odd pixel does not spoil a water cell.
            candidate[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] = wet >= 4 ? 1 : 0;
        }
    env.waterCells.assign(n, 0);
    // Cells outside the grid count as dry, so a corner cell needs both of its neighbours inside
    // the grid.
    auto cand = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < cols && r < rows &&
               candidate[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] != 0;
    };
    int water = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!cand(c, r)) continue;
            // Neighbours are read from candidate and not from waterCells, so the result does not
            // depend on the scan order. A lone cell is dropped, a straight run one cell wide loses
            // its two ends, and a 2 by 2 block stays whole.
            const int around = (cand(c - 1, r) ? 1 : 0) + (cand(c + 1, r) ? 1 : 0) + (cand(c, r - 1) ? 1 : 0) + (cand(c, r + 1) ? 1 : 0);
            if (around >= 2) {
                env.waterCells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] = 1;
                ++water;
            }
        }
    env.waterCols = cols;
    env.waterRows = rows;
    if (testHooks().battleLog.get())
        SDL_Log("AMBIENTE mapa %d: agua em %d de %d celulas", game.world->mapId, water, cols * rows);
}

// Averages sixteen points per cell, picks a class from the mean colour, then places flocks on the
// finished grid. Old cells and flocks are dropped even when the picture is unusable.
void buildGroundCells(Game& game, const std::uint8_t* rgba, int width, int height) {
    EnvironmentState& env = game.world->env;
    env.groundCells.clear();
    env.flocks.clear();
    const float mw = game.world->mapWidth, mh = game.world->mapHeight;
    if (!rgba || width <= 0 || height <= 0 || !(mw > 0.0f) || !(mh > 0.0f)) return;
    const Picture pic{rgba, width, height, mw, mh};
    const int cols = clampToInt<int>(std::ceil(mw / kGroundCell)), rows = clampToInt<int>(std::ceil(mh / kGroundCell));
    const std::size_t n = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    env.groundCells.assign(n, kGroundNone);
    // Water is used only if its grid has the same shape; otherwise cells are classed by colour
    // alone.
    const bool waterFits = env.waterCols == cols && env.waterCells.size() == n;
    int grass = 0, snow = 0, sand = 0;
    static const float kSteps[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    const std::vector<int> xs = pic.samples(cols, kSteps, true), ys = pic.samples(rows, kSteps, false);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float sr = 0, sg = 0, sb = 0, sg2 = 0;
            for (std::size_t fy = 0; fy < 4; ++fy)
                for (std::size_t fx = 0; fx < 4; ++fx) {
                    const std::uint8_t* p = pic.at(xs[static_cast<std::size_t>(c) * 4 + fx], ys[static_cast<std::size_t>(r) * 4 + fy]);
                    sr += p[0], sg += p[1], sb += p[2];
                    sg2 += static_cast<float>(p[1]) * static_cast<float>(p[1]);
                }
            const float R = sr / 16.0f, G = sg / 16.0f, B = sb / 16.0f;
            // Standard deviation of green, from the mean of squares less the squared mean. Half
            // the points at 80 and half at 120 give 10400 - 10000 = 400, so 20. The max keeps
            // rounding from passing a negative number to sqrt.
            const float dev = std::sqrt(std::max(sg2 / 16.0f - G * G, 0.0f));
            const float hi = std::max({R, G, B}), lo = std::min({R, G, B});
            int cls = kGroundNone;
            // The order matters: a green cell that is too bright or too uneven ends as none and is
            // not tried as snow or sand. A mean of (80, 120, 70) with little spread is grass.
            if (G > R + 14 && G > B + 20 && G > 70)
                cls = (G < 185 && dev < 40) ? kGroundGrass : kGroundNone;
            else if (lo > 175 && hi - lo < 55)
                cls = kGroundSnow;
            else if (R > 150 && G > 115 && B < 185 && R > B + 30 && R - G < 70)
                cls = kGroundSand;
            // The forced class is applied before the water test, so water cells stay none even
            // then.
            if (forcedGroundClass() >= 0) cls = forcedGroundClass();
            const std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
            if (cls != kGroundNone && waterFits && env.waterCells[i] == 1) cls = kGroundNone;
            env.groundCells[i] = static_cast<std::uint8_t>(cls);
            grass += cls == kGroundGrass, snow += cls == kGroundSnow, sand += cls == kGroundSand;
        }
    if (mapAmbientKind(game.world->mapId) == 0) {
        // One flock per 260 grass cells, within 2 and 7: 1040 cells give 4. The target may be
        // missed, since the loop below stops after 400 tries.
        const int target = std::clamp(grass / 260, 2, 7);
        const std::uint32_t base = static_cast<std::uint32_t>(game.world->mapId) * 374761393u;
        auto isGrass = [&](int c, int r) {
            return env.groundCells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] == kGroundGrass;
        };
        for (std::uint32_t i = 0; i < 400 && static_cast<int>(env.flocks.size()) < target; ++i) {
            // Each try hashes its own number, so its spot does not depend on how many earlier
            // tries were rejected. Unsigned arithmetic wraps by definition here.
            const std::uint32_t s = base + i * 1336530526u;
            const int col = static_cast<int>(unitHash(s) * static_cast<float>(cols));
            const int row = static_cast<int>(unitHash(s + 668265263u) * static_cast<float>(rows));
            // Keeps the patch of 5 by 3 cells inside the grid, which is why isGrass needs no
            // bounds test.
            if (col - 2 < 0 || col + 2 >= cols || row - 1 < 0 || row + 1 >= rows) continue;
            bool all = true;
            for (int rr = row - 1; rr <= row + 1 && all; ++rr)
                for (int cc = col - 2; cc <= col + 2 && all; ++cc) all = isGrass(cc, rr);
            if (!all) continue;
            const float cx = (static_cast<float>(col) + 0.5f) * kGroundCell, cy = (static_cast<float>(row) + 0.5f) * kGroundCell;
            bool tooClose = false;
            // Squared distances are compared, so flocks rest at least 320 units apart without a
            // square root.
            for (const BirdFlock& f : env.flocks)
                if ((f.x - cx) * (f.x - cx) + (f.y - cy) * (f.y - cy) < 320.0f * 320.0f) tooClose = true;
            if (tooClose) continue;
            BirdFlock flock;
            flock.x = cx, flock.y = cy;
            // The remainder gives 3 to 5 birds, so the birds array must hold at least five.
            flock.birdCount = static_cast<int>(mixHash(base + 143315260u + i * 668265263u) % 3u) + 3;
            for (int j = 0; j < flock.birdCount; ++j) {
                // Built from the try and the bird number but not the map, so try i yields the same
                // arrangement of birds on every map.
                const std::uint32_t b = 1336530526u + i * 374761393u + static_cast<std::uint32_t>(j) * 2004795789u;
                Bird& bird = flock.birds[static_cast<std::size_t>(j)];
                bird.offX = (unitHash(b - 1336530526u) - 0.5f) * 34.0f;
                bird.offY = (unitHash(b - 668265263u) - 0.5f) * 14.0f;
                bird.phase = unitHash(b) * 6.283f;
                bird.x = cx + bird.offX, bird.y = cy + bird.offY;
            }
            env.flocks.push_back(flock);
        }
    }
    if (testHooks().battleLog.get())
        SDL_Log("CHAO mapa %d: grama %d neve %d areia %d celulas, %d bandos", game.world->mapId, grass, snow, sand,
                static_cast<int>(env.flocks.size()));
}

}  // namespace qz
