// The ground layer of the map floor: footprints, wind-blown snow drifts and
// glints on snow maps, resting bird flocks on plain maps; and the screen
// ground effects: grass motes, the dust devil and the heat shimmer.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/render/Renderer.h"
#include "battle/BattleFx.h"
#include "game/Game.h"
#include "util/Numeric.h"
#include "util/Random.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/WorldFrame.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr float kGroundPi = 3.14159265f;

// A draw of 32767 gives exactly a, so the upper end can be reached.
float groundRand(float a) { return static_cast<float>(fxRand()) * a / 32767.0f; }

// Reads the hook on every call; it is the callers' static variables that keep the first answer.
bool hookOnce(const EnvHook& hook) {
    return hook.get() != nullptr;
}

bool noGround() {
    // Fixed at the first call, so later changes to the hook have no effect while the program runs.
    static const bool set = hookOnce(testHooks().noGround);
    return set;
}

// Scales alpha together with the colour, giving premultiplied values with red in the lowest byte.
// For example (200, 100, 0) at 0.5 packs 100, 50, 0 and alpha 127.
std::uint32_t colour(int r8, int g8, int b8, float k) {
    // The clamp keeps each channel within its byte; a larger factor would spill into the next
    // channel.
    const float t = std::clamp(k, 0.0f, 1.0f);
    auto c = [t](int v) { return static_cast<std::uint32_t>(static_cast<float>(v) * t); };
    return c(r8) | (c(g8) << 8) | (c(b8) << 16) | (c(255) << 24);
}

// Colour with the alpha byte given apart (additive sprites carry 255).
std::uint32_t colourA(int r8, int g8, int b8, float k, int alpha) {
    return (colour(r8, g8, b8, k) & 0x00ffffffu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}

struct WorldRect {
    float x0, y0, x1, y1;
    // Margins widen the rectangle on both sides, so a sprite whose centre is just out of view is
    // still accepted.
    bool near(float x, float y, float mx, float my) const {
        return x >= x0 - mx && x <= x1 + mx && y >= y0 - my && y <= y1 + my;
    }
};

// Window pixels are divided by the zoom to give world units. A zoom of zero or less counts as 1,
// and without a renderer the rectangle shrinks to a point.
WorldRect viewRect(Game& game) {
    const float zoom = game.world->viewScale > 0.0f ? game.world->viewScale : 1.0f;
    const float w = game.renderer ? static_cast<float>(game.renderer->windowWidth) / zoom : 0.0f;
    const float h = game.renderer ? static_cast<float>(game.renderer->windowHeight) / zoom : 0.0f;
    return WorldRect{game.world->viewLeft, game.world->viewTop, game.world->viewLeft + w, game.world->viewTop + h};
}

// Cells of class `cls` whose column and row lie in view, into the scratch list.
void collectCells(Game& game, const GroundGrid& grid, const WorldRect& v, int cls) {
    // The list is shared scratch: a further call overwrites it, so callers finish with their cells
    // before collecting again. Entries are column first, then row.
    auto& out = game.world->env.cellScratch;
    out.clear();
    // The range is cut to the grid, and an empty range simply runs no loop. The grid must be
    // valid, because the cells are indexed below without another check.
    const int c0 = std::max(clampToInt<int>(v.x0 / kGroundCell), 0), c1 = std::min(clampToInt<int>(v.x1 / kGroundCell), grid.cols - 1);
    const int r0 = std::max(clampToInt<int>(v.y0 / kGroundCell), 0), r1 = std::min(clampToInt<int>(v.y1 / kGroundCell), grid.rows - 1);
    const auto& cells = game.world->env.groundCells;
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.cols) + static_cast<std::size_t>(col)] == cls)
                out.emplace_back(col, row);
}

// x and y are the top left corner, px and py the point to turn about, and the angle is in degrees.
// The renderer and the effect strip must exist, which drawGroundLayer checks before any of this
// runs.
void stripQuadRotated(Game& game, int cell, float x, float y, float w, float h, float px, float py, float angle,
                      std::uint32_t c, bool additive) {
    const FxCellUv uv = fxCellUv(cell);
    game.renderer->drawQuadRotated(fxStrip(game), x, y, w, h, px, py, angle, uv.u0, uv.v0, uv.u1, uv.v1, c, additive);
}

