// Smallest bodies of the pieces named in NpcsPending.h.
#include "world/pending/NpcsPending.h"

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "game/Game.h"
#include "world/WorldState.h"

namespace qz {

void drawSprite(Game& game, const Sprite& sprite, float x, float y, float w, float h, bool mirror,
                std::uint32_t colour) {
    Renderer* renderer = game.renderer;
    // The source size divides below, so a sprite without a page or size is left out.
    if (!renderer || !sprite.page || sprite.sourceWidth <= 0 || sprite.sourceHeight <= 0) return;
    if (sprite.width <= 0 || sprite.height <= 0) return;
    // Scales from source pixels to the box, so the trimmed part lands where it sat in the full
    // image. With a source of 100, a box of 200, trimX 10 and width 30, it starts at x + 20 and is
    // 60 wide; mirrored it starts at x + 120.
    const float sx = w / static_cast<float>(sprite.sourceWidth), sy = h / static_cast<float>(sprite.sourceHeight);
    const float tw = static_cast<float>(sprite.width) * sx, th = static_cast<float>(sprite.height) * sy;
    const float left = mirror ? x + w - (static_cast<float>(sprite.trimX) * sx + tw) : x + static_cast<float>(sprite.trimX) * sx;
    const float top = y + static_cast<float>(sprite.trimY) * sy;
    // The outline pass draws a silhouette in one fixed colour instead of the picture and ignores
    // the colour argument.
    if (game.world->outlinePass) {
        renderer->drawSilhouette(sprite, left, top, tw, th, sprite.u0, sprite.v0, sprite.u1, sprite.v1, 0xff00ffffu, mirror);
        return;
    }
    renderer->drawQuad(sprite, left, top, tw, th, sprite.u0, sprite.v0, sprite.u1, sprite.v1, colour, mirror);
}

}  // namespace qz
