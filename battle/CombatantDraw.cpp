// One combatant of the battle scene: shadows, marks, weapon, outlines,
// body, pulses and flashes, companions, bars, the points the effect
// drawers attach to, its hit box and its labels.
#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "battle/BattlePlayback.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneDraw.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "world/env/KoSkins.h"
#include "world/scene/ActorDrawing.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

constexpr float kPi = 3.14159265358979f;
// The diagonals use about 0.7 per axis so that all eight offsets have nearly the same length.
constexpr float kOutlineDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
constexpr float kRingDirs[8][2] = {{1, 0},         {-1, 0},       {0, 1},         {0, -1},
                                   {0.71f, 0.71f}, {-0.71f, 0.71f}, {0.71f, -0.71f}, {-0.71f, -0.71f}};

// Clamps before the cast, since converting a float outside the byte range is undefined.
std::uint8_t byteOf(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// Each channel of the colour times alpha / 255.
std::uint32_t timesAlpha(std::uint32_t colour, unsigned alpha) {
    // Works on four packed bytes, alpha included, so the colour stays premultiplied. A channel of
    // 128 with alpha 128 becomes 64. Alpha must not exceed 255, or a channel would spill into its
    // neighbour.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= (((colour >> shift) & 255u) * alpha / 255u) << shift;
    return out;
}

// The strength sits in the colour channels and alpha stays 255. The result is meant for additive
// drawing, where strength 0 is black and adds nothing.
std::uint32_t goldenGlow(float v) {
    const float k = std::clamp(v, 0.0f, 1.0f);
    return sceneRgba(byteOf(k * 255.0f), byteOf(k * 214.0f), byteOf(k * 80.0f), 255);
}

// The sprite's trimmed image placed in the box (pixels) as drawSprite
// places it, drawn additively or as a silhouette.
void spriteCopy(Renderer& r, const Sprite& sp, float x, float y, float w, float h, bool mirror, std::uint32_t colour,
                bool silhouette) {
    // The source size is a divisor below, so an unloaded or empty sprite has to stop here.
    if (!sp.page || sp.sourceWidth <= 0 || sp.sourceHeight <= 0) return;
    const float sx = w / static_cast<float>(sp.sourceWidth), sy = h / static_cast<float>(sp.sourceHeight);
    // Mirroring swaps the trimmed margins. With a source width of 200, trimX 30 and width 100, the
    // left margin is 30 unmirrored and 70 mirrored.
    const float ox = mirror ? static_cast<float>(sp.sourceWidth - sp.trimX - sp.width) : static_cast<float>(sp.trimX);
    const float qx = x + ox * sx, qy = y + static_cast<float>(sp.trimY) * sy;
    const float qw = static_cast<float>(sp.width) * sx, qh = static_cast<float>(sp.height) * sy;
    if (silhouette)
        r.drawSilhouette(sp, qx, qy, qw, qh, sp.u0, sp.v0, sp.u1, sp.v1, colour, mirror);
    else
        r.drawQuad(sp, qx, qy, qw, qh, sp.u0, sp.v0, sp.u1, sp.v1, colour, mirror, true);
}

// One bar: frame, dark inner background, and the fill as a light top stripe
// over the main colour.
void drawBar(Game& game, const SceneFrame& f, float left, float top, float value, unsigned m, std::uint32_t light,
             std::uint32_t main) {
    Renderer& r = *game.renderer;
    const float d = f.dp;
    constexpr float kW = 27.9f, kH = 3.3f;
    // The frame's grey and its alpha fall together with m, which keeps the colour premultiplied.
    const unsigned h = 224u * m / 255u;
    r.drawQuad(r.whiteTexture, left * d, top * d, kW * d, kH * d, 0, 0, 1, 1, sceneRgba(h, h, h, h));
    // The border is never thinner than one pixel: at 2 pixels per dp it is 0.5 dp, at 3 it is 0.41
    // dp.
    const float i = std::max(1.0f / d, 0.41f);
    const float innerH = kH - 2.0f * i;
    r.drawQuad(r.whiteTexture, (left + i) * d, (top + i) * d, (kW - 2.0f * i) * d, innerH * d, 0, 0, 1, 1,
               timesAlpha(sceneRgba(12, 3, 4, 194), m));
    // The fill is measured inside the border: with a 0.41 border the inner width is 27.08, so half
    // a bar is 13.54 dp.
    const float fill = std::clamp(value, 0.0f, 1.0f) * (kW - 2.0f * i);
    // Written as a negated test so that a NaN value also draws no fill.
    if (!(fill > 0.0f)) return;
    // The light stripe takes the top 17 percent of the inner height and the main colour the other
    // 83, so the two meet without overlap.
    r.drawQuad(r.whiteTexture, (left + i) * d, (top + i) * d, fill * d, innerH * 0.17f * d, 0, 0, 1, 1,
               timesAlpha(light, m));
    r.drawQuad(r.whiteTexture, (left + i) * d, (top + i + innerH * 0.17f) * d, fill * d, innerH * 0.83f * d, 0, 0, 1,
               1, timesAlpha(main, m));
}

float smoothBar(float shown, float target, double dt) {
    // A negative shown value means nothing has been displayed yet, so the bar starts at its target
    // instead of sliding there.
    if (shown < 0.0f) return target;
    // Closes a share of the gap each frame, 0.15 of it at 60 frames per second. The cap of 1 stops
    // a long frame from overshooting the target.
    return shown + std::min(9.0f * static_cast<float>(dt), 1.0f) * (target - shown);
}

// The combatant zoom: the scene scale about the ground point, composed
// with the camera punch.
void zoomOn(Renderer& r, const SceneFrame& f, float gx, float gy) {
    const float s = f.scale, z = f.zoom;
    if (z != 1.0f) {
        // Scaling by s about the ground point and then by z about the camera centre equals one
        // zoom by s * z about the point both leave in place. With s = 0.8, z = 1.5, gx = 100 and
        // zoomX = 200 that point is (30 - 100) / -0.2 = 350: the scale moves 350 to 300, the punch
        // moves it back to 350.
        const float k = 1.0f - s * z;
        // When s * z is close to 1 there is no such fixed point and the division would blow up, so
        // only the camera punch is set.
        if (std::fabs(k) >= 0.0001f) {
            const float cx = (gx * z * (1.0f - s) + (1.0f - z) * f.zoomX) / k;
            const float cy = (gy * z * (1.0f - s) + (1.0f - z) * f.zoomY) / k;
            r.setScreenZoom(cx * f.dp, cy * f.dp, s * z);
        } else {
            r.setScreenZoom(f.zoomX * f.dp, f.zoomY * f.dp, z);
        }
    } else if (s != 1.0f) {
        r.setScreenZoom(gx * f.dp, gy * f.dp, s);
    }
}

// Drops the combatant's own scale but keeps a running camera punch, so the next thing drawn starts
// from the shared view.
void zoomOff(Renderer& r, const SceneFrame& f) {
    if (f.zoom != 1.0f)
        r.setScreenZoom(f.zoomX * f.dp, f.zoomY * f.dp, f.zoom);
    else
        r.setScreenView();
}

}  // namespace