// Unlike stripQuadRotated, this takes the centre of the square.
void stripQuad(Game& game, int cell, float cx, float cy, float side, std::uint32_t c, bool additive) {
    const FxCellUv uv = fxCellUv(cell);
    game.renderer->drawQuad(fxStrip(game), cx - side * 0.5f, cy - side * 0.5f, side, side, uv.u0, uv.v0, uv.u1, uv.v1, c,
                            false, additive);
}

// Each kind of item is aged and purged before it is drawn, so the fades below never see an age
// past the end of life. Dark or bluish copies are drawn before the white ones so that they lie
// underneath.
void snowSteps(Game& game, const GroundGrid& grid, const WorldRect& view, float dt, float daylight, float gust) {
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    // Footprints.
    game.trackFootprint(game.player, -1);
    static const bool walker = hookOnce(testHooks().groundWalker);
    if (walker) {
        Actor fake;
        // The walker circles the player on an ellipse of 150 by 60 units, one lap in about 12.6
        // seconds, and leaves prints under the id -2.
        fake.x = game.player.x + 150.0f * static_cast<float>(std::cos(0.5 * clock));
        fake.y = game.player.y + 30.0f + 60.0f * static_cast<float>(std::sin(0.5 * clock));
        game.trackFootprint(fake, -2);
    }
    if (!game.prefEnabled("hideOtherPlayers")) {
        // Counts only players near the view, so distant ones do not use up the limit of 30. Their
        // track entry is erased, so someone who returns does not continue from the old position.
        int fed = 0;
        for (const auto& [id, actor] : game.world->scenePlayers) {
            if (fed >= 30) break;
            if (!view.near(actor.x, actor.y, 100.0f, 100.0f)) {
                env.footprintTracks.erase(id);
                continue;
            }
            game.trackFootprint(actor, id);
            ++fed;
        }
    }
    const std::size_t maxPrints = game.mobile ? 70u : 110u;
    if (env.footprints.size() > maxPrints)
        env.footprints.erase(env.footprints.begin(), env.footprints.begin() + static_cast<std::ptrdiff_t>(env.footprints.size() - maxPrints));
    for (Footprint& f : env.footprints) f.age += dt;
    std::erase_if(env.footprints, [](const Footprint& f) { return f.age >= 6.0f; });
    for (const Footprint& f : env.footprints) {
        // Prints appear over 0.15 seconds and fade over 6: at age 3 the factor is 0.5, so the dark
        // part is drawn at 0.35.
        const float a = (1.0f - f.age / 6.0f) * std::min(f.age / 0.15f, 1.0f);
        if (!view.near(f.x, f.y, 14.0f, 7.5f)) continue;
        // 0.004 is about 1/255, so anything weaker would hardly change a pixel and is not drawn.
        // The same limit is used throughout these effects.
        if (0.7f * a > 0.004f)
            stripQuadRotated(game, kFxGlow, f.x - 7.0f, f.y - 3.75f, 14.0f, 7.5f, f.x, f.y, f.angle, colour(70, 104, 150, 0.7f * a), false);
        if (0.4f * a > 0.004f)
            stripQuadRotated(game, kFxGlow, f.x + 0.8f - 5.0f, f.y - 1.4f - 1.8f, 10.0f, 3.6f, f.x + 0.8f, f.y - 1.4f, f.angle,
                             colour(255, 255, 255, 0.4f * a), false);
    }
    // Drifts and glints.
    collectCells(game, grid, view, kGroundSnow);
    const auto& cells = env.cellScratch;
    const int n = static_cast<int>(cells.size());
    // With no snow in view nothing new appears, which also keeps the remainder by n below from
    // dividing by zero. Existing drifts and glints still age and are drawn.
    if (n > 0) {
        // Drifts per second grow with the gust and with the snow in view. A gust of 1.3 over 200
        // cells gives (11 + 14) * 0.8 = 20. Snowfall of 0.6 or more adds none.
        if (env.snowAmount < 0.6f)
            env.driftSpawnAcc += (std::max(gust - 0.8f, 0.0f) * 22.0f + 14.0f) * dt * std::min(static_cast<float>(n) / 400.0f + 0.3f, 1.0f);
        const std::size_t maxDrifts = game.mobile ? 45u : 70u, maxGlints = game.mobile ? 55u : 85u;
        // The fraction left over carries to the next frame: at 20 a second and 60 frames, one
        // drift appears every third frame. At the limit the count is still used up, so no burst is
        // stored for later.
        while (env.driftSpawnAcc >= 1.0f) {
            env.driftSpawnAcc -= 1.0f;
            if (env.snowDrifts.size() >= maxDrifts) continue;
            const auto& cell = cells[static_cast<std::size_t>(fxRand() % n)];
            SnowDrift d;
            // Stays at least a twentieth of a cell from the cell's edges.
            d.x = (static_cast<float>(cell.first) + 0.05f + groundRand(0.9f)) * kGroundCell;
            d.y = (static_cast<float>(cell.second) + 0.05f + groundRand(0.9f)) * kGroundCell;
            d.size = 34.0f + groundRand(40.0f);
            d.speed = 70.0f + groundRand(50.0f);
            d.life = 1.4f + groundRand(1.4f);
            env.snowDrifts.push_back(d);
        }
        // Glints are topped up at once rather than at a rate, so their number is full whenever
        // snow is in view.
        while (env.snowSparkles.size() < maxGlints) {
            const auto& cell = cells[static_cast<std::size_t>(fxRand() % n)];
            SnowSparkle s;
            s.x = (static_cast<float>(cell.first) + 0.05f + groundRand(0.9f)) * kGroundCell;
            s.y = (static_cast<float>(cell.second) + 0.05f + groundRand(0.9f)) * kGroundCell;
            s.phase = groundRand(6.283f);
            s.freq = 1.2f + groundRand(1.4f);
            s.life = 4.0f + groundRand(5.0f);
            // A random starting age spreads the ends of glints that were created in the same
            // frame.
            s.age = groundRand(3.0f);
            env.snowSparkles.push_back(s);
        }
    }
    for (SnowDrift& d : env.snowDrifts) {
        d.age += dt;
        // The vertical speed is 0.42 of the horizontal one, a slope of about 22.8 degrees, which
        // is the angle the streaks are drawn at. Change both together.
        d.x += gust * d.speed * dt;
        d.y += 0.42f * gust * d.speed * dt;
    }
    std::erase_if(env.snowDrifts, [](const SnowDrift& d) { return d.age >= d.life; });
    for (const SnowDrift& d : env.snowDrifts) {
        // A half sine over the life, so drifts start and end invisible. At full day the peak is
        // 0.6; at night it is 0.36.
        const float k = std::sin(kGroundPi * d.age / d.life) * 0.6f * (0.4f * daylight + 0.6f);
        // A bluish shade 2 units lower and a little longer goes under the white streak, so the
        // drift shows against white ground.
        if (0.3f * k > 0.004f && view.near(d.x, d.y, 1.05f * d.size, 30.0f))
            stripQuadRotated(game, kFxStreak, d.x - 0.525f * d.size, d.y + 2.0f - 15.0f, 1.05f * d.size, 30.0f, d.x, d.y + 2.0f, 22.8f,
                             colour(160, 188, 222, 0.3f * k), false);
        if (k > 0.004f && view.near(d.x, d.y, d.size, 24.0f))
            stripQuadRotated(game, kFxStreak, d.x - 0.5f * d.size, d.y - 12.0f, d.size, 24.0f, d.x, d.y, 22.8f, colour(255, 255, 255, k), false);
    }
    for (SnowSparkle& s : env.snowSparkles) s.age += dt;
    // Glints that leave the view are dropped, and the next frame's filling replaces them on snow
    // that is visible, so they follow the camera.
    std::erase_if(env.snowSparkles, [&view](const SnowSparkle& s) { return s.age >= s.life || !view.near(s.x, s.y, 50.0f, 50.0f); });
    // Full snowfall cuts the glints to 15 percent. Returning below skips only the drawing, since
    // ageing is already done.
    const float strength = (1.0f - 0.85f * env.snowAmount) * daylight * (0.5f * env.sunAmount + 0.75f);
    if (strength <= 0.02f) return;
    for (const SnowSparkle& s : env.snowSparkles) {
        // The twelfth power turns a slow wave into short flashes: a sine of 0.9 gives 0.28, one of
        // 0.7 only 0.014. The max has to come first, because an even power would make the negative
        // half flash too.
        const float j = std::pow(std::max(std::sin(s.age * s.freq + s.phase), 0.0f), 12.0f) * std::min(s.age, 1.0f) * strength;
        if (j < 0.02f) continue;
        const float halo = 10.0f * j + 16.0f, star = 18.0f * j + 14.0f;
        if (0.5f * j > 0.004f && view.near(s.x, s.y, halo, halo))
            stripQuad(game, kFxGlow, s.x, s.y, halo, colour(110, 175, 245, 0.5f * j), false);
        if (view.near(s.x, s.y, star, star))
            stripQuadRotated(game, kFxStar, s.x - star * 0.5f, s.y - star * 0.5f, star, star, s.x, s.y, 45.0f * s.phase,
                             colourA(235, 250, 255, j, 255), true);
        if (view.near(s.x, s.y, 6.0f, 6.0f)) stripQuad(game, kFxGlow, s.x, s.y, 6.0f, colourA(255, 255, 255, j, 255), true);
    }
}

