// Drawing actors of the world scene: the figure, its motion frame, its
// fashion sprite, and a sprite clipped to a box (panels draw looks with it).
#include "world/World.h"

#include "game/Game.h"

#include <algorithm>

#include "app/render/Renderer.h"

namespace qz {

void drawActor(Game&, const Actor& actor, bool ownFigure) { (void)actor, (void)ownFigure; }
const Sprite* actorMotionFrame(Game&, const MotionSet& set, const Actor& actor) {
    (void)set, (void)actor;
    return nullptr;
}
const Sprite* fashionSprite(Game&, const Actor& actor) {
    (void)actor;
    return nullptr;
}

void drawSpriteClipped(Game& game, const Sprite& sprite, float x, float y, float w, float h, bool mirror,
                       std::uint32_t colour, float clipLeft, float clipRight, float clipTop, float clipBottom) {
    Renderer* renderer = game.renderer;
    if (!renderer || !sprite.page || sprite.sourceWidth <= 0 || sprite.sourceHeight <= 0) return;
    const float sx = w / static_cast<float>(sprite.sourceWidth);
    const float sy = h / static_cast<float>(sprite.sourceHeight);
    const float tw = static_cast<float>(sprite.width) * sx, th = static_cast<float>(sprite.height) * sy;
    if (!(tw > 0.0f) || !(th > 0.0f)) return;
    // The trimmed image's place; mirroring flips it inside the whole frame.
    const float left = mirror ? x + w - (static_cast<float>(sprite.trimX) * sx + tw) : x + static_cast<float>(sprite.trimX) * sx;
    const float top = y + static_cast<float>(sprite.trimY) * sy;
    const float x0 = std::max(left, clipLeft), x1 = std::min(left + tw, clipRight);
    const float y0 = std::max(top, clipTop), y1 = std::min(top + th, clipBottom);
    if (!(x1 > x0) || !(y1 > y0)) return;
    const float du = sprite.u1 - sprite.u0, dv = sprite.v1 - sprite.v0;
    float fu0 = (x0 - left) / tw, fu1 = (x1 - left) / tw;
    if (mirror) {
        // The quad is drawn mirrored, so the visible screen span maps to the
        // opposite end of the texture row.
        const float a = 1.0f - fu1, b = 1.0f - fu0;
        fu0 = a;
        fu1 = b;
    }
    const float fv0 = (y0 - top) / th, fv1 = (y1 - top) / th;
    renderer->drawQuad(sprite, x0, y0, x1 - x0, y1 - y0, sprite.u0 + du * fu0, sprite.v0 + dv * fv0,
                       sprite.u0 + du * fu1, sprite.v0 + dv * fv1, colour, mirror);
}

}  // namespace qz
