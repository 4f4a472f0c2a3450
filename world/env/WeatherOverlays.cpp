// Weather washes over the screen, the sun and its rays, battle rain and snow
// with lightning, and the lights that lanterns, lamps and the player carry
// at night.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleFx.h"
#include "game/Game.h"
#include "util/Random.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/WorldFrame.h"

namespace qz {

namespace {

// A draw of 32767 gives exactly a, and smaller draws give a proportional share. The lightning code
// uses the result both as a distance on the screen and as seconds of delay.
float overlayRand(float a) { return static_cast<float>(fxRand()) * a / 32767.0f; }

// Packs red into the lowest byte and alpha into the highest. The factor k dims the three colour
// channels but not alpha: 255, 222, 150 with k 0.3 becomes 76, 66, 45. A negative k counts as 0,
// and a product above 255 is capped so that it can't spill into the next channel.
std::uint32_t scaled(int r8, int g8, int b8, float k, int alpha) {
    const float t = std::max(k, 0.0f);
    auto c = [t](int v) { return std::min(static_cast<std::uint32_t>(static_cast<float>(v) * t), 255u); };
    return c(r8) | (c(g8) << 8) | (c(b8) << 16) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}

// Pixels per dp, 1 without a UI. The battle functions below take their sizes in dp and multiply by
// this when they draw.
float dpOf(Game& game) { return game.ui ? std::max(game.ui->dpRatio(), 0.01f) : 1.0f; }

// The segment (x0, y0)-(x1, y1) as a quad of the white texture with the given half-width.
void segment(Renderer& renderer, float x0, float y0, float x1, float y1, float half, std::uint32_t colour, bool additive) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction, and the division below would be by zero.
    if (len <= 0.0f) return;
    // The normal of the segment, scaled to the half-width. From (0, 0) to (10, 0) with half 2 it
    // is (0, 2), so the quad covers y from -2 to 2.
    const float nx = -dy / len * half, ny = dx / len * half;
    renderer.drawQuadAt(renderer.whiteTexture, x0 + nx, x1 + nx, x1 - nx, x0 - nx, y0 + ny, y1 + ny, y1 - ny, y0 - ny, 0, 0, 1, 1,
                        colour, additive);
}

// Tests a point against an ellipse centred on (cx, cy). A point exactly on the rim counts as
// outside, and both radii must be non-zero because they divide.
bool insideArena(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy < 1.0f;
}

// Maps on which drawNightLights gives the NPCs a lamp.
bool lanternMap(int mapId) {
    static const int kMaps[] = {1, 9, 10, 11, 12, 13, 25, 30, 31, 32, 38, 39, 77, 527, 532, 533};
    return std::find(std::begin(kMaps), std::end(kMaps), mapId) != std::end(kMaps);
}

}  // namespace

FxView worldFxView(Game& game) {
    FxView v;
    v.camX = game.world->viewLeft;
    v.camY = game.world->viewTop;
    // A view scale that isn't positive yet counts as 1, so that code using the view gets a usable
    // zoom.
    v.zoom = game.world->viewScale > 0.0f ? game.world->viewScale : 1.0f;
    v.width = game.renderer ? static_cast<float>(game.renderer->windowWidth) : 0.0f;
    v.height = game.renderer ? static_cast<float>(game.renderer->windowHeight) : 0.0f;
    v.light = sceneObjectLight(game);
    v.blue = sceneObjectBlue(game);
    return v;
}