// Distance to a person on the ground ellipse: dx^2 + (1.4 dy)^2.
float groundDist2(float ax, float ay, float bx, float by) {
    // The result stays squared, so limits are squares: 7225 is 85 units and 28900 is 170. Someone
    // 80 units to the side is within 85, but 80 units above or below counts as 112 and is not.
    const float dx = ax - bx, dy = 1.4f * (ay - by);
    return dx * dx + dy * dy;
}

// State 0 is resting, 1 is flying off and 2 is gone. People start a flight, which ends in state 2
// after 3.5 seconds; bad weather goes to 2 directly. Return to 0 needs fair weather, a wait and
// nobody close.
void birdSteps(Game& game, const WorldRect& view, float dt, float daylight) {
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    static const bool birdsHere = hookOnce(testHooks().groundBirdsHere);
    if (birdsHere && !env.birdsMovedHere) {
        env.birdsMovedHere = true;
        // Needs at least one flock, which drawGroundLayer makes sure of before calling.
        env.flocks[0].x = game.player.x - 170.0f;
        env.flocks[0].y = game.player.y + 90.0f;
    }
    const bool fair = daylight > 0.4f && env.rainAmount < 0.3f;
    const bool others = !game.prefEnabled("hideOtherPlayers");
    const GpuTexture& white = game.renderer->whiteTexture;
    for (BirdFlock& f : env.flocks) {
        // A flight that leaves the view ends at once. Resting and absent flocks keep their state,
        // and an absent one can return only while its spot is near the view.
        if (!view.near(f.x, f.y, 200.0f, 200.0f)) {
            if (f.state == 1) f.state = 2, f.stateTime = clock;
            continue;
        }
        if (f.state == 0 && !fair) {
            f.state = 2, f.stateTime = clock;
        } else if (f.state == 0) {
            const Actor* near = nullptr;
            if (groundDist2(f.x, f.y, game.player.x, game.player.y) < 7225.0f) near = &game.player;
            if (!near && others)
                for (const auto& [id, a] : game.world->scenePlayers)
                    if (groundDist2(f.x, f.y, a.x, a.y) < 7225.0f) {
                        near = &a;
                        break;
                    }
            if (near) {
                f.state = 1, f.stateTime = clock;
                // The birds fly away from the person; on equal x they go right.
                const float away = f.x >= near->x ? 1.0f : -1.0f;
                for (int j = 0; j < f.birdCount; ++j) {
                    Bird& b = f.birds[static_cast<std::size_t>(j)];
                    // An earlier flight moved these positions, so each take-off starts again from
                    // the resting offsets.
                    b.x = f.x + b.offX, b.y = f.y + b.offY, b.z = 0.0f;
                    b.vx = (80.0f + groundRand(45.0f)) * away;
                    b.vz = 70.0f + groundRand(35.0f);
                }
            }
        } else if (f.state == 1 && clock - f.stateTime > 3.5) {
            f.state = 2, f.stateTime = clock;
        } else if (f.state == 2 && fair) {
            // The wait is hashed from the flock's position, so it is the same every frame. A fresh
            // random draw here would move the limit on every check.
            const std::uint32_t h = static_cast<std::uint32_t>(clampToInt<std::int32_t>(f.y)) * 668265263u +
                                    static_cast<std::uint32_t>(clampToInt<std::int32_t>(f.x)) * 374761393u;
            // The clear distance for returning is 170, twice the 85 that scares them, so a flock
            // does not land and take off again at once.
            bool someone = groundDist2(f.x, f.y, game.player.x, game.player.y) < 28900.0f;
            if (!someone && others)
                for (const auto& [id, a] : game.world->scenePlayers)
                    if (groundDist2(f.x, f.y, a.x, a.y) < 28900.0f) someone = true;
            if (clock - f.stateTime >= 25.0 + 15.0 * static_cast<double>(unitHash(h)) && !someone) f.state = 0, f.stateTime = clock;
        }
        // Taken after the state changes above, so a flock that has just returned starts
        // transparent and appears over 0.8 seconds.
        const float d = f.state == 0 ? static_cast<float>(std::min((clock - f.stateTime) / 0.8, 1.0)) : 1.0f;
        if (f.state == 0) {
            for (int j = 0; j < f.birdCount; ++j) {
                const Bird& b = f.birds[static_cast<std::size_t>(j)];
                const float bx = f.x + b.offX, by = f.y + b.offY, p = b.phase;
                // Multiples of the one stored phase drive the hop, the peck and the facing, so
                // birds do not move in step. The facing has no clock term and stays fixed.
                const float k = std::sin(3.0f * p + 1.7f * static_cast<float>(clock));
                const float l = std::sin(5.0f * p + 2.3f * static_cast<float>(clock));
                const float face = std::sin(7.0f * p) >= 0.0f ? 1.0f : -1.0f;
                drawSoftShadow(game, bx, by + 1.0f, 9.0f, 3.4f, 0.35f * d);
                float top = by - 3.1f;
                if (k > 0.97f) top -= 1.6f;
                game.renderer->drawQuad(white, bx - 3.9f, top - 2.1f, 7.8f, 4.4f, 0, 0, 1, 1, colour(84, 66, 50, d));
                // Quads are placed by their left edge, so the tail's width is subtracted only when
                // it lies on the left: it spans -6.8 to -3.9 facing right and 3.9 to 6.8 facing
                // left.
                const float tailX = bx - 3.9f * face - (face > 0.0f ? 2.9f : 0.0f);
                game.renderer->drawQuad(white, tailX, top - 1.6f, 2.9f, 1.8f, 0, 0, 1, 1, colour(46, 38, 30, d));
                const bool peck = l > 0.55f;
                const float hx = bx - 1.6f + face * (peck ? 4.4f : 3.1f), hy = peck ? top + 0.8f : top - 3.4f;
                game.renderer->drawQuad(white, hx, hy, 3.4f, 3.1f, 0, 0, 1, 1, colour(46, 38, 30, d));
                game.renderer->drawQuad(white, face > 0.0f ? hx + 3.4f : hx - 1.6f, hy + 1.2f, 1.6f, 1.0f, 0, 0, 1, 1,
                                        colour(200, 150, 60, d));
            }
        } else if (f.state == 1) {
            // Full strength for the first 2.5 seconds, then down to zero at 3.5, when the state
            // changes.
            const float g = static_cast<float>(std::clamp(3.5 - (clock - f.stateTime), 0.0, 1.0));
            for (int j = 0; j < f.birdCount; ++j) {
                Bird& b = f.birds[static_cast<std::size_t>(j)];
                // The climb slows by 18 a second but never below 15, so birds keep rising until
                // they have faded.
                b.vz = std::max(b.vz - 18.0f * dt, 15.0f);
                b.x += b.vx * dt;
                b.y += 0.08f * b.vx * dt;
                b.z += b.vz * dt;
                // The shadow stays at ground level, without the height, and is gone once the bird
                // is 200 units up.
                drawSoftShadow(game, b.x, b.y, 8.0f, 2.8f, std::max(1.0f - b.z / 200.0f, 0.0f) * 0.2f * g);
                const float w = std::sin(26.0f * static_cast<float>(clock) + b.phase);
                const float bodyX = b.x, bodyY = b.y - b.z;
                const float tipY = b.y - b.z - 4.5f * w;
                auto wing = [&](float x0, float y0, float x1, float y1) {
                    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
                    if (len <= 0.0f) return;
                    const float nx = -dy / len * 0.9f, ny = dx / len * 0.9f;
                    game.renderer->drawQuadAt(white, x0 + nx, x1 + nx, x1 - nx, x0 - nx, y0 + ny, y1 + ny, y1 - ny, y0 - ny, 0, 0,
                                              1, 1, colour(40, 32, 26, g));
                };
                wing(b.x - 7.0f, tipY, bodyX, bodyY);
                wing(bodyX, bodyY, b.x + 7.0f, tipY);
            }
        }
    }
}

}  // namespace

