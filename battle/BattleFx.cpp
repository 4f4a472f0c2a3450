// The generated effect textures and the small helpers that draw with them.
#include "battle/BattleFx.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "util/Numeric.h"
#include "world/WorldState.h"
#include "world/env/KoSkins.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Eases from 0 at e0 to 1 at e1 and stays flat outside them. e1 must differ from e0, since their
// difference is the divisor. A v midway between them gives s = 0.5 and so 0.5.
float smoothstep(float e0, float e1, float v) {
    const float s = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

// The clamp comes before the cast because converting a float outside the byte's range is
// undefined. The fraction is dropped, so 0.5 becomes 127.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

// Coverage and shade (negative: none) of one strip cell at the centred
// coordinates (x, y) in (-1, 1).
void fxCellAt(int cell, float x, float y, float& a, float& c) {
    // In the cell's corners r reaches about 1.41, so 1 - r goes negative there. The max(..., 0)
    // calls below keep such values out of pow, which gives NaN for a negative base with a
    // fractional exponent.
    const float r = std::sqrt(x * x + y * y);
    c = -1.0f;
    switch (cell) {
    case kFxGlow: a = std::pow(std::max(1.0f - r, 0.0f), 2.2f); break;
    case kFxLeaf: {
        // Half the leaf's height at this x: 0.42 in the middle column, narrowing to nothing at
        // both tips.
        const float h = 0.42f * std::pow(std::max(1.0f - x * x, 0.0f), 0.8f);
        a = 1.0f - smoothstep(h - 0.06f, h + 0.04f, std::fabs(y));
        const float m = std::fabs(x) < 0.85f ? 1.0f : 0.0f;
        // A vein along y = 0 is darkened by up to 35%, and m stops it short of the tips. The
        // second factor shades the leaf from light at the top to dark at the bottom. At the centre
        // this gives 0.65 * 0.78, about 0.51.
        c = (1.0f - (1.0f - smoothstep(0.0f, 0.07f, std::fabs(y))) * 0.35f * m) * (0.78f - 0.22f * y);
        break;
    }
    case kFxPetal: {
        // The x * x term bends the ellipse, so the petal curves instead of lying symmetric about y
        // = 0.
        const float py = (1.0f - x * x) * 0.15f + 1.6f * y;
        const float d = std::sqrt((1.1f * x) * (1.1f * x) + py * py);
        // The same easing as smoothstep, written out. The edge runs from d = 0.77 to 0.91 on the
        // left half and moves inward as x grows, which makes the two ends differ.
        const float t = std::clamp((d - 0.85f + 0.25f * std::max(x, 0.0f) + 0.08f) / 0.14f, 0.0f, 1.0f);
        a = 1.0f - t * t * (3.0f - 2.0f * t);
        c = (1.0f - r) * 0.1f + 0.9f;
        break;
    }
    case kFxSoftDot: a = 1.0f - smoothstep(0.35f, 1.0f, r); break;
    case kFxBall:
        a = 1.0f - smoothstep(0.7f, 0.95f, r);
        // Lit from the upper left. The value can pass 1 there, and makeStripPixels clamps it.
        c = 0.95f - (x + y) * 0.25f * 0.5f;
        break;
    case kFxFlake: {
        const float th = std::atan2(y, x);
        // An uneven outline whose radius stays between 0.42 and 0.98, inside the cell. The angle
        // is multiplied by whole numbers so that the outline closes where atan2 jumps from pi to
        // -pi.
        const float rr = std::sin(3.0f * th + 1.0f) * 0.18f + 0.7f + std::sin(7.0f * th) * 0.1f;
        a = 1.0f - smoothstep(rr - 0.12f, rr, r);
        c = 0.85f;
        break;
    }
    case kFxStar: {
        const float glow = std::max(1.0f - 1.6f * r, 0.0f);
        const float ay = std::max(1.0f - std::fabs(y), 0.0f), ax = std::max(1.0f - std::fabs(x), 0.0f);
        // The brightest of a round core and two thin rays wins, so they don't add up where they
        // cross. At (0, 0.5) the core gives 0.04 and the vertical ray 0.125, so a is 0.125.
        a = std::max({glow * glow, std::max(1.0f - 9.0f * std::fabs(x), 0.0f) * ay * ay * ay,
                      ax * ax * ax * std::max(1.0f - 9.0f * std::fabs(y), 0.0f)});
        break;
    }
    case kFxBubble: {
        const float ring = (r - 0.82f) / 0.07f;
        // A bright rim around r = 0.82, a small highlight at the upper left and a faint film
        // inside. They are summed, hence the cap at 1.
        a = std::min(0.9f * std::exp(-ring * ring) +
                         std::exp(-((x + 0.35f) * (x + 0.35f) + (y + 0.38f) * (y + 0.38f)) / 0.025f) +
                         (r < 0.82f ? 0.08f : 0.0f),
                     1.0f);
        break;
    }
    case kFxStreak: a = std::pow(std::max(1.0f - x * x, 0.0f), 1.5f) * std::exp(-y * y / 0.02f); break;
    // kFxRing has no case of its own and is drawn here, as is any other value without a case.
    default: {
        const float ring = (r - 0.8f) / 0.09f;
        a = std::exp(-ring * ring);
        break;
    }
    }
}

// Colour bytes with the given alpha byte.
std::uint32_t packColor(int r, int g, int b, int a) {
    // Each channel is clamped before the shift, or a value such as 300 would spill into the next
    // channel.
    auto byte = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

}  // namespace

FxCellUv fxCellUv(int cell) {
    // The strip holds ten cells side by side; an index outside them takes the nearest one.
    const float k = static_cast<float>(std::clamp(cell, 0, 9));
    // The edges are pulled in by half a texel so that filtering doesn't pick up the neighbouring
    // cell. Cell 2 spans 128.5 to 191.5 of the 640 texels.
    return FxCellUv{(64.0f * k + 0.5f) / 640.0f, 0.5f / 64.0f, (64.0f * k + 63.5f) / 640.0f, 63.5f / 64.0f};
}

namespace {

std::vector<std::uint8_t> makeStripPixels() {
    std::vector<std::uint8_t> px(640u * 64u * 4u, 0);
    for (int row = 0; row < 64; ++row) {
        // Sampled at pixel centres, so y runs from -0.984 to 0.984 and never hits 0 or the border
        // exactly.
        const float y = ((static_cast<float>(row) + 0.5f) / 64.0f) * 2.0f - 1.0f;
        for (int col = 0; col < 64; ++col) {
            const float x = ((static_cast<float>(col) + 0.5f) / 64.0f) * 2.0f - 1.0f;
            for (int k = 0; k < 10; ++k) {
                float a = 0, c = 0;
                fxCellAt(k, x, y, a, c);
                const std::uint8_t alpha = toByte(a);
                // Colour is stored already multiplied by coverage, so the drawing code has to
                // scale its tints by alpha too. A cell without a shade becomes plain white at that
                // coverage.
                const std::uint8_t grey = c < 0.0f ? alpha : toByte(a * std::clamp(c, 0.0f, 1.0f));
                // A row of the strip crosses all ten cells, so the stride is 640 pixels and cell k
                // starts 64 * k pixels in. Row 2, column 3 of cell 1 is pixel 1347, byte 5388.
                std::uint8_t* p = &px[(static_cast<std::size_t>(row) * 640u + static_cast<std::size_t>(64 * k + col)) * 4u];
                p[0] = p[1] = p[2] = grey;
                p[3] = alpha;
            }
        }
    }
    return px;
}

std::vector<std::uint8_t> makeFadePixels() {
    std::vector<std::uint8_t> px(128u * 128u * 4u, 0);
    for (int row = 0; row < 128; ++row) {
        const float y = ((static_cast<float>(row) + 0.5f) / 128.0f) * 2.0f - 1.0f;
        for (int col = 0; col < 128; ++col) {
            const float x = ((static_cast<float>(col) + 0.5f) / 128.0f) * 2.0f - 1.0f;
            const float d = std::sqrt(x * x + y * y);
            // Dividing by the square root of 2 puts the corners at about 1. The middle stays
            // clear, the corners are fully opaque, and halfway along a side the value is about
            // 0.72.
            const std::uint8_t v = toByte(std::pow(smoothstep(0.18f, 0.95f, d / 1.4142f), 1.15f));
            std::uint8_t* p = &px[(static_cast<std::size_t>(row) * 128u + static_cast<std::size_t>(col)) * 4u];
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    return px;
}

}  // namespace

// Built on the first call and kept until the process ends, so the reference stays valid and later
// calls cost nothing.
const std::vector<std::uint8_t>& fxStripPixels() {
    static const std::vector<std::uint8_t> pixels = makeStripPixels();
    return pixels;
}

const std::vector<std::uint8_t>& fxFadePixels() {
    static const std::vector<std::uint8_t> pixels = makeFadePixels();
    return pixels;
}

void Game::makeFxTextures() {
    Game& game = *this;
    BattleMembers& b = *game.battle;
    // The strip stands for the whole set: once it exists, later calls do nothing. If creating it
    // fails it stays empty, and the next call tries again.
    if (b.fxStrip || !game.renderer) return;
    b.fxStrip = game.renderer->createTexture(640, 64);
    if (!b.fxStrip) return;
    const std::vector<std::uint8_t>& strip = fxStripPixels();
    game.renderer->uploadTexture(b.fxStrip, 0, 0, 640, 64, strip.data());
    b.fxFade = game.renderer->createTexture(128, 128);
    if (b.fxFade) {
        const std::vector<std::uint8_t>& fade = fxFadePixels();
        game.renderer->uploadTexture(b.fxFade, 0, 0, 128, 128, fade.data());
    }
    makeFxTexture(game, *game.renderer, game.world->env.koBackdrop);
}

// Empty until makeFxTextures has succeeded, so the drawing helpers test it before use.
const GpuTexture& fxStrip(const Game& game) { return game.battle->fxStrip; }

// Returns a kind from 0 to 8 for a map. A map that no rule names, such as 90, gets 5.
int mapAmbientKind(int mapId) {
    const char* forced = testHooks().ambient.get();
    // The forced kind is held to the same 0 to 8 range: 12 becomes 8, and text that is no number
    // becomes 0.
    if (forced) return std::clamp(std::atoi(forced), 0, 8);
    auto in = [mapId](std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), mapId) != ids.end(); };
    if (mapId == 301) return 0;
    if ((mapId >= 521 && mapId <= 524) || mapId == 531) return 8;
    if (in({34, 63, 64, 65, 71, 77, 532, 555})) return 4;
    if (in({13, 22, 31, 32, 33, 35, 43, 53, 70, 72, 81, 548, 556, 557, 559})) return 1;
    if (in({23, 44, 45, 46, 47, 69, 80, 110, 516, 517, 518, 519, 520, 577, 588, 2000, 2006, 2007})) return 2;
    if (in({14, 21, 29, 36, 37, 38, 41, 42, 54, 59, 62, 66, 67, 73, 101, 526, 529, 530, 550, 551, 553, 554, 2015}))
        return 3;
    if (in({61, 68, 525, 528, 580})) return 6;
    if (in({1, 87, 88, 300, 535, 536, 537, 578, 581, 2005, 2009})) return 7;
    if (mapId >= 2 && mapId <= 12) return 0;
    if (in({15, 16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 30, 39, 40, 49, 55, 56, 57, 58, 60, 75, 533, 549, 552, 561,
            579, 585, 2001, 2002, 2013, 2014}))
        return 0;
    if ((mapId >= 538 && mapId <= 547) || (mapId >= 150001 && mapId <= 150006)) return 0;
    return 5;
}

// Positions are only scaled, with no camera offset, so the particles stay fixed to the screen
// while the world scrolls. Kind 0 is a falling streak, 1 a spreading ring, and the rest are soft
// dots.
void drawParticles(Renderer& renderer, const GpuTexture& strip, const std::vector<WeatherParticle>& particles,
                   float scale, float rain, float snow) {
    if (!strip) return;
    // Full strength is reached at two thirds of the input: a rain of 0.5 gives 0.75, and 0.7
    // already gives 1.
    const float rainK = std::min(1.5f * rain, 1.0f), snowK = std::min(1.5f * snow, 1.0f);
    const FxCellUv ring = fxCellUv(kFxRing), dot = fxCellUv(kFxSoftDot);
    for (const WeatherParticle& p : particles) {
        const float sx = scale * p.x, sy = scale * p.y;
        if (p.kind == 0) {
            // Thickness never drops below one pixel, or streaks would break up at small scales.
            const float len = p.size * 1.3f * scale, thick = std::max(1.15f * scale, 1.0f);
            const float d = rainK * 0.5f;
            // The quad ends at the particle, which is also the pivot, so the streak trails behind
            // the direction of travel. 57.2958 turns radians into degrees.
            renderer.drawQuadRotated(renderer.whiteTexture, sx - len, sy - thick * 0.5f, len, thick, sx, sy,
                                     std::atan2(p.vy, p.vx) * 57.2958f, 0, 0, 1, 1,
                                     packColor(static_cast<int>(205 * d), static_cast<int>(218 * d),
                                               static_cast<int>(240 * d), static_cast<int>(255 * d)));
        } else if (p.kind == 1) {
            // A particle with no lifetime counts as finished, which avoids dividing by zero and
            // makes it invisible through e below.
            const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
            // The ring widens by 10 units over its life and is flattened to look as if it lay on
            // the ground. With size 4, halfway through, it is 9 wide and 2.88 high before scaling.
            const float w = (10.0f * t + p.size) * scale, h = 0.32f * w;
            const float e = (1.0f - t) * 0.7f * rainK;
            renderer.drawQuad(strip, sx - w * 0.5f, sy - h * 0.5f, w, h, ring.u0, ring.v0, ring.u1, ring.v1,
                              packColor(static_cast<int>(215 * e), static_cast<int>(228 * e),
                                        static_cast<int>(245 * e), static_cast<int>(255 * e)));
        } else {
            const float w = p.size * scale;
            // Snow fades in while its age goes from 0 to 0.6, so flakes don't pop into view.
            const float f = snowK * 0.9f * std::min(p.age / 0.6f, 1.0f);
            renderer.drawQuad(strip, sx - w * 0.5f, sy - w * 0.5f, w, w, dot.u0, dot.v0, dot.u1, dot.v1,
                              packColor(static_cast<int>(250 * f), static_cast<int>(252 * f),
                                        static_cast<int>(255 * f), static_cast<int>(255 * f)));
        }
    }
}

namespace {

// Draws one strip cell centred on the world point (x, y). Both sprite functions below end here and
// differ in the light they pass for the blue channel.
void drawStripCell(Game& game, const FxView& view, int cell, float x, float y, float w, float h, float rotation,
                   std::uint32_t rgb, float alpha, bool additive, float lightRG, float lightB) {
    const GpuTexture& strip = fxStrip(game);
    if (!strip || !game.renderer || alpha <= 0.004f) return;
    const float sw = w * view.zoom, sh = h * view.zoom;
    const float sx = (x - view.camX) * view.zoom, sy = (y - view.camY) * view.zoom;
    // Skips sprites well outside the view. The test allows a full size plus 20 pixels from the
    // centre: one 40 pixels wide is dropped on the left once its centre is beyond -60.
    if (sx + sw < -20.0f || sx - sw > view.width + 20.0f || sy + sh < -20.0f || sy - sh > view.height + 20.0f) return;
    const float t = std::clamp(alpha, 0.0f, 1.0f);
    // The colour has red in its lowest byte, as in packColor. Its top byte is ignored, because
    // opacity comes from the alpha parameter.
    const float r = static_cast<float>(rgb & 0xffu), g = static_cast<float>((rgb >> 8) & 0xffu),
                b = static_cast<float>((rgb >> 16) & 0xffu);
    // The tint is multiplied by t to match the strip's premultiplied pixels. An additive sprite
    // fades through its colour alone, so its alpha byte stays at 255.
    const std::uint32_t colour = packColor(static_cast<int>(r * t * lightRG), static_cast<int>(g * t * lightRG),
                                           static_cast<int>(b * t * lightB), additive ? 255 : static_cast<int>(255 * t));
    const FxCellUv uv = fxCellUv(cell);
    if (rotation == 0.0f)
        game.renderer->drawQuad(strip, sx - sw * 0.5f, sy - sh * 0.5f, sw, sh, uv.u0, uv.v0, uv.u1, uv.v1, colour, false,
                                additive);
    else
        game.renderer->drawQuadRotated(strip, sx - sw * 0.5f, sy - sh * 0.5f, sw, sh, sx, sy, rotation, uv.u0, uv.v0,
                                       uv.u1, uv.v1, colour, additive);
}

}  // namespace

void drawFxSprite(Game& game, const FxView& view, int cell, float x, float y, float w, float h, float rotation,
                  std::uint32_t rgb, float alpha, bool additive) {
    // Blue has its own light level, so the scene's light can shift the sprite's hue.
    drawStripCell(game, view, cell, x, y, w, h, rotation, rgb, alpha, additive, view.light, view.blue);
}

void drawFxSpriteLit(Game& game, const FxView& view, int cell, float x, float y, float w, float h, std::uint32_t rgb,
                     float alpha, bool additive) {
    // The same level goes to all three channels, so the sprite gets darker or brighter but keeps
    // its hue.
    drawStripCell(game, view, cell, x, y, w, h, 0.0f, rgb, alpha, additive, view.light, view.light);
}

// Takes colour channels from 0 to 255 and ignores the view's light levels, so a glow keeps its
// strength when the scene darkens.
void drawWorldGlow(Game& game, const FxView& view, float x, float y, float w, float h, float r, float g, float b,
                   float alpha) {
    const GpuTexture& strip = fxStrip(game);
    if (!strip || !game.renderer || alpha <= 0.004f) return;
    const float sw = w * view.zoom, sh = h * view.zoom;
    const float sx = (x - view.camX) * view.zoom, sy = (y - view.camY) * view.zoom;
    if (sx + sw < 0.0f || sx - sw > view.width || sy + sh < 0.0f || sy - sh > view.height) return;
    const float t = std::min(alpha, 1.0f);
    const FxCellUv uv = fxCellUv(kFxGlow);
    game.renderer->drawQuad(strip, sx - sw * 0.5f, sy - sh * 0.5f, sw, sh, uv.u0, uv.v0, uv.u1, uv.v1,
                            packColor(static_cast<int>(t * r), static_cast<int>(t * g), static_cast<int>(t * b), 255),
                            false, true);
}

// One call draws either the wide pools of light or the lantern itself, so a lamp with both needs
// two calls. They flicker together if clock, index, night and sizeFactor match.
void drawLampLight(Game& game, const FxView& view, float lanternX, float lanternY, float groundX, float groundY,
                   int index, float sizeFactor, float night, bool withPools) {
    const double clock = game.gameTime;
    const double i = static_cast<double>(index);
    // Two sine waves make the flicker, between 0.72 and 1 before night and sizeFactor scale it.
    // The index shifts their phases so that neighbouring lamps don't pulse in step. sizeFactor
    // changes brightness only; the glow sizes are fixed.
    const float o = static_cast<float>((std::sin(9.0 * clock + 1.7 * i) * 0.09 + 0.86 + std::sin(23.0 * clock + 0.9 * i) * 0.05) *
                                       night * sizeFactor);
    if (withPools) {
        drawWorldGlow(game, view, groundX, groundY, 300, 116, 255, 160, 70, 0.45f * o);
        drawWorldGlow(game, view, groundX, groundY, 150, 58, 255, 180, 90, 0.3f * o);
        drawWorldGlow(game, view, lanternX, lanternY, 110, 110, 255, 170, 80, 0.3f * o);
        return;
    }
    if (game.renderer && fxStrip(game)) {
        const float z = view.zoom;
        const float sx = (lanternX - view.camX) * z, sy = (lanternY - view.camY) * z;
        const float k = std::clamp(night, 0.0f, 1.0f);
        // Uses night without the flicker, so the lantern's body holds steady while its light
        // moves. Colours are premultiplied by the 200 alpha: red is 23 at full night.
        const std::uint32_t body = packColor(static_cast<int>(30 * k * 200 / 255), static_cast<int>(20 * k * 200 / 255),
                                             static_cast<int>(12 * k * 200 / 255), static_cast<int>(200 * k));
        game.renderer->drawQuad(game.renderer->whiteTexture, sx - 4.5f * z, sy - 7.15f * z, 9 * z, 13 * z, 0, 0, 1, 1, body);
        // The cap's lower edge, -10.4 + 3.25 = -7.15, meets the top of the body exactly; change
        // the two together.
        game.renderer->drawQuad(game.renderer->whiteTexture, sx - 1.62f * z, sy - 10.4f * z, 3.24f * z, 3.25f * z, 0, 0, 1,
                                1, body);
    }
    // Drawn after the body so that the light adds on top of it instead of being covered.
    drawWorldGlow(game, view, lanternX, lanternY, 16, 19, 255, 214, 140, 0.8f * o);
    drawWorldGlow(game, view, lanternX, lanternY, 7, 9, 255, 246, 220, 0.9f * o);
}

void Game::trackFootprint(const Actor& actor, std::int64_t id) {
    Game& game = *this;
    EnvironmentState& env = game.world->env;
    // Dropping the track means that an actor who walks again starts from a fresh point, with no
    // print for the distance covered meanwhile.
    if (actor.isFlying || actor.inBattle || actor.dead) {
        env.footprintTracks.erase(id);
        return;
    }
    auto it = env.footprintTracks.find(id);
    if (it == env.footprintTracks.end()) {
        env.footprintTracks.emplace(id, FootprintTrack{actor.x, actor.y, false});
        return;
    }
    FootprintTrack& track = it->second;
    const float dx = actor.x - track.x, dy = actor.y - track.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // A jump this long is taken as a relocation, not a step: the track moves along without leaving
    // a print or changing foot.
    if (d > 200.0f) {
        track.x = actor.x, track.y = actor.y;
        return;
    }
    // The track's point is left alone here so that short moves add up: three moves of 6 in a line
    // reach 18 and count as a step. Written negated so that a NaN distance also stops here.
    if (!(d >= 15.0f)) return;
    // The foot changes on bare ground too, so the left and right rhythm is already running when
    // the actor reaches snow.
    track.leftFoot = !track.leftFoot;
    const float a = std::atan2(dy, dx);
    const int cols = clampToInt<int>(std::ceil(game.world->mapWidth / kGroundCell));
    const int rows = clampToInt<int>(std::ceil(game.world->mapHeight / kGroundCell));
    // floor, unlike a plain cast, sends a position just below 0 to cell -1, which the bounds test
    // then rejects.
    const int cx = clampToInt<int>(std::floor(actor.x / kGroundCell)), cy = clampToInt<int>(std::floor(actor.y / kGroundCell));
    // The grid's size must match the current map before it is indexed, and the bounds are tested
    // before the lookup; keep this order.
    const bool onSnow = cols > 0 && rows > 0 && env.groundCells.size() == static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) &&
                        cx >= 0 && cy >= 0 && cx < cols && cy < rows &&
                        env.groundCells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(cx)] == kGroundSnow;
    if (onSnow) {
        const float s = track.leftFoot ? 1.0f : -1.0f;
        // The print is set 3.2 units to the side of the path, at a right angle to the heading.
        // Walking along +x, one foot lands at y + 3.2 and the next at y - 3.2.
        env.footprints.push_back(Footprint{actor.x - std::sin(a) * 3.2f * s, actor.y + std::cos(a) * 3.2f * s, a * 57.2958f, 0.0f});
    }
    // The next stride is measured from here, whether or not a print was left.
    track.x = actor.x, track.y = actor.y;
}

}  // namespace qz