// Strength scales the colour itself in both modes; alpha follows it for a covering tint and stays
// 255 for an additive one. The night colour 6, 10, 34 at strength 0.56 is sent as 3, 5, 19 with
// alpha 142. Strengths up to 0.003 skip the full-screen quad.
void drawScreenTint(Renderer& renderer, float width, float height, float r8, float g8, float b8, float strength, bool additive) {
    if (strength <= 0.003f) return;
    const float s = std::clamp(strength, 0.0f, 1.0f);
    const std::uint32_t c = static_cast<std::uint32_t>(std::clamp(r8 * s, 0.0f, 255.0f)) |
                            (static_cast<std::uint32_t>(std::clamp(g8 * s, 0.0f, 255.0f)) << 8) |
                            (static_cast<std::uint32_t>(std::clamp(b8 * s, 0.0f, 255.0f)) << 16) |
                            (static_cast<std::uint32_t>(additive ? 255.0f : s * 255.0f) << 24);
    renderer.drawQuad(renderer.whiteTexture, 0, 0, width, height, 0, 0, 1, 1, c, false, additive);
}

void drawWeatherTint(Renderer& renderer, const GpuTexture& fx, float width, float height, float night, float rain, float snow,
                     float sun, double clock, bool nightTint) {
    if (nightTint) drawScreenTint(renderer, width, height, 6, 10, 34, night * 0.56f, false);
    // A warm dusk and dawn wash. The product is zero at full day and at full night and peaks
    // halfway: night 0.5 gives 0.25 * 4 * 0.5 = 0.5.
    drawScreenTint(renderer, width, height, 46, 18, 0, (1.0f - night) * night * 4.0f * 0.5f, true);
    drawScreenTint(renderer, width, height, 18, 22, 28, rain * 0.26f, false);
    drawScreenTint(renderer, width, height, 18, 20, 26, snow * 0.5f, true);
    // The negated test also leaves on a NaN. Everything below belongs to the sun, while the tints
    // above are drawn even without the effect texture.
    if (!(sun > 0.01f) || !fx) return;
    drawScreenTint(renderer, width, height, 18, 12, 2, sun, true);
    const float m = std::max(width, height), l = 0.9f * m;
    const FxCellUv glow = fxCellUv(kFxGlow), streak = fxCellUv(kFxStreak);
    // The box reaches 0.55 * l to each side of the point (width, 0), which puts the centre of the
    // glow on the top right corner.
    renderer.drawQuad(fx, width - 0.55f * l, -0.55f * l, 1.1f * l, 1.1f * l, glow.u0, glow.v0, glow.u1, glow.v1,
                      scaled(255, 222, 150, 0.3f * sun, 255), false, true);
    for (int i = 0; i < 6; ++i) {
        // Two slow sines, shifted per ray by i, keep the six rays out of step: o varies the
        // brightness and rr sways the angle by up to 2.
        const float o = static_cast<float>(std::sin(1.7 * i + 0.33 * clock));
        const float rr = static_cast<float>(std::sin(i + 0.21 * clock));
        const float u = (0.07f + 0.03f * static_cast<float>(i % 3)) * height;
        const float v = ((0.5f * o + 0.5f) * 0.03f + 0.045f) * sun;
        const float px = 0.98f * width, py = -0.04f * height;
        // The quad starts at the pivot just above the top right corner and turns around it, so the
        // rays fan out from one point. Their base angles run from 128 to 175.5 in steps of 9.5.
        renderer.drawQuadRotated(fx, px, py - 0.5f * u, 1.5f * m, u, px, py, 128.0f + 9.5f * static_cast<float>(i) + 2.0f * rr,
                                 streak.u0, streak.v0, streak.u1, streak.v1, scaled(255, 230, 170, v, 255), true);
    }
}