// left, top, size and the ground point are in dp before the scene scale; they are multiplied by d
// for drawing, and the renderer's zoom applies the scale. Whatever is stored for use outside that
// zoom, such as hit boxes and attachment points, must have the scale worked in here. The steps run
// in paint order, so moving one changes what covers what.
void drawCombatant(Game& game, const Combatant& c, SceneFrame& f) {
    if (!game.renderer) return;
    Renderer& r = *game.renderer;
    BattleScene& scene = game.battle->scene;
    const float d = f.dp;
    const int pos = c.position;
    const bool player = c.type == 2;
    const bool ult = f.ultimate;

    // 1. State, slot point and ground point.
    BattleActorState& actor = game.battleActorState(pos);
    float x = 0.0f, y = 0.0f;
    game.battleActorPos(c, x, y);
    // The shake is part of x and y from here on, so the body, the bars and the stored points all
    // move with it.
    x += f.shakeX;
    y += f.shakeY;
    const float gx = player ? x + 2.5f : x, gy = player ? y - 7.65f : y - 5.15f;
    const float s = f.scale;
    // Maps a coordinate to where the scene scale about g puts it: v = 80 with g = 100 and s = 0.5
    // gives 90. The camera punch is not included.
    auto T = [&](float v, float g) { return (v - g) * s + g; };

    // 2.
    zoomOn(r, f, gx, gy);
    // The clamped value feeds the colour bytes below.
    const float alpha = std::clamp(actor.opacity, 0.0f, 1.0f);

    // 3. Shadows.
    drawSoftShadow(game, gx * d, gy * d, 33.6f * d, 5.7f * d, actor.opacity * (player ? 0.78f : 0.5f));
    if (player) drawSoftShadow(game, gx * d, gy * d, 20.0f * d, 4.0f * d, actor.opacity * 0.45f);

    // 4. Body box.
    const Sprite* sprite = game.battleActorSprite(c, actor, player);
    float left = 0.0f, top = 0.0f, size = 0.0f;
    if (player) {
        size = 132.7f;
        // Player frames are laid out in 200 units, and midX and footY are the body's middle and
        // feet in them. Subtracting their scaled values sets the feet at the ground point plus 5.5
        // dp, whatever the frame.
        left = x + 2.5f - actor.midX * 132.7f / 200.0f;
        top = y - 7.65f + 5.5f - actor.footY * 132.7f / 200.0f;
    } else {
        size = 127.5f;
        // Other combatants use a fixed box centred on the slot point, with its bottom 21.1 dp
        // below it.
        left = x - 63.7f;
        top = y - 106.4f;
        if (sprite && sprite->scale > 1.0f) {
            // The sprite's own enlargement keeps the centre of the box in place.
            const float cx = left + size * 0.5f, cy = top + size * 0.5f;
            size *= sprite->scale;
            left = cx - size * 0.5f;
            top = cy - size * 0.5f;
        }
        if (c.scale != 1.0f) {
            // The combatant's scale grows about the slot point instead, so it stays rooted there:
            // at scale 2 the left edge goes from x - 63.7 to x - 127.4.
            left = x + (left - x) * c.scale;
            top = y + (top - y) * c.scale;
            size *= c.scale;
        }
    }
    // 5. Motion.
    float dx = 0.0f, dy = 0.0f, lift = 1.0f;
    game.battleMotionOffset(actor, dx, dy, lift);
    if (lift != 1.0f) {
        // Lift also scales about the slot point. The dx and dy offset is added later, in step 9,
        // and so is not scaled by it.
        left = x + (left - x) * lift;
        top = y + (top - y) * lift;
        size *= lift;
    }
    // 6. Colour.
    const unsigned a = static_cast<unsigned>(alpha * 255.0f);
    std::uint32_t body = 0;
    // During the ultimate, bodies are black shapes. Otherwise a dead combatant on the player's
    // side is drawn grey at half alpha, while a dead opponent keeps its normal colours.
    if (ult)
        body = sceneRgba(0, 0, 0, a);
    else
        body = timesAlpha(c.dead && pos >= 10 ? sceneRgba(128, 128, 128, 128) : sceneRgba(255, 255, 255, 255), a);

    // 7. Boss aura and heartbeat.
    static const bool fakeBoss = testHooks().fakeBoss.get() != nullptr;
    const bool boss = pos < 10 && !c.dead &&
                      (c.bossFlag == 1 || (fakeBoss && game.firstLivingOpponent() == pos));
    // An ownId of 0 means unknown and must match nobody, since a combatant's id can be 0 too.
    const bool own = player && pos >= 10 && f.ownId != 0 && (c.id == f.ownId || c.cid == f.ownId);
    const bool danger = scene.ownLowHp == 1.0f && own;
    // The aura and the turn marker take the ground point without the shake; the target ring below
    // takes it with the shake.
    if (boss || danger) game.drawBossAura(gx - f.shakeX, gy - f.shakeY, boss, danger);

    // 8. Turn marker and aim mark.
    if (!ult) {
        if (pos == game.battle->playback.activeActorPos) game.drawActiveMarker(gx - f.shakeX, gy - f.shakeY, c.isPet);
        const auto aim = scene.aimMap.find(pos);
        if (aim != scene.aimMap.end()) game.drawTargetRing(gx, gy, c.isPet, aim->second, scene.aimOwnSide ? 1 : 0);
    }

    // 9.
    left += dx;
    top += dy;

    // 10. Weapon point.
    if (player && actor.attackFrame) {
        // facingVector gives the hand offset in the 200-unit frame, scaled here to the current
        // size. The point passes through T because it is kept beyond this zoom. It is refreshed
        // only on attack frames, so the last one remains in between.
        float hx = 0.0f, hy = 0.0f;
        facingVector(actor.facing, hx, hy);
        const float wx = left + hx * size / 200.0f, wy = top + hy * size / 200.0f;
        scene.weaponPoints[pos] = {T(wx, gx), T(wy, gy)};
    }
    // 11-12.
    if (!ult) game.drawSkillEffect(pos, gx, gy, false);
    if (player) game.drawBattleWeapon(c, actor, left, top, size, false);

    // Guards the divisions by source size further down as well as the drawing.
    const bool drawable = sprite && sprite->page && sprite->sourceWidth > 0 && sprite->sourceHeight > 0;
    if (drawable) {
        const float L = left * d, Tp = top * d, S = size * d;
        // (a) Knock-out outline during the ultimate.
        if (ult && a > 0 && koSkinReady(game)) {
            // The theme colour is made opaque and then faded with the body. The copies are drawn
            // 1.6 dp out and before the body, so they show as a rim around the black shape.
            std::uint32_t skin = 0;
            koThemeColor(game, skin);
            const std::uint32_t col = timesAlpha(skin | 0xFF000000u, a);
            for (const auto& v : kOutlineDirs)
                spriteCopy(r, *sprite, L + v[0] * 1.6f * d, Tp + v[1] * 1.6f * d, S, S, false, col, false);
        }
        // (b) Rings of a highlighted target.
        if (scene.highlighted.count(pos) && !c.dead && !ult && a > 0) {
            const struct {
                float radius;
                std::uint32_t colour;
            } rings[3] = {{2.0f, sceneRgba(92, 180, 255, 255)},
                          {1.3f, sceneRgba(127, 200, 255, 255)},
                          {0.7f, sceneRgba(191, 230, 255, 255)}};
            // Widest ring first, so each narrower and lighter one covers the inside of the last,
            // and the body covers the middle.
            for (const auto& ring : rings)
                for (const auto& v : kRingDirs)
                    spriteCopy(r, *sprite, L + v[0] * ring.radius * d, Tp + v[1] * ring.radius * d, S, S, false,
                               ring.colour, true);
        }
        // (c) Turning.
        const float turn = actor.turnFactor * game.casterTurn(pos);
        const float width = std::max(std::fabs(turn), 0.04f) * size;
        const bool mirror = turn < 0.0f;
        const float bodyLeft = left + (size - width) * 0.5f;
        // (d) Aura.
        if (!ult) {
            int auraKind = 0;
            const float aura = game.combatantAura(c, auraKind) * actor.opacity;
            if (aura > 0.0f) game.drawBattleMarker(sprite, bodyLeft * d, Tp, width * d, S, auraKind, aura, mirror);
        }
        // (e-f) Body.
        drawSprite(game, sprite, bodyLeft * d, Tp, width * d, S, mirror, body);
        // Records the full untransformed box, without the narrowing from turning or the scene
        // scale.
        scene.drawnBodies[pos] = {sprite, left, top, size};
        // (g) Golden pulse.
        if (actor.glowEnd > f.now && actor.glowStart >= 0.0 && !ult && a > 0) {
            // Swings from 0 to 1 and back every 1.2 s, starting at 0 when the glow starts; it
            // drives both the ring's distance, 1.5 to 4 dp, and its brightness.
            const float ramp =
                0.5f - 0.5f * std::cos(static_cast<float>(f.now - actor.glowStart) * kPi / 0.6f);
            // Fades the glow over its last quarter second: with 0.125 s left the factor is 0.5.
            const float e = std::clamp(static_cast<float>(actor.glowEnd - f.now) * 4.0f, 0.0f, 1.0f) * actor.opacity;
            const float off = (ramp * 2.5f + 1.5f) * d;
            const std::uint32_t ringCol = goldenGlow((ramp * 0.16f + 0.1f) * e);
            for (const auto& v : kRingDirs)
                spriteCopy(r, *sprite, L + v[0] * off, Tp + v[1] * off, S, S, false, ringCol, false);
            spriteCopy(r, *sprite, L, Tp, S, S, false, goldenGlow((ramp * 0.3f + 0.12f) * e), false);
        }
        // (h) Hit flash.
        if (actor.hitFlashEnd > f.now) {
            // The flash adds white of at most 90, fading over its last 0.46 s: with 0.23 s left at
            // full opacity v is 45.
            const unsigned v = static_cast<unsigned>(
                std::clamp(static_cast<float>(actor.hitFlashEnd - f.now) / 0.46f, 0.0f, 1.0f) * 90.0f * alpha);
            spriteCopy(r, *sprite, L, Tp, S, S, false, sceneRgba(v, v, v, 255), false);
        }
        // (i) Hit box.
        if (!(pos >= 10 && c.vanished)) {
            // The box covers only the trimmed image, with a 4 dp margin on each side. The corner
            // goes through T and the lengths are multiplied by s, so it matches the scaled
            // drawing.
            const float k = size / static_cast<float>(sprite->sourceWidth);
            addBattleHitBox(game, pos, T(left + static_cast<float>(sprite->trimX) * k - 4.0f, gx),
                            T(top + static_cast<float>(sprite->trimY) * k - 4.0f, gy),
                            (static_cast<float>(sprite->width) * k + 8.0f) * s,
                            (static_cast<float>(sprite->height) * k + 8.0f) * s);
        }
        // (j) Weapon front layer and companions.
        if (player) {
            game.drawBattleWeapon(c, actor, left, top, size, true);
            if (own && !c.dead && !ult)
                drawCompanions(game, (x + 2.5f + dx) * d, (y - 7.65f + dy) * d, size / 220.0f * d,
                               static_cast<int>(a), 50.0f, 70.0f);
        }
    } else {
        // 14. Still loading: a fallback hit box and the egg.
        addBattleHitBox(game, pos, T(x - 20.0f, gx), T(y - 50.0f, gy), 40.0f * s, 54.0f * s);
        if (!(pos >= 10 && c.vanished))
            drawSprite(game, game.fetchImage("/assets/ui/loading/loading_egg.png", false), (x - 12.7f) * d,
                       (y - 32.4f) * d, 25.4f * d, 32.4f * d, false, sceneRgba(255, 255, 255, 255));
    }

    // 15. Skill anchors, from the cached visible box of the body sprite.
    VisibleBox* box = nullptr;
    if (drawable) {
        VisibleBox& v = scene.visibleBoxes[pos];
        // The box is recomputed only when the source size changes, so anchors hold still while
        // frames with different trims play. It is stored as fractions: a trimX of 40 and width of
        // 100 in a 200 wide source give 0.2 and 0.7.
        if (v.sourceWidth != sprite->sourceWidth || v.sourceHeight != sprite->sourceHeight) {
            const float sw = static_cast<float>(sprite->sourceWidth), sh = static_cast<float>(sprite->sourceHeight);
            v = {sprite->sourceWidth, sprite->sourceHeight, static_cast<float>(sprite->trimX) / sw,
                 static_cast<float>(sprite->trimY) / sh, static_cast<float>(sprite->trimX + sprite->width) / sw,
                 static_cast<float>(sprite->trimY + sprite->height) / sh};
        }
        // An image one pixel wide or high counts as having no visible body, and the anchors then
        // fall back to the ground point.
        if (sprite->width > 1 && sprite->height > 1) box = &v;
    }
    if (box)
        game.drawAnchoredSkillFx(pos, gx, gy, player, left + box->left * size, top + box->top * size,
                                 left + box->right * size, top + box->bottom * size, true);
    else
        game.drawAnchoredSkillFx(pos, gx, gy, player, 0.0f, 0.0f, 0.0f, 0.0f, false);
    if (!ult) game.drawSkillEffect(pos, gx, gy, true);
    if (own) game.drawBattleLevelUpFx(c.id != 0 ? c.id : c.cid, gx * d, gy * d, size * d);

    // 16. Points.
    f.heads[pos] = {gx, gy - (player ? 20.09f : 30.75f) * s};
    scene.footPoints[pos] = {gx, gy};
    if (player)
        scene.handPoints[pos] = {pos < 10 ? gx + 9.0f * s : gx - 9.0f * s, gy - 33.0f * s};
    else
        scene.handPoints.erase(pos);

    // 17. Bars.
    const float hpTop = pos >= 10 ? y - (c.isPet ? 71.2f : 67.1f) : y - 57.6f;
    // Opposing players get no bars; other opponents show health only.
    if (!ult && !(player && pos < 10)) {
        // Bars skipped for a while would see a long gap, so the step is limited to 0.1 s, which
        // closes at most 0.9 of the difference.
        const double dt = std::clamp(f.now - actor.barTime, 0.0, 0.1);
        actor.barTime = f.now;
        // The minimum of 1 avoids dividing by zero for health; the other two bars are empty when
        // their maximum is not positive.
        const float targets[3] = {static_cast<float>(c.hp / std::max(c.hpMax, 1.0)),
                                  c.mpMax > 0.0 ? static_cast<float>(c.mp / c.mpMax) : 0.0f,
                                  c.spMax > 0.0 ? static_cast<float>(c.sp / c.spMax) : 0.0f};
        float* const bars[3] = {&actor.barHp, &actor.barMp, &actor.barSp};
        for (int k = 0; k < 3; ++k) *bars[k] = smoothBar(*bars[k], targets[k], dt);
        const unsigned m = static_cast<unsigned>(std::clamp((c.dead ? 133.0f : 255.0f) * actor.opacity, 0.0f, 255.0f));
        const float barLeft = x - 11.9f;
        drawBar(game, f, barLeft, hpTop, actor.barHp, m, sceneRgba(255, 251, 251, 255), sceneRgba(255, 28, 46, 255));
        // The offsets of 3.3 dp equal the bar height, so the three bars stack without gaps.
        if (pos >= 10) {
            drawBar(game, f, barLeft, hpTop + 3.3f, actor.barMp, m, sceneRgba(34, 145, 220, 255),
                    sceneRgba(98, 216, 255, 255));
            drawBar(game, f, barLeft, hpTop + 6.6f, actor.barSp, m, sceneRgba(255, 251, 224, 255),
                    sceneRgba(227, 168, 27, 255));
        }
    }
    // 18. The small aim mark over the main target.
    if (!ult) {
        const auto aim = scene.aimMap.find(pos);
        // An aim value of 0 marks the main target, which alone gets the arrow.
        if (aim != scene.aimMap.end() && aim->second == 0)
            game.drawTargetArrow(x, hpTop - 3.0f, scene.aimOwnSide ? 1 : 0);
    }
    // 19-20.
    zoomOff(r, f);
    appendCombatantLabels(game, c, f);
}

}  // namespace qz