// Depends on the clock alone, so every effect sees the same wind. The sixth power makes short
// gusts about every 17 seconds. The result stays between 0.4 and 2.2, so wind never reverses.
float windGust(double clock) {
    const double t = clock;
    return static_cast<float>(std::pow(std::max(std::sin(0.37 * t), 0.0), 6.0) * 1.3 + 0.25 * std::sin(0.9 * t) + 0.65);
}

// Moves the map's effects on by one step and draws them, so it both updates and paints. Flocks are
// not reset on a map change here, because buildGroundCells replaces them.
void drawGroundLayer(Game& game) {
    if (noGround() || !game.renderer) return;
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    if (!fxStrip(game)) game.makeFxTextures();
    if (env.groundMapId != game.world->mapId) {
        env.groundMapId = game.world->mapId;
        env.footprints.clear();
        env.footprintTracks.clear();
        env.snowSparkles.clear();
        env.snowDrifts.clear();
        env.motes.clear();
        env.dustDevilActive = false;
        // The first dust devil comes 30 to 90 seconds after arrival, or after one second when a
        // ground class is forced.
        env.dustDevilNext = testHooks().groundForce.get() ? clock + 1.0 : clock + 30.0 + groundRand(60.0f);
    }
    // A long pause counts as a tenth of a second and a clock that runs backwards as zero, so items
    // do not jump.
    const float dt = static_cast<float>(std::clamp(clock - env.groundLastTick, 0.0, 0.1));
    env.groundLastTick = clock;
    const int kind = mapAmbientKind(game.world->mapId);
    const GroundGrid grid = groundGrid(game);
    // The strip is tested again because creating the textures above may have left none.
    if (kind == 5 || kind == 8 || !grid.valid || !fxStrip(game)) return;
    const WorldRect view = viewRect(game);
    const float daylight = 1.0f - env.nightAmount;
    if (kind == 1) snowSteps(game, grid, view, dt, daylight, windGust(clock));
    else if (kind == 0 && !env.flocks.empty()) birdSteps(game, view, dt, daylight);
}