void drawBattleWeather(Game& game, float w, float h) {
    EnvironmentState& env = game.world->env;
    if (!game.renderer) return;
    const float dp = dpOf(game);
    const double clock = game.gameTime;
    env.weatherZoom = 0.0f;
    // Runs before the rain, snow, night and sun amounts are read below, so the tint and the
    // lightning work with what it leaves for this frame.
    updateWeather(game, w, h, true);
    drawWeatherTint(*game.renderer, fxStrip(game), w * dp, h * dp, env.nightAmount, env.rainAmount * 1.2f, env.snowAmount * 0.6f,
                    env.sunAmount * 0.7f, clock, true);
    // lightningNext at 0 means that no strike is planned. Rain above 0.6 first plans one 1.5 s
    // ahead plus a random part, and each strike then plans the next one 5 s ahead plus a random
    // part. Weaker rain cancels the plan, so a new shower starts with the short wait again.
    if (!(env.rainAmount > 0.6f)) {
        env.lightningNext = 0.0;
    } else if (env.lightningNext <= 0.0) {
        env.lightningNext = clock + 1.5 + overlayRand(2.5f);
    } else if (clock >= env.lightningNext) {
        env.lightningNext = clock + 5.0 + overlayRand(6.0f);
        // This time drives the fading of the bolt below and the flash in drawBattleParticles.
        env.lightningAt = clock;
        env.lightningBolt.clear();
        // The ellipse the bolt must keep clear of. On a 1000 by 1000 screen its centre is (500,
        // 558.4) and its radii are about 358 and 215.
        const float cx = 0.5f * w, cy = 0.46f * h + 0.82f * 0.12f * h;
        const float rx = 0.78f * w * 0.82f * 0.5f * 1.12f, ry = 0.6f * rx;
        // Random paths are tried until one stays outside the ellipse. After 40 failures the bolt
        // stays empty and isn't drawn, but the flash still happens because lightningAt is already
        // set.
        for (int attempt = 0; attempt < 40; ++attempt) {
            float x = 0.03f * w + overlayRand(0.94f * w), y = -4.0f;
            const float end = 0.22f * h + overlayRand(0.33f * h);
            if (insideArena(x, y, cx, cy, rx, ry)) continue;
            env.lightningBolt.clear();
            env.lightningBolt.emplace_back(x, y);
            bool failed = false;
            while (y < end) {
                // Each step goes down by at least 5% of the height and is cut off at the end
                // point, while x drifts by up to about 4% of the width to either side.
                const float ny = std::min(end, y + 0.05f * h + overlayRand(0.04f * h));
                const float nx = x - 0.04f * w + overlayRand(0.08f * w);
                env.lightningBolt.emplace_back(nx, ny);
                // The midpoint is tested too, because two points outside the ellipse can be joined
                // by a segment that cuts through it.
                if (insideArena(nx, ny, cx, cy, rx, ry) || insideArena(0.5f * (x + nx), 0.5f * (y + ny), cx, cy, rx, ry)) {
                    failed = true;
                    break;
                }
                x = nx, y = ny;
            }
            if (!failed) break;
            env.lightningBolt.clear();
        }
    }
    const double t = clock - env.lightningAt;
    if (t >= 0.0 && t < 0.38 && env.lightningBolt.size() >= 2) {
        // Full light for 0.1 s, a dip to a quarter until 0.16 s, then full again with a linear
        // fade to nothing at 0.38 s. At 0.27 s the value is 1 - 0.11 / 0.22 = 0.5.
        const float d = t < 0.1 ? 1.0f : t < 0.16 ? 0.25f : static_cast<float>(1.0 - (t - 0.16) / 0.22);
        for (std::size_t i = 1; i < env.lightningBolt.size(); ++i) {
            const auto [x0, y0] = env.lightningBolt[i - 1];
            const auto [x1, y1] = env.lightningBolt[i];
            // A wide bluish band first, then a thin white core added on top of it.
            segment(*game.renderer, x0 * dp, y0 * dp, x1 * dp, y1 * dp, 1.8f * dp, scaled(60, 80, 140, d, 255), true);
            segment(*game.renderer, x0 * dp, y0 * dp, x1 * dp, y1 * dp, 0.5f * dp, scaled(255, 255, 255, d, 255), true);
        }
    }
}

