// The map's placed objects: one image each, dimmed by the night tint unless
// it keeps its own light, with the warm glow at its foot and the blinking
// decoration of the Christmas tree.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "game/Game.h"
#include "hud/images/SceneOrnaments.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/SceneDrawing.h"

namespace qz {

namespace {

constexpr const char* kWarmGlow = "ui:img/xmas/warm-glow.png";
constexpr const char* kTreeLightsA = "ui:img/xmas/oc-tree-lights-a.png";
constexpr const char* kTreeLightsB = "ui:img/xmas/oc-tree-lights-b.png";
constexpr const char* kTreeGlow = "ui:img/xmas/oc-glow.png";
constexpr const char* kTreeRays = "ui:img/xmas/oc-rays.png";
constexpr const char* kTreeStar = "ui:img/xmas/oc-tree-orvel.png";

// A 0..1 amount as a colour byte, rounded; not a number gives 0.
std::uint32_t unitByte(float v) {
    // std::clamp passes a NaN through, and converting one to an integer is undefined, so it is
    // caught first.
    if (std::isnan(v)) return 0;
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Red sits in the lowest byte and alpha in the highest. The arguments are not masked, so a value
// above 255 would spill into the next channel.
std::uint32_t packRgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The level goes into alpha as well, so an additive layer fades in colour and alpha together.
std::uint32_t grey(std::uint32_t v) { return packRgba(v, v, v, v); }

// The sprite's trimmed box placed as if the whole image filled (x, y, w, h).
struct TrimmedBox {
    float x, y, w, h;
};
// Scales the trim offsets by drawn size over source size: a 100 pixel wide source with trimX 10
// and width 50, drawn 200 wide, gives a box 20 right of x and 100 wide. Returns false and leaves
// `out` untouched without a page or with an empty size, which also keeps the divisions away from
// zero.
bool trimmedBox(const Sprite& s, float x, float y, float w, float h, TrimmedBox& out) {
    if (!s.page || s.sourceWidth <= 0 || s.sourceHeight <= 0 || s.width <= 0 || s.height <= 0) return false;
    const float sx = w / static_cast<float>(s.sourceWidth), sy = h / static_cast<float>(s.sourceHeight);
    out = {x + static_cast<float>(s.trimX) * sx, y + static_cast<float>(s.trimY) * sy,
           static_cast<float>(s.width) * sx, static_cast<float>(s.height) * sy};
    return true;
}

void drawAdditive(Game& game, const Sprite& s, float x, float y, float w, float h, std::uint32_t colour) {
    TrimmedBox b;
    if (!game.renderer || !trimmedBox(s, x, y, w, h, b)) return;
    game.renderer->drawQuad(s, b.x, b.y, b.w, b.h, s.u0, s.v0, s.u1, s.v1, colour, false, true);
}

// A clock that is not finite would turn the sines below into NaN, so the animation stands at time
// 0 instead.
double objectClock(const Game& game) { return std::isfinite(game.gameTime) ? game.gameTime : 0.0; }

void warmGlow(Game& game, const SceneObject& o, float light) {
    const float night = std::clamp(1.0f - light, 0.0f, 1.0f);
    // Written as a negated test so that a NaN light, which passes the clamp, also ends here.
    if (!(night > 0.03f)) return;
    const Sprite* s = game.fetchImage(kWarmGlow, false);
    if (!s) return;
    // The pulse swings between 0.8 and 1.0. With light 0.4 the night is 0.6, and at mid-pulse e is
    // 0.864 and g is 172. From a night of about 0.78 even the lowest pulse clamps to 1, so the
    // glow holds steady at 200.
    const double e = (std::sin(objectClock(game) * 1.6) * 0.1 + 0.9) * night * 1.6;
    const std::uint32_t g = static_cast<std::uint32_t>(std::clamp(e, 0.0, 1.0) * 200.0);
    const float boxW = o.glowW * 4.2f, boxH = o.glowH * 4.6f;
    drawAdditive(game, *s, o.glowX - boxW * 0.5f, o.glowY - boxH * 0.5f, boxW, boxH, grey(g));
    // A second, fainter pass follows the object's height, or 260 when it has none, with 62% of it
    // above the glow point.
    const float tallH = (o.objectHeight > 0.0f ? o.objectHeight : 260.0f) * 1.05f;
    const float tallW = o.glowW * 3.2f;
    drawAdditive(game, *s, o.glowX - tallW * 0.5f, o.glowY - tallH * 0.62f, tallW, tallH,
                 grey(static_cast<std::uint32_t>(static_cast<float>(g) * 0.35f)));
}

}  // namespace

void drawSceneObject(Game& game, const SceneObject& object) {
    drawSceneObjectLit(game, object, game.world->frame.objectLight, game.world->frame.objectBlue);
}

// Own light fills part of the gap up to full brightness: light 0.4 with selfLight 0.25 gives 0.55,
// byte 140. Blue is mixed apart from red and green because the night tint has its own blue level.
void drawSceneObjectLit(Game& game, const SceneObject& o, float light, float blue) {
    const Sprite* s = game.fetchImage(o.url, false);
    if (!s) return;
    const std::uint32_t a = o.starFx ? 255u : unitByte(o.alpha);
    const float self = std::isnan(o.selfLight) ? 0.0f : o.selfLight;
    const std::uint32_t rg = unitByte(self * (1.0f - light) + light);
    const std::uint32_t b = unitByte((1.0f - blue) * self + blue);
    // The glow goes first so that the object's image covers it.
    if (o.warmGlow && o.glowW > 0.0f) warmGlow(game, o, light);
    drawSprite(game, s, o.x, o.y, static_cast<float>(s->sourceWidth) * o.objectScale,
               static_cast<float>(s->sourceHeight) * o.objectScale, o.mirrored, packRgba(rg, rg, b, a));
    if (o.lights == 1) drawTreeLights(game, o);
}

void drawTreeLights(Game& game, const SceneObject& o) {
    const double c = objectClock(game);
    const float k = o.objectScale;
    // The two light sets blink in turn.
    drawDecoLayer(game, kTreeLightsA, std::sin(c * 2.3) * 0.45 + 0.55, o.x, o.y, k);
    // Half a turn of phase behind the first set: one is at 1.0 while the other is at 0.1.
    drawDecoLayer(game, kTreeLightsB, std::sin(c * 2.3 + 3.14159) * 0.45 + 0.55, o.x, o.y, k);
    // The glow and the rays share this centre, given in unscaled image units from the object's
    // corner.
    const float px = o.x + 211.0f * k, py = o.y + 80.0f * k;
    if (const Sprite* glow = game.fetchImage(kTreeGlow, false)) {
        const float size = static_cast<float>(std::sin(c * 1.9) * 36.0 + 250.0) * k;
        drawAdditive(game, *glow, px - size * 0.5f, py - size * 0.5f, size, size,
                     grey(unitByte(static_cast<float>(std::sin(c * 1.9) * 0.22 + 0.5))));
    }
    if (const Sprite* rays = game.fetchImage(kTreeRays, false); rays && game.renderer) {
        struct Turn {
            double fade;
            float size;
            double angle;
        };
        // The two layers turn in opposite directions at different speeds. The angle is wrapped
        // while still a double, so a long running clock costs no precision in the float.
        const Turn turns[2] = {{std::sin(c * 1.4) * 0.18 + 0.42, 300.0f, std::fmod(c * 14.0, 360.0)},
                               {std::sin(c * 1.1 + 1.0) * 0.12 + 0.25, 190.0f, std::fmod(22.5 - c * 22.0, 360.0)}};
        for (const Turn& t : turns) {
            const float size = t.size * k;
            TrimmedBox b;
            if (!trimmedBox(*rays, px - size * 0.5f, py - size * 0.5f, size, size, b)) break;
            // The pivot is the shared centre, not the middle of the trimmed box, so uneven
            // trimming cannot make the rays wobble.
            game.renderer->drawQuadRotated(*rays, b.x, b.y, b.w, b.h, px, py, static_cast<float>(t.angle), rays->u0,
                                           rays->v0, rays->u1, rays->v1, grey(unitByte(static_cast<float>(t.fade))),
                                           true);
        }
    }
    drawDecoLayer(game, kTreeStar, std::sin(c * 3.0) * 0.45 + 0.45, o.x, o.y, k);
}

void drawGroundSceneObjects(Game& game) {
    for (const SceneObject& o : game.world->sceneObjects)
        if (o.ground) drawSceneObject(game, o);
}

void drawPlainSceneObjects(Game& game) {
    for (const SceneObject& o : game.world->sceneObjects)
        if (!o.ground && !o.starFx && !o.depthSorted) drawSceneObject(game, o);
}

// Gives the y by which the object is sorted, and leaves `depth` untouched when it returns false.
// starFx is tested first, so its fixed 0.84 wins over depthAnchor. With y 100, objectHeight 200
// and depthAnchor 0.5 the depth is 200.
bool sceneObjectDepth(const SceneObject& o, float& depth) {
    if (o.starFx) {
        depth = o.y + 0.84f * o.objectHeight;
        return true;
    }
    if (o.depthSorted) {
        depth = o.y + o.depthAnchor * o.objectHeight;
        return true;
    }
    return false;
}

}  // namespace qz