void drawGroundScreenFx(Game& game) {
    if (noGround() || !game.renderer) return;
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    const float dt = static_cast<float>(std::clamp(clock - env.screenFxLastTick, 0.0, 0.1));
    // Kept apart from groundLastTick: with one shared value, whichever function ran second at the
    // same clock would get a step of zero.
    env.screenFxLastTick = clock;
    const int kind = mapAmbientKind(game.world->mapId);
    if (env.groundCells.empty() || (kind != 0 && kind != 3)) return;
    const GroundGrid grid = groundGrid(game);
    if (!grid.valid || !fxStrip(game)) return;
    const FxView fx = worldFxView(game);
    const float zoom = fx.zoom;
    const WorldRect view = viewRect(game);
    const float W = view.x1 - view.x0, H = view.y1 - view.y0;
    const float daylight = 1.0f - env.nightAmount;
    const float gust = windGust(clock);
    const float light = fx.light;
    // The position is in world units but the size is in screen pixels, so callers multiply sizes
    // by the zoom. Sprites more than 20 pixels outside are skipped.
    auto screenSprite = [&](int cell, float wx, float wy, float sw, float sh, std::uint32_t c, bool additive) {
        const float sx = (wx - fx.camX) * zoom, sy = (wy - fx.camY) * zoom;
        if (sx + sw * 0.5f < -20.0f || sx - sw * 0.5f > fx.width + 20.0f || sy + sh * 0.5f < -20.0f || sy - sh * 0.5f > fx.height + 20.0f)
            return;
        const FxCellUv uv = fxCellUv(cell);
        game.renderer->drawQuad(fxStrip(game), sx - sw * 0.5f, sy - sh * 0.5f, sw, sh, uv.u0, uv.v0, uv.u1, uv.v1, c, false, additive);
    };
    if (kind == 0) {
        // Night or rain sets the target to zero, which stops new motes and lets the rest run out
        // below.
        const std::size_t target = daylight > 0.4f && env.rainAmount < 0.3f ? (game.mobile ? 18u : 28u) : 0u;
        if (env.motes.size() < target) {
            collectCells(game, grid, view, kGroundGrass);
            const auto& cells = env.cellScratch;
            const int n = static_cast<int>(cells.size());
            while (n > 0 && env.motes.size() < target) {
                const auto& cell = cells[static_cast<std::size_t>(fxRand() % n)];
                GrassMote m;
                m.x = (static_cast<float>(cell.first) + groundRand(1.0f)) * kGroundCell;
                m.y = (static_cast<float>(cell.second) + groundRand(1.0f)) * kGroundCell;
                m.z = 6.0f + groundRand(20.0f);
                m.life = 6.0f + groundRand(3.0f);
                m.phase = groundRand(6.283f);
                env.motes.push_back(m);
            }
        }
        const float w = 12.0f * gust;
        for (GrassMote& m : env.motes) {
            m.age += dt;
            m.x += dt * (w + 6.0f * std::sin(static_cast<float>(clock) + m.phase));
            m.y += dt * 0.3f * 0.42f * w;
            m.z += dt * 5.0f * std::cos(0.8f * static_cast<float>(clock) + m.phase);
            // The first such frame leaves at most one second of life. Later frames do not extend
            // it, because age + 1 keeps growing while min holds the earlier value.
            if (target == 0) m.life = std::min(m.life, m.age + 1.0f);
        }
        std::erase_if(env.motes, [&view](const GrassMote& m) { return m.age >= m.life || !view.near(m.x, m.y, 60.0f, 60.0f); });
        for (const GrassMote& m : env.motes) {
            const float o = std::sin(kGroundPi * m.age / m.life) * daylight;
            if (0.35f * o > 0.004f) {
                // The scene light dims only the colour, and additive sprites keep alpha 255.
                const float a = std::min(0.35f * o, 1.0f) * light;
                screenSprite(kFxGlow, m.x, m.y - m.z, 12.0f * zoom, 12.0f * zoom, colourA(255, 246, 190, a, 255), true);
            }
            if (0.9f * o > 0.004f) {
                const float c = std::min(0.9f * o, 1.0f) * light;
                screenSprite(kFxGlow, m.x, m.y - m.z, 5.0f * zoom, 5.0f * zoom, colourA(255, 252, 225, c, 255), true);
            }
        }
        // Grass maps end here, so everything below runs only for kind 3.
        return;
    }
    // Dust devil.
    if (!env.dustDevilActive && clock >= env.dustDevilNext && daylight > 0.5f && env.rainAmount < 0.2f) {
        env.dustDevilActive = true;
        env.dustDevilAge = 0.0f;
        // Starts just outside the left edge, between 35 and 85 percent of the view's height, and
        // drifts in with the wind.
        env.dustDevilX = view.x0 - 60.0f;
        env.dustDevilY = view.y0 + 0.35f * H + groundRand(0.5f * H);
        env.dustGrains.resize(game.mobile ? 50u : 72u);
        for (DustGrain& g : env.dustGrains) {
            g.angle = groundRand(6.283f);
            g.height = groundRand(1.0f);
            g.radius = 0.3f + groundRand(0.7f);
            g.spin = 2.0f + groundRand(2.0f);
        }
    }
    if (!env.dustDevilActive) return;
    env.dustDevilAge += dt;
    env.dustDevilX += 26.0f * gust * dt;
    const float x = env.dustDevilX, yc = env.dustDevilY + 30.0f * std::sin(0.3f * env.dustDevilAge);
    // Ends once it is past the right edge, far behind the left one, or 70 seconds old; the next
    // waits 120 to 240 seconds. It is still drawn in this last frame.
    if (x > view.x0 + W + 90.0f || x < view.x0 - 400.0f || env.dustDevilAge > 70.0f) {
        env.dustDevilActive = false;
        env.dustDevilNext = clock + 120.0 + groundRand(120.0f);
    }
    const float b = std::min(0.5f * env.dustDevilAge, 1.0f);
    // Colour and alpha are both scaled by t for normal blending, but the light touches only the
    // colour, so darkness makes dust darker and not more transparent.
    auto soft = [&](float wx, float wy, float w, float h, int r8, int g8, int b8, float alpha) {
        const float t = std::clamp(alpha, 0.0f, 1.0f);
        const std::uint32_t c = colourA(r8, g8, b8, t * light, static_cast<int>(255.0f * t));
        screenSprite(kFxGlow, wx, wy, w * zoom, h * zoom, c, false);
    };
    soft(x, yc + 3.0f, 80.0f, 26.0f, 130, 95, 50, 0.26f * b);
    soft(x + 6.0f, yc - 40.0f, 56.0f, 110.0f, 200, 165, 110, 0.16f * b);
    for (DustGrain& g : env.dustGrains) {
        // Grains near the ground turn faster: the factor is 1.6 at the foot and 0.6 at the top.
        g.angle += dt * g.spin * (1.6f - g.height);
        g.height += 0.12f * dt;
        // A grain needs about 8.3 seconds for the full height, then starts again at the foot at a
        // new angle. It is faintest at the top, which softens the jump.
        if (g.height > 1.0f) g.height = 0.0f, g.angle = groundRand(6.283f);
        const float a = b * (1.0f - 0.85f * g.height) * 0.75f;
        if (a <= 0.004f) continue;
        // The radius widens from 6 at the foot to 44 at the top, times the grain's own share,
        // which gives the funnel shape.
        const float R = (6.0f + 38.0f * g.height) * g.radius;
        const float sx = R * std::cos(g.angle) + x + 12.0f * g.height;
        // The factor 0.32 flattens the circle into an ellipse seen from above, and height moves
        // the grain up by as much as 110 units.
        const float sy = 0.32f * R * std::sin(g.angle) + yc - 110.0f * g.height;
        const float s = (7.0f * g.height + 4.0f) * zoom;
        const float t = std::min(a, 1.0f);
        screenSprite(kFxBall, sx, sy, s, s, colourA(196, 160, 104, t * light, static_cast<int>(255.0f * t)), false);
    }
}

