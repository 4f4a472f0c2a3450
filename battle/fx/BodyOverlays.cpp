// Effects drawn on the combatants' own bodies: the warm glow, flash and
// flame copies of a body frame, the aura outline around a marked combatant,
// and the rules that say how strong a combatant's aura is and how the
// angel-faith caster turns around between its two targets.
#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "battle/fx/EffectFamilies.h"
#include "battle/fx/EffectTiming.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"

namespace qz {

namespace {

// The floor keeps the scale positive, and without a ui one dp counts as one pixel.
float effectScale(const Game& game) { return game.ui ? std::max(game.ui->dpRatio(), 0.01f) : 1.0f; }

// A placed body frame: the sprite and its screen rectangle in pixels.
struct PlacedBody {
    // Null when the body could not be placed; the rectangle then stays zero and must not be used.
    const Sprite* sprite = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
};

PlacedBody place(Game& game, int id, float x, float y) {
    PlacedBody out;
    out.sprite = game.placeBodyFrame(id, x, y, out.x, out.y, out.w, out.h);
    return out;
}

}  // namespace

// Prefers the foot point of the drawn scene and falls back to the effect family's centre. When
// neither is known it returns false and leaves x and y untouched.
bool Game::findAnchor(int id, float& x, float& y) {
    const BattleScene& scene = battle->scene;
    if (const auto foot = scene.footPoints.find(id); foot != scene.footPoints.end()) {
        x = foot->second.first;
        y = foot->second.second;
        return true;
    }
    return findCentre(id, x, y);
}

bool Game::findCentre(int id, float& x, float& y) {
    const auto& centres = battle->fxFamily.centres;
    const auto it = centres.find(id);
    if (it == centres.end()) return false;
    x = it->second.first;
    y = it->second.second;
    return true;
}

// Finds the pixel rectangle the body's current frame takes when its anchor is put at x, y (dp).
// Passing the body's own anchor covers it at scene scale, and an offset anchor shifts the copy. On
// null the outputs are not written.
const Sprite* Game::placeBodyFrame(int id, float x, float y, float& outX, float& outY, float& outW, float& outH) {
    const BattleScene& scene = battle->scene;
    const auto drawn = scene.drawnBodies.find(id);
    if (drawn == scene.drawnBodies.end()) return nullptr;
    const Sprite* sprite = drawn->second.sprite;
    if (!sprite || sprite->sourceWidth <= 0) return nullptr;
    float ax = 0, ay = 0;
    if (!findAnchor(id, ax, ay)) return nullptr;
    const float s = effectScale(*this);
    const float K = scene.battleSceneScale > 0.0f ? scene.battleSceneScale : 1.0f;
    const float g = drawn->second.size;
    // The drawn size covers the full source frame and the trimmed part gets its share: size 120
    // for a source 200 wide is 0.6 a pixel, so a 100 wide trim takes 60 before the scene scale.
    const float fx = s * g / static_cast<float>(sprite->sourceWidth);
    const float fy = s * g / static_cast<float>(std::max(sprite->sourceHeight, 1));
    // The distance from the anchor is scaled by the scene, then added to the requested point, so
    // the anchor itself does not move with the scale.
    outX = (static_cast<float>(sprite->trimX) * fx + s * drawn->second.x - s * ax) * K + s * x;
    outY = (static_cast<float>(sprite->trimY) * fy + s * drawn->second.y - s * ay) * K + s * y;
    outW = static_cast<float>(sprite->width) * fx * K;
    outH = static_cast<float>(sprite->height) * fy * K;
    return sprite;
}

// Adds a warm copy of the caster's frame over it, enlarged about the anchor and then moved by dx,
// dy. The optional clip holds left, top, right and bottom in dp and cuts the frame before the
// zoom.
void drawFxBodyGlow(const FxRun& run, float alpha, float zoom, float dx, float dy, const float* clip) {
    Game& game = run.game();
    if (!(alpha > 0.0f) || !game.renderer) return;
    float ax = 0, ay = 0;
    if (!game.findAnchor(run.fx.caster, ax, ay)) return;
    PlacedBody body = place(game, run.fx.caster, ax, ay);
    if (!body.sprite) return;
    const float s = run.scene.z;
    float u0 = body.sprite->u0, v0 = body.sprite->v0, u1 = body.sprite->u1, v1 = body.sprite->v1;
    if (clip) {
        const float cx0 = std::max(body.x, s * clip[0]), cy0 = std::max(body.y, s * clip[1]);
        const float cx1 = std::min(body.x + body.w, s * clip[2]), cy1 = std::min(body.y + body.h, s * clip[3]);
        // No overlap means nothing to draw, and the size checks keep the divisions below away from
        // zero.
        if (!(cx1 > cx0) || !(cy1 > cy0) || !(body.w > 0.0f) || !(body.h > 0.0f)) return;
        const float du = u1 - u0, dv = v1 - v0;
        // The texture is cut by the same share as the rectangle: a body at 100 with width 50,
        // clipped at 110, starts 20 percent into its image.
        const float nu0 = u0 + du * (cx0 - body.x) / body.w, nu1 = u0 + du * (cx1 - body.x) / body.w;
        const float nv0 = v0 + dv * (cy0 - body.y) / body.h, nv1 = v0 + dv * (cy1 - body.y) / body.h;
        u0 = nu0;
        u1 = nu1;
        v0 = nv0;
        v1 = nv1;
        body.x = cx0;
        body.y = cy0;
        body.w = cx1 - cx0;
        body.h = cy1 - cy0;
    }
    const float a = 0.9f * alpha;
    // The anchor is the fixed point: at zoom 1.5 an edge 10 pixels left of it lands 15 pixels
    // left.
    const float left = (body.x - s * ax) * zoom + s * ax + s * dx;
    const float top = (body.y - s * ay) * zoom + s * ay + s * dy;
    game.renderer->drawQuad(*body.sprite, left, top, body.w * zoom, body.h * zoom, u0, v0, u1, v1,
                            fxRgba(255 * a, 190 * a, 90 * a, 255), false, true);
}

void drawFxBodyFlash(const FxScene& scene, int id, float alpha, float dx, float dy, bool violet) {
    Game& game = scene.game;
    if (!(alpha > 0.0f) || !game.renderer) return;
    float ax = 0, ay = 0;
    if (!game.findAnchor(id, ax, ay)) return;
    const PlacedBody body = place(game, id, ax + dx, ay + dy);
    if (!body.sprite) return;
    const float a = std::min(alpha, 1.0f);
    const Sprite& sp = *body.sprite;
    // Even at full alpha the flash adds only 0.55 of white, about 140, so the body's drawing still
    // shows through.
    const float white = clampByte(0.55f * a * 255.0f);
    game.renderer->drawQuad(sp, body.x, body.y, body.w, body.h, sp.u0, sp.v0, sp.u1, sp.v1,
                            fxRgba(white, white, white, 255), false, true);
    // A second added copy tints the flash, on top of the white one.
    if (violet)
        game.renderer->drawQuad(sp, body.x, body.y, body.w, body.h, sp.u0, sp.v0, sp.u1, sp.v1,
                                fxRgba(192 * 0.4f * a, 139 * 0.4f * a, 255 * 0.4f * a, 255), false, true);
}

// Cuts the frame into ten horizontal bands and adds each seven times around its place, which gives
// a wavering burning outline. A soft glow and a chance of a spark follow.
void drawFxBodyFlames(const FxRun& run, float alpha, float dx, float dy, float time, float k) {
    Game& game = run.game();
    if (!(alpha > 0.0f) || !game.renderer) return;
    float ax = 0, ay = 0;
    if (!game.findAnchor(run.fx.caster, ax, ay)) return;
    const PlacedBody body = place(game, run.fx.caster, ax + dx, ay + dy);
    if (!body.sprite) return;
    const Sprite& sp = *body.sprite;
    const float s = run.scene.z, a = std::min(alpha, 1.0f);
    static constexpr float kHex[7][2] = {{0, 0},        {1, 0},         {-1, 0},       {0.5f, 0.87f},
                                         {-0.5f, 0.87f}, {0.5f, -0.87f}, {-0.5f, -0.87f}};
    // Three percent of the body's width, but at least 1.5 dp so that small bodies still get a
    // visible rim.
    const float spread = std::max(0.03f * body.w, 1.5f * s);
    for (int i = 0; i < 10; ++i) {
        const float o = static_cast<float>(i) / 10.0f;
        // Bands are strong down to 0.6 of the height and then fade towards the feet: at 0.8 and
        // full alpha the strength is 0.5 * 0.34 * 0.91, about 0.15.
        const float strength = (1.0f - clamp01((o - 0.6f) / 0.4f)) * 0.34f * a * (1.15f - 0.3f * o);
        if (strength <= 0.01f) continue;
        // The band's position enters the sine, so neighbouring bands lean differently and the
        // flame ripples.
        const float shift = 0.6f * s * std::sin(9.0f * time + 6.0f * o);
        const float v0 = sp.v0 + (sp.v1 - sp.v0) * o, v1 = sp.v0 + (sp.v1 - sp.v0) * (o + 0.1f);
        const std::uint32_t colour = fxRgba(std::min(408.0f * strength, 255.0f), 195.0f * strength, 40.0f * strength, 255);
        for (const auto& hex : kHex)
            game.renderer->drawQuad(sp, body.x + shift + hex[0] * spread, body.y + o * body.h + hex[1] * spread, body.w,
                                    body.h / 10.0f, sp.u0, v0, sp.u1, v1, colour, false, true);
    }
    // The body rectangle is in pixels and the glow takes dp, hence the divisions by s.
    drawFxGlow(run.canvas(), (body.x + 0.5f * body.w) / s, (body.y + 0.45f * body.h) / s, 0.62f * body.w / s,
               0.55f * body.h / s, fxRamp(FxRamp::Sunset, 2), 0.22f * a, true);
    // Rolled on each call, with a chance of one half at full alpha, so the number of sparks
    // follows the frame rate.
    if (fxRandom() < 0.5f * a) {
        const float x = ((0.25f + 0.5f * fxRandom()) * body.w + body.x) / s;
        const float y = ((0.15f + 0.6f * fxRandom()) * body.h + body.y) / s;
        const float vx = (fxRandom() - 0.5f) * 14.0f, vy = -40.0f - 40.0f * fxRandom();
        const float life = fxRandom() * 0.4f + 0.5f;
        fxAddParticle(game, x, y, vx, vy, life, life, (2.0f * fxRandom() + 2.0f) * k, 20, fxRandom() < 0.5f ? 2 : 1);
    }
}

// Returns the aura's strength from 0 to 1 and sets its kind. A mark placed by a skill can stand in
// until the matching buff arrives; without one, the buffs alone decide between 0 and 1. The dead
// have no aura.
float Game::combatantAura(const Combatant& c, int& kind) {
    kind = 0;
    if (c.dead) return 0.0f;
    kind = auraKindOfBuffs(c.buffs);
    auto& marks = battle->skillFx.auraMarks;
    const auto mark = marks.find(c.position);
    if (mark != marks.end()) {
        const double now = gameTime;
        const AuraMark m = mark->second;
        if (m.kind == kind && now >= m.to) {
            // The buff has taken over from the mark.
            marks.erase(mark);
            return 1.0f;
        }
        // The mark rises from 0 at its start to 1 at m.to and holds for 12 more seconds,
        // overriding the kind read from the buffs. The 0.05 floor avoids dividing by zero when
        // both times are equal.
        if (now <= m.to + 12.0) {
            kind = m.kind;
            return static_cast<float>(std::clamp((now - m.from) / std::max(m.to - m.from, 0.05), 0.0, 1.0));
        }
        marks.erase(mark);
    }
    return kind != 0 ? 1.0f : 0.0f;
}

// Builds the outline from 24 added copies of the frame: three rings, each shifted in eight
// directions and fainter the further out it lies. bx, by, bw and bh describe the full source frame
// in pixels.
void Game::drawBattleMarker(const Sprite* sprite, float bx, float by, float bw, float bh, int kind, float alpha,
                            bool mirror) {
    if (!(alpha > 0.0f) || !sprite || !sprite->page || sprite->sourceWidth < 1 || sprite->sourceHeight < 1 ||
        !renderer)
        return;
    const float d = effectScale(*this);
    // Start of the kind's palette entries; kind 1 reads 13, 14 and again 14 for its three rings.
    const int base = kind == 1 ? 12 : (kind == 3 ? 8 : 4);
    const float now = static_cast<float>(gameTime);
    const float pulse = std::sin((kind == 1 ? 3.1f : 4.2f) * now);
    const struct {
        float offset;
        int entry;
        float factor;
    } rings[3] = {{2.0f, 1, 0.55f}, {4.0f, 2, 0.32f}, {7.0f, kind == 1 ? 2 : 3, 0.16f}};
    static constexpr float kDirs[8][2] = {{1, 0},         {-1, 0},       {0, 1},         {0, -1},
                                          {0.71f, 0.71f}, {-0.71f, 0.71f}, {0.71f, -0.71f}, {-0.71f, -0.71f}};
    const float srcW = static_cast<float>(sprite->sourceWidth), srcH = static_cast<float>(sprite->sourceHeight);
    // Mirroring swaps the empty margins: a source 200 wide with a trim of 30 and a width of 120
    // has 50 free on the other side.
    const float tx = mirror ? srcW - static_cast<float>(sprite->width) - static_cast<float>(sprite->trimX)
                            : static_cast<float>(sprite->trimX);
    const float w = static_cast<float>(sprite->width) * bw / srcW, h = static_cast<float>(sprite->height) * bh / srcH;
    for (const auto& ring : rings) {
        const FxRgb* rgb = paletteColor(base + ring.entry);
        // The pulse moves the brightness between 0.7 and 1, so the outline never goes out by
        // itself.
        const float k = alpha * ring.factor * (0.85f + 0.15f * pulse);
        const std::uint32_t colour = fxRgba(rgb->r * k, rgb->g * k, rgb->b * k, 255);
        for (const auto& dir : kDirs)
            renderer->drawQuad(*sprite, bx + tx * bw / srcW + dir[0] * ring.offset * d,
                               by + static_cast<float>(sprite->trimY) * bh / srcH + dir[1] * ring.offset * d, w, h,
                               sprite->u0, sprite->v0, sprite->u1, sprite->v1, colour, mirror, true);
    }
}

// The first running effect of family 19 by this caster with its flag unset and at least two
// targets sets the turn, worked out from three foot positions. Without such an effect, or with a
// foot point unknown, the result is 1.
float Game::casterTurn(int id) {
    for (const SkillFx& fx : battle->skillFx.running) {
        if (fx.family != 19 || fx.caster != id || fx.flag || fx.targets.size() < 2) continue;
        const auto& feet = battle->scene.footPoints;
        const auto c = feet.find(id), t0 = feet.find(fx.targets[0]), t1 = feet.find(fx.targets[1]);
        if (c == feet.end() || t0 == feet.end() || t1 == feet.end()) return 1.0f;
        return casterTurnAt(fx.duration, gameTime - fx.start, c->second.first, t0->second.first, t1->second.first);
    }
    return 1.0f;
}

}  // namespace qz
