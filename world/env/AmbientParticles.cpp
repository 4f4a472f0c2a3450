// The environment pass of the map scene: the weather tick with the camera
// lock of its particles, the ambient particles of the map's kind (leaves,
// petals, embers, sand, motes, ash, sparks, bubbles, calm snow), water glints
// and rings, clouds, crossing birds, fireflies and the fountain of map 301,
// then the washes, the lamp flames and the rain and snow.
#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleFx.h"
#include "game/Game.h"
#include "util/Numeric.h"
#include "util/Random.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/WorldFrame.h"

namespace qz {

namespace {

// Runs and draws the environment of the map scene once per frame. drawAmbientParticles shifts the
// weather particles by the camera's movement, then calls tickAmbientParticles twice: the lower
// pass tops up, moves and draws the ambient list, and the upper pass draws the fireflies over the
// washes. The list, clocks and accumulators live in the world's EnvironmentState, so the lower
// pass has to run once per frame and before the upper one. Particles keep a ground position x, y
// and a height z, and are drawn at y - z.
constexpr float kPi = 3.14159265f;

// Stored in AmbientParticle::kind and used as the index into the 32 counters of tickLower, so a
// new value has to stay below 31 to keep a counter of its own.
enum AmbientKind : std::uint8_t {
    kLeaf = 0,
    kPetal = 1,
    kEmber = 2,
    kSand = 3,
    kDust = 4,
    kAsh = 5,
    kSpark = 6,
    kBubble = 7,
    kCalmSnow = 8,
    kGlint = 10,
    kRing = 11,
    kFountainDrop = 12,
    kBird = 20,
    kCloud = 21,
    kFirefly = 30,
};

// Scales one fxRand draw by a / 32767: a draw of 16383 with a = 100 gives about 50.
float r(float a) { return static_cast<float>(fxRand()) * a / 32767.0f; }

using Rgb = std::array<std::uint8_t, 3>;

// The palette must not be empty, since its size is the divisor of the remainder.
std::array<std::uint8_t, 4> pick(std::initializer_list<Rgb> palette) {
    const int n = static_cast<int>(palette.size());
    const Rgb& c = *(palette.begin() + fxRand() % n);
    return {c[0], c[1], c[2], 255};
}

// Red goes in the low byte and alpha is dropped, because drawFxSprite takes the opacity as a
// separate argument.
std::uint32_t packRgb(const std::array<std::uint8_t, 4>& c) {
    return static_cast<std::uint32_t>(c[0]) | (static_cast<std::uint32_t>(c[1]) << 8) | (static_cast<std::uint32_t>(c[2]) << 16);
}

constexpr std::uint32_t particleRgb(unsigned r8, unsigned g8, unsigned b8) { return r8 | (g8 << 8) | (b8 << 16); }

// Scales a base count by the effect quality, rounding to nearest. A base of 0 stays 0, so a
// suppressed kind stays off, while a positive base gives at least 1: 10 at 0.25 gives 3, and 1 at
// 0.25 still gives 1.
int topUp(int base, float q) { return base > 0 ? std::max(static_cast<int>(static_cast<float>(base) * q + 0.5f), 1) : 0; }

// The visible part of the map in world units: x, y is its top left corner, V its width and U its
// height.
struct View {
    float x, y, V, U;
};

// A new main-kind particle of the map (step 4 of the tick).
AmbientParticle mainParticle(std::uint8_t kind, const View& v, bool map301) {
    AmbientParticle p;
    // The start range reaches 0.35 of a view width beyond the left edge because these kinds mostly
    // drift right; without it the left side would thin out.
    p.x = v.x - 0.35f * v.V + r(1.35f * v.V);
    p.y = v.y + 0.05f * v.U + r(v.U);
    p.phase = r(6.283f);
    p.rot = r(360.0f);
    // A life of 40 marks the falling kinds: the tick reads a value above 39 as "not landed yet"
    // and shortens it on landing. Rising and blowing kinds overwrite it with a real duration
    // below.
    p.life = 40.0f;
    p.kind = kind;
    switch (kind) {
    case kLeaf:
        p.z = 70 + r(100), p.vx = 26 + r(18), p.vz = -(10 + r(10)), p.size = 10 + r(4), p.life = 40, p.rotSpeed = r(320) - 160;
        p.color = map301 ? pick({{70, 128, 44}, {92, 150, 52}, {118, 168, 60}, {58, 108, 40}})
                         : pick({{96, 176, 58}, {128, 198, 70}, {176, 206, 80}, {206, 180, 70}});
        break;
    case kPetal:
        p.z = 70 + r(100), p.vx = 20 + r(16), p.vz = -(8 + r(7)), p.size = 8 + r(3), p.life = 40, p.rotSpeed = r(280) - 140;
        p.color = pick({{255, 150, 190}, {255, 200, 222}, {246, 116, 168}});
        break;
    case kEmber:
        p.z = 0, p.vx = 4 + r(8), p.vz = 22 + r(24), p.size = 3 + r(2), p.life = 2.5f + r(1.5f), p.rotSpeed = 0;
        p.color = {255, 120, 30, 255};
        break;
    case kSand:
        p.z = 2 + r(8), p.vx = 110 + r(60), p.vz = 0, p.size = 3 + r(1.5f), p.life = 1.4f + r(1.2f), p.rotSpeed = 0;
        p.color = {226, 196, 136, 255};
        break;
    case kDust:
        p.z = 10 + r(70), p.vx = r(13) - 5, p.vz = r(8) - 3, p.size = 3.5f + r(2), p.life = 5 + r(4), p.rotSpeed = 0;
        p.color = {255, 214, 150, 255};
        break;
    case kAsh:
        p.z = 80 + r(120), p.vx = 8 + r(10), p.vz = -(8 + r(6)), p.size = 5 + r(2), p.life = 40, p.rotSpeed = r(180) - 90;
        p.color = {150, 148, 152, 255};
        break;
    case kSpark:
        p.z = 0, p.vx = 0, p.vz = 12 + r(14), p.size = 8 + r(4), p.life = 2.5f + r(2), p.rotSpeed = 0;
        p.color = pick({{120, 220, 255}, {190, 140, 255}});
        break;
    case kBubble:
        p.z = 0, p.vx = 0, p.vz = 20 + r(16), p.size = 8 + r(6), p.life = 4 + r(3), p.rotSpeed = 0;
        p.color = {176, 232, 255, 255};
        break;
    default:
        p.z = 80 + r(120), p.vx = 8 + r(10), p.vz = -(14 + r(10)), p.size = 4 + r(3), p.life = 40, p.rotSpeed = 0;
        p.color = {248, 251, 255, 255};
        break;
    }
    // Set after the switch because it depends on vx; a fall moves down the map at 0.42 of its
    // sideways speed.
    p.vy = 0.42f * p.vx;
    // A random starting age, at most 1.5 seconds, keeps a batch created in one tick from fading in
    // and out together.
    p.age = r(std::min(3.0f, p.life) * 0.5f);
    return p;
}

// Main particle kind and base count of an ambient kind.
void mainKindOf(int ambient, int mapId, float snow, std::uint8_t& kind, int& count) {
    // Indexed by the map's ambient number, which is not the AmbientKind value: ambient 1 is calm
    // snow (kind 8) and ambient 4 is petals (kind 1).
    static const std::uint8_t kKinds[9] = {kLeaf, kCalmSnow, kEmber, kSand, kPetal, kDust, kAsh, kSpark, kBubble};
    static const int kCounts[9] = {10, 16, 18, 12, 14, 14, 12, 10, 10};
    const int a = std::clamp(ambient, 0, 8);
    kind = kKinds[a];
    count = kCounts[a];
    if (a == 0 && mapId == 301) count = 22;
    // Calm snow gives way once the snow amount passes 0.3; topUp keeps this 0, so no new flakes
    // are added.
    if (a == 1 && snow > 0.3f) count = 0;
}

// The water cells in view into the scratch list.
void waterInView(Game& game, const View& v) {
    EnvironmentState& env = game.world->env;
    auto& out = env.cellScratch;
    // Cleared before the checks, so a map without a usable water grid leaves an empty list and not
    // the cells of an earlier frame.
    out.clear();
    // The cell count has to match columns times rows, since the loop below indexes by row *
    // waterCols + col without further checks.
    if (env.waterCols <= 0 || env.waterRows <= 0 ||
        env.waterCells.size() != static_cast<std::size_t>(env.waterCols) * static_cast<std::size_t>(env.waterRows))
        return;
    // The view can reach past the map, so the range is held to the grid. A view wholly outside
    // gives c0 > c1 and the loops add nothing.
    const int c0 = std::max(clampToInt<int>(v.x / kGroundCell), 0), c1 = std::min(clampToInt<int>((v.x + v.V) / kGroundCell), env.waterCols - 1);
    const int r0 = std::max(clampToInt<int>(v.y / kGroundCell), 0), r1 = std::min(clampToInt<int>((v.y + v.U) / kGroundCell), env.waterRows - 1);
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            if (env.waterCells[static_cast<std::size_t>(row) * static_cast<std::size_t>(env.waterCols) + static_cast<std::size_t>(col)])
                out.emplace_back(col, row);
}

void countKinds(const std::vector<AmbientParticle>& list, std::array<int, 32>& counts) {
    counts.fill(0);
    // Kinds above 31 share the last counter instead of writing past the array.
    for (const AmbientParticle& p : list) ++counts[std::min<std::size_t>(p.kind, 31u)];
}

void drawLower(Game& game, const FxView& fx, const View& v) {
    EnvironmentState& env = game.world->env;
    const float daylight = 1.0f - env.nightAmount;
    const float zoom = fx.zoom;
    for (const AmbientParticle& p : env.ambientParticles) {
        // Fades in over the first 0.6 seconds and out over the last 0.8. At age 0.3 of a 40 second
        // life it is 0.5.
        const float f = std::min(p.age / 0.6f, 1.0f) * std::min(std::max(p.life - p.age, 0.0f) / 0.8f, 1.0f);
        // Share of the life already spent, 0 to 1; a life of 0 or less counts as finished, which
        // avoids the division.
        const float t = p.life > 0.0f ? p.age / p.life : 1.0f;
        switch (p.kind) {
        case kGlint: {
            // Rises from 0 to a peak at half the life and back to 0. Full night leaves 55 percent
            // of the daytime brightness.
            const float a = std::sin(kPi * t) * 0.75f * (0.45f * daylight + 0.55f);
            drawFxSprite(game, fx, kFxGlow, p.x, p.y, 1.3f * p.size, 0.24f * p.size, 0, particleRgb(235, 250, 255), a, true);
            drawFxSprite(game, fx, kFxGlow, p.x, p.y, 0.5f * p.size, 0.1f * p.size, 0, particleRgb(255, 255, 255), a, true);
            // The phase of a glint was drawn from 0 to 1, so roughly one in eight also gets the
            // turning star.
            if (p.phase < 0.12f && zoom > 0.0f) {
                const float k = std::min(1.2f * a, 1.0f);
                drawFxSprite(game, fx, kFxStar, p.x, p.y, 7.0f, 7.0f, 50.0f * p.age, particleRgb(255, 255, 255), k, true);
            }
            break;
        }
        case kRing: {
            // The ring widens from 3 to size + 3 while both layers fade to nothing; the 2.0 to 0.9
            // proportions make it lie flat on the water.
            const float g = t * p.size + 3.0f;
            FxView plain = fx;
            plain.light = plain.blue = 1.0f;
            drawFxSprite(game, plain, kFxRing, p.x, p.y, 2.0f * g, 0.9f * g, 0, particleRgb(235, 248, 255), 0.55f * (1.0f - t), false);
            drawFxSprite(game, fx, kFxRing, p.x, p.y, 2.0f * g, 0.9f * g, 0, particleRgb(235, 248, 255), 0.25f * (1.0f - t), true);
            break;
        }
        case kFountainDrop: {
            const float e = std::min(p.age / 0.15f, 1.0f) * 0.85f;
            drawFxSprite(game, fx, kFxGlow, p.x, p.y - p.z, 2.4f * p.size, 2.4f * p.size, 0, particleRgb(150, 215, 255), 0.45f * e, true);
            drawFxSprite(game, fx, kFxGlow, p.x, p.y - p.z, p.size, 1.3f * p.size, 0, particleRgb(235, 250, 255), e, true);
            break;
        }
        case kBird: {
            const float b = 0.85f * f;
            // The shadow and wings are drawn in screen units, so camera offset and zoom are
            // applied by hand here. The shadow sits at the ground position, while the body is
            // raised by z.
            const float sx = (p.x - fx.camX) * zoom, sy = (p.y - fx.camY) * zoom;
            if (p.z > 0.0f) drawSoftShadow(game, sx, sy, 12.0f * zoom, 4.0f * zoom, 0.12f * f * daylight);
            const float by = (p.y - p.z - fx.camY) * zoom;
            // The wing tips swing between 0.5 below and 6.5 above the body before zooming; the
            // phase keeps the birds of a flight from beating in step.
            const float lift = (3.5f * std::sin(9.0f * p.age + p.phase) + 3.0f) * zoom;
            // Half the stroke width, held so that a wing is at least 1.2 pixels thick when zoomed
            // far out.
            const float thick = std::max(1.6f * zoom, 1.2f) * 0.5f;
            // The colour channels are multiplied by the opacity along with alpha, so a fading bird
            // does not turn brighter than its coverage.
            const auto c = static_cast<std::uint32_t>(28.0f * b) | (static_cast<std::uint32_t>(26.0f * b) << 8) |
                           (static_cast<std::uint32_t>(32.0f * b) << 16) | (static_cast<std::uint32_t>(255.0f * b) << 24);
            auto wing = [&](float x0, float y0, float x1, float y1) {
                const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
                // A wing of zero length has no direction, and the normal below would divide by
                // zero.
                if (len <= 0.0f) return;
                const float nx = -dy / len * thick, ny = dx / len * thick;
                game.renderer->drawQuadAt(game.renderer->whiteTexture, x0 + nx, x1 + nx, x1 - nx, x0 - nx, y0 + ny, y1 + ny, y1 - ny,
                                          y0 - ny, 0, 0, 1, 1, c);
            };
            wing(sx - 9.0f * zoom, by - lift, sx, by);
            wing(sx, by, sx + 9.0f * zoom, by - lift);
            break;
        }
        case kCloud: {
            FxView plain = fx;
            plain.light = plain.blue = 1.0f;
            // Colour 0 makes this a black patch, the shade of a cloud on the ground. It takes 4
            // seconds to fade in, peaks at 0.12, and weakens with night and rain.
            drawFxSprite(game, plain, kFxGlow, p.x, p.y, p.size, 0.55f * p.size, 0, 0,
                         std::min(0.25f * p.age, 1.0f) * 0.12f * daylight * (1.0f - env.rainAmount), false);
            break;
        }
        // Left to drawFireflies, which runs after the washes.
        case kFirefly: break;
        default: {
            const bool falling = p.kind == kLeaf || p.kind == kPetal || p.kind == kAsh || p.kind == kCalmSnow;
            if (falling && p.z > 0.5f) {
                const float sx = (p.x - fx.camX) * zoom, sy = (p.y - fx.camY) * zoom;
                drawSoftShadow(game, sx, sy, 1.5f * p.size * zoom, 0.55f * p.size * zoom, 0.16f * f);
            }
            const float a = 0.9f * f;
            // Squeezes the height of leaves and petals between 0.45 and 1 so they seem to tumble;
            // once landed they keep a fixed 0.6.
            const float flutter = p.z > 0.0f ? 0.45f + 0.55f * std::fabs(std::cos(3.5f * p.age + p.phase)) : 0.6f;
            const std::uint32_t c = packRgb(p.color);
            const float y = p.y - p.z;
            switch (p.kind) {
            case kLeaf: drawFxSprite(game, fx, kFxLeaf, p.x, y, 1.9f * p.size, 1.35f * p.size * flutter, p.rot, c, a, false); break;
            case kPetal: drawFxSprite(game, fx, kFxPetal, p.x, y, p.size, p.size * flutter, p.rot, c, a, false); break;
            case kEmber:
                drawFxSprite(game, fx, kFxGlow, p.x, y, 4.0f * p.size, 4.0f * p.size, 0, c, 0.6f * a, true);
                drawFxSprite(game, fx, kFxGlow, p.x, y, p.size, p.size, 0, c, a, true);
                break;
            case kSand: drawFxSprite(game, fx, kFxBall, p.x, y, p.size, p.size, p.rot, c, 0.7f * a, false); break;
            case kDust:
                drawFxSprite(game, fx, kFxGlow, p.x, y, p.size, p.size, 0, c, a * (0.5f + 0.3f * std::sin(2.3f * p.age + p.phase)), true);
                break;
            case kAsh: drawFxSprite(game, fx, kFxFlake, p.x, y, p.size, p.size, p.rot, c, a, false); break;
            case kSpark: drawFxSprite(game, fx, kFxStar, p.x, y, p.size, p.size, 40.0f * p.age, c, 0.7f * a, true); break;
            case kBubble: drawFxSprite(game, fx, kFxBubble, p.x, y, p.size, p.size, p.rot, c, a, false); break;
            default: drawFxSprite(game, fx, kFxSoftDot, p.x, y, p.size, p.size, p.rot, c, a, false); break;
            }
            break;
        }
        }
    }
    (void)v;
}

void fountainLight(Game& game, const FxView& fx) {
    const float clock = static_cast<float>(game.gameTime);
    // Seven glints circle the fountain, their place computed from the game clock and index alone,
    // so nothing is stored. s runs from 0.25 to 0.8, giving a sideways reach of 23 to about 74
    // units.
    for (int j = 0; j < 7; ++j) {
        const float fj = static_cast<float>(j);
        const float s = (0.5f * std::sin(1.7f * fj + 0.7f * clock) + 0.5f) * 0.55f + 0.25f;
        const float a = (0.06f * fj + 0.35f) * clock + 0.9f * fj;
        drawFxSprite(game, fx, kFxGlow, 1052.0f + 92.0f * s * std::cos(a), 700.0f + 38.0f * s * std::sin(a), 34, 7, 25.0f * std::cos(a),
                     particleRgb(220, 245, 255), 0.2f * std::sin(fj + 2.3f * clock) + 0.38f, true);
    }
    const float p = 0.5f * std::sin(1.6f * clock) + 0.5f;
    drawFxSprite(game, fx, kFxGlow, 1052, 560, 120, 190, 0, particleRgb(110, 200, 255), 0.1f * p + 0.14f, true);
    drawFxSprite(game, fx, kFxGlow, 1052, 696, 184, 76, 0, particleRgb(90, 190, 255), 0.06f * p + 0.1f, true);
}

void tickLower(Game& game) {
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    // Limited to a tenth of a second, so a long pause does not throw particles across the map, and
    // a clock that went back gives no movement.
    const float dt = static_cast<float>(std::clamp(clock - env.ambientLastTick, 0.0, 0.1));
    env.ambientLastTick = clock;
    const int mapId = game.world->mapId;
    // Particles hold positions of the old map, so a change of map drops them all; the first birds
    // then wait 6 to 14 seconds.
    if (mapId != env.ambientMapId) {
        env.ambientParticles.clear();
        env.ambientMapId = mapId;
        env.flightNext = clock + 6.0 + r(8.0f);
    }
    const FxView fx = worldFxView(game);
    const float zoom = fx.zoom;
    // Screen size divided by zoom gives world units: 1280 pixels at zoom 2 show 640 units.
    const View v{fx.camX, fx.camY, fx.width / zoom, fx.height / zoom};
    const float q = game.fxLevel >= 2 ? 1.0f : game.fxLevel == 1 ? 0.55f : 0.25f;
    const bool allowed = weatherAllowed(game);
    const bool rainy = env.rainAmount > 0.3f;
    const float daylight = 1.0f - env.nightAmount;
    const int ambient = mapAmbientKind(mapId);
    auto& list = env.ambientParticles;
    std::array<int, 32> counts{};
    // Counted afresh in every tick, then raised by the loops below as they add. A lowered target
    // removes nothing by itself; the surplus runs out with its own life.
    countKinds(list, counts);

    // Main kind.
    std::uint8_t kind = 0;
    int count = 0;
    mainKindOf(ambient, mapId, env.snowAmount, kind, count);
    // Dust (5) and bubbles (8) do not depend on the weather, so they appear even where it is not
    // allowed or while it rains.
    if ((allowed && !rainy) || ambient == 5 || ambient == 8) {
        if (game.mobile) count = count * 3 / 4;
        for (int target = topUp(count, q); counts[kind] < target; ++counts[kind]) list.push_back(mainParticle(kind, v, mapId == 301));
    }
    // Map 301: purple petals, glowing sparks and the fountain.
    if (mapId == 301 && allowed) {
        if (!rainy) {
            // Shares the petal counter with the main kind, so petals added above count towards
            // this target as well.
            for (int target = topUp(game.mobile ? 6 : 9, q); counts[kPetal] < target; ++counts[kPetal]) {
                AmbientParticle p;
                p.kind = kPetal;
                p.x = v.x - 0.35f * v.V + r(1.35f * v.V);
                p.y = v.y + 0.05f * v.U + r(v.U);
                p.z = 70 + r(100), p.vx = 20 + r(16), p.vz = -(8 + r(7)), p.size = 8 + r(3), p.rotSpeed = r(280) - 140;
                p.phase = r(6.283f), p.life = 40, p.age = 0;
                p.color = pick({{176, 120, 232}, {150, 96, 214}, {206, 156, 246}});
                // Needs the vx set above; without it the petals would fall without drifting down
                // the map.
                p.vy = 0.42f * p.vx;
                list.push_back(p);
            }
        }
        for (int target = topUp(game.mobile ? 9 : 14, q); counts[kSpark] < target; ++counts[kSpark]) {
            AmbientParticle p;
            p.kind = kSpark;
            p.x = v.x + r(v.V), p.y = v.y + 0.1f * v.U + r(0.9f * v.U);
            p.vx = r(8) - 4, p.vz = 10 + r(12), p.size = 7 + r(4), p.life = 3 + r(2.5f), p.phase = r(6.283f);
            p.color = pick({{120, 255, 200}, {140, 230, 255}, {190, 255, 150}});
            list.push_back(p);
        }
        // Drops are made only near the view. The margin below is larger, 300 against 200, because
        // the water stands well above its ground point and shows before that point does.
        if (1052.0f >= v.x - 200.0f && 1052.0f <= v.x + v.V + 200.0f && 700.0f >= v.y - 200.0f && 700.0f <= v.y + v.U + 300.0f) {
            for (int target = topUp(game.mobile ? 46 : 70, q); counts[kFountainDrop] < target; ++counts[kFountainDrop]) {
                AmbientParticle p;
                p.kind = kFountainDrop;
                const float a = r(6.283f);
                p.x = 1052.0f + 10.0f * std::cos(a), p.y = 700.0f + 4.0f * std::sin(a);
                // Drops start 88 to 104 high and still rise at 28 to 58 per second, so under the
                // pull of 150 they land after about 1.3 to 1.6 seconds.
                p.z = 88 + r(16);
                const float s = 18 + r(22);
                p.vx = s * std::cos(a), p.vy = 0.42f * s * std::sin(a), p.vz = 28 + r(30);
                p.size = 3.5f + r(2.5f), p.life = 3, p.phase = r(1);
                list.push_back(p);
            }
        }
    }
    // Water glints and rain rings.
    waterInView(game, v);
    const auto& water = env.cellScratch;
    const int n = static_cast<int>(water.size());
    if (n > 0) {
        // Picks a random visible water cell and a point in its inner 80 percent, so glints and
        // rings keep off the cell's border. It relies on n > 0 for the remainder.
        auto onWater = [&](AmbientParticle& p) {
            const auto& cell = water[static_cast<std::size_t>(fxRand() % n)];
            p.x = (static_cast<float>(cell.first) + 0.1f + r(0.8f)) * kGroundCell;
            p.y = (static_cast<float>(cell.second) + 0.1f + r(0.8f)) * kGroundCell;
        };
        // Grows with the visible water up to a cap: 60 cells ask for 23 glints at full quality and
        // 6 at 0.25.
        const int glints = std::max(static_cast<int>(std::min(static_cast<float>(n / 3 + 3), game.mobile ? 34.0f : 50.0f) * q + 0.5f), 1);
        for (; counts[kGlint] < glints; ++counts[kGlint]) {
            AmbientParticle p;
            p.kind = kGlint;
            onWater(p);
            p.life = 1.1f + r(0.8f), p.size = 12 + r(12), p.vx = 4 + r(5), p.phase = r(1);
            list.push_back(p);
        }
        // Adds up fractions of a ring over the frames, so the rate does not depend on the frame
        // rate. With 132 cells at full quality it gives 1 ring a second when dry and 6 at rain
        // amount 1.
        env.rainRingAcc += (5.0 * env.rainAmount + 1.0) * dt * std::min(n / 220.0 + 0.4, 4.0) * q;
        while (env.rainRingAcc >= 1.0) {
            env.rainRingAcc -= 1.0;
            AmbientParticle p;
            p.kind = kRing;
            onWater(p);
            p.life = 1.4f + r(0.6f), p.size = 16 + r(10);
            list.push_back(p);
        }
    }
    // Clouds.
    const int cloudTarget = allowed && daylight > 0.3f && !rainy ? 3 : 0;
    for (; counts[kCloud] < cloudTarget; ++counts[kCloud]) {
        AmbientParticle p;
        p.kind = kCloud;
        // The huge life means that a cloud does not end by age but by leaving the view or by a
        // target of 0.
        p.size = 700 + r(300), p.vx = 14 + r(6), p.vy = 0.42f * p.vx, p.life = 1e9f;
        // With no cloud present the first is placed within the view, already past its 4 second
        // fade. Later ones enter from beyond the left edge.
        if (counts[kCloud] == 0 || list.empty()) p.x = v.x - 0.2f * v.V + r(1.2f * v.V), p.age = 5;
        else p.x = v.x - 0.6f * p.size, p.age = 0;
        p.y = v.y - 0.3f * v.U + r(1.2f * v.U);
        list.push_back(p);
    }
    // A V of birds crossing.
    if (allowed && daylight > 0.5f && !rainy && (ambient == 0 || ambient == 1 || ambient == 3 || ambient == 4) && clock >= env.flightNext) {
        // Set before the birds are made, so one flight starts and the next waits 28 to 55 seconds.
        env.flightNext = clock + 28.0 + r(27.0f);
        const float baseY = v.y + 0.1f * v.U + r(0.6f * v.U);
        const int birds = 3 + fxRand() % 3;
        for (int j = 0; j < birds; ++j) {
            AmbientParticle p;
            p.kind = kBird;
            p.x = v.x - 60.0f - 22.0f * static_cast<float>(j);
            // Integer division pairs the birds into two arms: for j = 0 to 4 the offsets are 0,
            // -12, 12, -24 and 24, with every bird 22 units further back.
            p.y = baseY + 12.0f * static_cast<float>((j + 1) / 2) * (j % 2 ? -1.0f : 1.0f);
            p.z = 150 + r(25), p.vx = 80 + r(12), p.vy = 0.42f * p.vx, p.life = 60, p.phase = r(6.283f);
            list.push_back(p);
        }
    }
    // Fireflies.
    const int fireflyTarget = (ambient == 0 || ambient == 4) && allowed && !rainy ? static_cast<int>(env.nightAmount * 16.0f * q) : 0;
    // The target follows the night: an amount of 0.5 at full quality asks for 8, and by day it is
    // 0.
    for (; counts[kFirefly] < fireflyTarget; ++counts[kFirefly]) {
        AmbientParticle p;
        p.kind = kFirefly;
        p.x = v.x + r(v.V), p.y = v.y + 0.15f * v.U + r(0.85f * v.U), p.z = 8 + r(32), p.phase = r(6.283f), p.life = 8 + r(6);
        list.push_back(p);
    }
    // Move.
    env.ambientBorn.clear();
    const float c = static_cast<float>(clock);
    for (AmbientParticle& p : list) {
        p.age += dt;
        // A sideways sway in step with the clock but shifted by each particle's phase, so
        // neighbours do not swing together.
        const float w = std::sin(p.phase + 1.7f * c);
        switch (p.kind) {
        case kLeaf:
        case kPetal:
        case kAsh:
        case kCalmSnow:
            if (p.z > 0.0f) {
                p.x += (10.0f * w + p.vx) * dt, p.y += p.vy * dt, p.z += p.vz * dt, p.rot += p.rotSpeed * dt;
            }
            if (p.z <= 0.0f) {
                p.z = 0.0f;
                // On landing the 40 second life becomes one more second on the ground, enough for
                // the 0.8 second fade. The shortened value is below 39, so later ticks do not
                // extend it again.
                if (p.life > 39.0f) p.life = p.age + 1.0f;
            }
            break;
        case kEmber:
        case kSpark:
        case kBubble: p.x += (6.0f * w + p.vx) * dt, p.z += p.vz * dt; break;
        case kDust: p.x += (4.0f * w + p.vx) * dt, p.z += p.vz * dt; break;
        case kSand: p.x += p.vx * dt, p.y += 0.42f * p.vx * dt; break;
        case kGlint: p.x += p.vx * dt; break;
        case kFountainDrop:
            p.x += p.vx * dt, p.y += p.vy * dt, p.z += p.vz * dt;
            p.vz -= 150.0f * dt;
            if (p.z <= 0.0f) {
                // A negative life marks a particle for removal after the loop.
                p.life = -1.0f;
                // The phase lies between 0 and 1, so about 22 percent of the drops leave a ring
                // where they land.
                if (p.phase < 0.22f) {
                    AmbientParticle ring;
                    ring.kind = kRing, ring.x = p.x, ring.y = p.y, ring.life = 0.9f + r(0.5f), ring.size = 10 + r(8);
                    env.ambientBorn.push_back(ring);
                }
            }
            // Skips the age and view checks below, so a drop ends by reaching the ground.
            continue;
        case kBird:
            p.x += p.vx * dt, p.y += p.vy * dt;
            if (p.x > v.x + v.V + 120.0f) p.life = -1.0f;
            break;
        case kCloud:
            p.x += p.vx * dt, p.y += p.vy * dt;
            // Clouds drift right and down, so only those two edges are tested, with the size added
            // so that no visible part is cut off.
            if (p.x - p.size > v.x + v.V + 200.0f || p.y - p.size > v.y + v.U + 300.0f || cloudTarget == 0) p.life = -1.0f;
            break;
        case kFirefly:
            p.x += 9.0f * std::sin(0.6f * c + p.phase) * dt, p.y += 5.0f * std::cos(1.3f * p.phase + 0.5f * c) * dt;
            // When they are no longer wanted, fireflies get at most half a second more; min keeps
            // a shorter remaining life as it is.
            if (fireflyTarget == 0) p.life = std::min(p.life, p.age + 0.5f);
            break;
        default: break;
        }
        if (p.age >= p.life) p.life = -1.0f;
        // Drops whatever is more than 0.6 of a view away, so the counters free up and the next
        // tick refills near the camera. Clouds are exempt, being large and having their own test.
        if (p.kind != kCloud && (p.x < v.x - 0.6f * v.V || p.x > v.x + 1.6f * v.V || p.y < v.y - 0.6f * v.U || p.y > v.y + 1.6f * v.U))
            p.life = -1.0f;
    }
    std::erase_if(list, [](const AmbientParticle& p) { return p.life < 0.0f; });
    // Added after the removal, so new rings are first aged in the next tick but already belong to
    // the list drawn below.
    list.insert(list.end(), env.ambientBorn.begin(), env.ambientBorn.end());
    if (mapId == 301) fountainLight(game, fx);
    drawLower(game, fx, v);
}

void drawFireflies(Game& game) {
    EnvironmentState& env = game.world->env;
    FxView fx = worldFxView(game);
    fx.light = fx.blue = 1.0f;
    for (const AmbientParticle& p : env.ambientParticles) {
        if (p.kind != kFirefly) continue;
        // The negative half of the sine is cut to 0, so a firefly glows for about 1.65 seconds and
        // stays dark as long. Squaring it below sharpens the flash.
        const float s = std::max(std::sin(1.9f * p.age + p.phase), 0.0f);
        const float v = s * s * std::min(p.age / 1.5f, 1.0f) * env.nightAmount;
        drawFxSprite(game, fx, kFxGlow, p.x, p.y - p.z, 16, 16, 0, particleRgb(190, 255, 110), 0.55f * v, true);
        drawFxSprite(game, fx, kFxGlow, p.x, p.y - p.z, 4, 4, 0, particleRgb(250, 255, 220), v, true);
    }
}

}  // namespace

void tickAmbientParticles(Game& game, bool upper) {
    if (!game.renderer) return;
    // Both passes draw from the effect strip, so it is made here if it does not exist yet.
    if (!fxStrip(game)) game.makeFxTextures();
    if (upper) drawFireflies(game);
    else tickLower(game);
}

void drawAmbientParticles(Game& game) {
    if (!game.renderer) return;
    EnvironmentState& env = game.world->env;
    // The floor of 0.01 keeps the divisions by dp below from hitting zero.
    const float dp = game.ui ? std::max(game.ui->dpRatio(), 0.01f) : 1.0f;
    const FxView fx = worldFxView(game);
    // Weather particles live in screen units, so they are moved against the camera to stay in
    // place over the map. A changed zoom makes the two camera positions incomparable, and the
    // shift is skipped.
    if (env.weatherZoom > 0.0f && std::fabs(env.weatherZoom - fx.zoom) < 0.0001f) {
        const float dx = (fx.camX - env.weatherCamX) * fx.zoom / dp, dy = (fx.camY - env.weatherCamY) * fx.zoom / dp;
        // A jump of 300 or more, such as a teleport, is not followed; the particles stay where
        // they are on the screen.
        if (std::fabs(dx) < 300.0f && std::fabs(dy) < 300.0f)
            for (WeatherParticle& p : env.weatherParticles) {
                p.x -= dx, p.y -= dy;
                // extra moves with y here, so the distance between the two is kept.
                if (p.kind == 0) p.extra -= dy;
            }
    }
    // Stored even when the shift was skipped, so the next frame is compared with this one and not
    // with an older camera.
    env.weatherCamX = fx.camX, env.weatherCamY = fx.camY, env.weatherZoom = fx.zoom;
    updateWeather(game, fx.width / dp, fx.height / dp, false);
    tickAmbientParticles(game, false);
    drawGroundScreenFx(game);
    drawWeatherTint(*game.renderer, fxStrip(game), fx.width, fx.height, env.nightAmount, env.rainAmount, env.snowAmount, env.sunAmount,
                    game.gameTime, false);
    if (env.nightAmount > 0.02f && weatherAllowed(game)) drawNightLights(game, env.nightAmount, false);
    // Comes after the tint and night lights, so the wash does not cover the fireflies; rain and
    // snow follow on top.
    tickAmbientParticles(game, true);
    drawParticles(*game.renderer, fxStrip(game), env.weatherParticles, dp, env.rainAmount, env.snowAmount);
}

}  // namespace qz