void drawBattleParticles(Game& game, float w, float h) {
    EnvironmentState& env = game.world->env;
    if (!game.renderer) return;
    const float dp = dpOf(game);
    float zoom = 1.0f, zx = 0.0f, zy = 0.0f;
    battleViewZoom(game, zoom, zx, zy);
    const bool unzoom = zoom != 1.0f;
    // Particles and flash belong to the screen rather than the arena, so the battle zoom is lifted
    // while they are drawn and put back at the end. Without the last step, later drawing would
    // lose the zoom.
    if (unzoom) game.renderer->setScreenView();
    drawParticles(*game.renderer, fxStrip(game), env.weatherParticles, dp, env.rainAmount, env.snowAmount);
    const double t = game.gameTime - env.lightningAt;
    if (t >= 0.0 && t < 0.75) {
        // The flash flickers 1, 0.25, 0.8 and then fades linearly to 0 at 0.75 s, outlasting the
        // bolt. At 0.495 s f is 0.5 * 0.8 = 0.4, a tint strength of 0.144.
        const float f = t < 0.08 ? 1.0f : t < 0.16 ? 0.25f : t < 0.24 ? 0.8f : static_cast<float>((1.0 - (t - 0.24) / 0.51) * 0.8);
        drawScreenTint(*game.renderer, w * dp, h * dp, 230, 236, 255, 0.36f * f, true);
    }
    if (unzoom) game.renderer->setScreenZoom(zx * dp, zy * dp, zoom);
}

void drawNightLights(Game& game, float strength, bool withPools) {
    if (!fxStrip(game) || !game.renderer) return;
    const FxView view = worldFxView(game);
    // A running number handed to each lamp and used as a phase below, so that neighbouring lights
    // don't pulse together. Skipped NPCs take no number.
    int i = 0;
    if (lanternMap(game.world->mapId)) {
        for (const auto& [id, npc] : game.world->sceneNpcs) {
            if (npc.resCode == "2060090000094" || npc.layer == 3) continue;
            ++i;
            float lx = npc.x + 24.0f, ly = npc.y - 58.0f;
            // With a pick box the lamp hangs 2 units right of it and 38% down its height.
            // Otherwise fixed offsets from the NPC's position serve.
            if (npc.pickW != 0.0f) lx = npc.pickX + npc.pickW + 2.0f, ly = npc.pickY + 0.38f * npc.pickH;
            drawLampLight(game, view, lx, ly, npc.x + 12.0f, npc.y + 2.0f, i, 1.0f, strength, withPools);
        }
    }
    for (const SceneObject& o : game.world->sceneObjects) {
        ++i;
        // Assumed size until the object's picture is ready (state 2) and its real size is known.
        float w = 60.0f, h = 120.0f;
        const auto it = game.images.find(o.url);
        if (it != game.images.end() && it->second.state == 2 && it->second.sprite.sourceWidth > 0)
            w = static_cast<float>(it->second.sprite.sourceWidth), h = static_cast<float>(it->second.sprite.sourceHeight);
        // A glowing object gets its lamp with or without pools, placed near its top with the
        // ground point near its bottom. Ground objects get just a pool, and so need withPools.
        if (o.nightGlow) {
            drawLampLight(game, view, o.x + 0.5f * w, o.y + 0.18f * h, o.x + 0.5f * w, o.y + 0.95f * h, i, 1.1f, strength, withPools);
        } else if (withPools && o.ground) {
            // The sine moves the factor between 0.5 and 1, so the glow breathes but doesn't go
            // out.
            drawWorldGlow(game, view, o.x + 0.5f * w, o.y + 0.55f * h, 1.3f * w, 0.9f * h, 110, 180, 255,
                          static_cast<float>(0.75 + 0.25 * std::sin(2.2 * game.gameTime + i)) * 0.32f * strength);
        }
    }
    // The player's own light is two pools: a wide one at the feet and a smaller, much fainter one
    // 55 units higher.
    if (withPools) {
        drawWorldGlow(game, view, game.player.x, game.player.y, 300, 120, 255, 190, 110, 0.2f * strength);
        drawWorldGlow(game, view, game.player.x, game.player.y - 55.0f, 170, 190, 255, 200, 130, 0.05f * strength);
    }
}

}  // namespace qz