// Redraws the visible background in thin horizontal strips, each shifted sideways by a moving
// sine, so the picture itself seems to waver.
void drawGroundHeat(Game& game) {
    EnvironmentState& env = game.world->env;
    const auto& tiles = game.world->backgroundTiles;
    const float daylight = 1.0f - env.nightAmount;
    if (tiles.empty() || !game.renderer || mapAmbientKind(game.world->mapId) != 3 || env.rainAmount > 0.2f || noGround() ||
        daylight < 0.5f)
        return;
    static const bool always = hookOnce(testHooks().groundHeat);
    const double clock = game.gameTime;
    // The shimmer fills the first 7 seconds of a 45 second cycle, shifted by 7 seconds per map id.
    // The forced value 3.5 is the middle, where the pulse is at its peak.
    const double p = always ? 3.5 : std::fmod(7.0 * game.world->mapId + clock, 45.0);
    if (p < 0.0 || p >= 7.0) return;
    const float pulse = static_cast<float>(std::sin(3.14159265358979 * p / 7.0));
    // The daylight term rises from zero at 0.5 to one at full day, so the effect fades in from the
    // limit tested above.
    const float s = (0.25f * env.sunAmount + 0.75f) * pulse * pulse * 0.7f * (daylight - 0.5f) * 2.0f;
    if (s < 0.05f) return;
    const float band = game.mobile ? 8.0f : 6.0f;
    const WorldRect view = viewRect(game);
    const float H = view.y1 - view.y0;
    if (!(H > 0.0f)) return;
    for (const BackgroundTile& t : tiles) {
        if (!t.texture || t.x > view.x1 || t.x + t.width < view.x0 || t.y > view.y1 || t.y + t.height < view.y0) continue;
        // Two extra units on each side cover the sideways shift, which would otherwise bare the
        // edge of the view.
        const float left = std::max(t.x, view.x0 - 2.0f), right = std::min(t.x + t.width, view.x1 + 2.0f);
        if (right <= left) continue;
        const float bottom = std::min(t.y + t.height, view.y1);
        // Strips start at multiples of the band height in world units, so they stay fixed to the
        // map while the camera scrolls.
        for (float y = std::max(std::floor(view.y0 / band) * band, t.y); y < bottom; y += band) {
            const float k = std::clamp((y - view.y0) / H, 0.0f, 1.0f);
            // The shift grows from 40 percent at the top of the view to the full amount at the
            // bottom.
            const float offset = std::sin(0.06f * y + 2.2f * static_cast<float>(clock)) * s * (0.6f * k + 0.4f);
            // The last strip is cut at the tile's lower edge, so its texture coordinates do not
            // pass 1.
            const float bh = std::min(t.y + t.height - y, band);
            game.renderer->drawQuad(t.texture, left + offset, y, right - left, bh, (left - t.x) / t.width, (y - t.y) / t.height,
                                    (right - t.x) / t.width, (y + bh - t.y) / t.height, 0xffffffffu);
        }
    }
}

}  // namespace qz
