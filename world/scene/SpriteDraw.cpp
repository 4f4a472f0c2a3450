// The sprite operations of the world scene: a trimmed atlas image placed in
// a box as if its whole source image were drawn there, clipped, as a sheet
// cell, with the equipment glow, as a wing layer, and the soft ground shadow.
// All of them honour the hover outline pass of the world frame.
#include "world/scene/ActorDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "game/GameHelpers.h"
#include "game/Game.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "battle/WorldBattleCalls.h"
#include "hud/images/ActorHelpers.h"
#include "hud/images/BodyAnchors.h"
#include "panels/appearance/DyePreview.h"
#include "panels/decorations/DecorationEffects.h"
#include "quests/sant/SantGear.h"
#include "world/scene/FrameSheets.h"
#include "world/scene/WorldFrame.h"
#include "world/scene/AppearanceCodes.h"

namespace qz {

namespace {

// About one over the square root of two, so the diagonal copies lie as far out as the straight
// ones.
constexpr float kDiag = 0.71f;

// One outline ring: its distance before labelScale is applied, and its colour around an NPC and
// around a player.
struct Ring {
    float radius;
    std::uint32_t npc, player;
};

// The channels are not masked, so each must be within 0 to 255.
constexpr std::uint32_t rgbaColour(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Outermost and darkest ring first.
constexpr Ring kOutline[3] = {
    {2.0f, rgbaColour(217, 154, 0, 255), rgbaColour(31, 168, 58, 255)},
    {1.3f, rgbaColour(255, 204, 51, 255), rgbaColour(76, 219, 92, 255)},
    {0.7f, rgbaColour(255, 240, 160, 255), rgbaColour(180, 255, 176, 255)},
};
constexpr float kOutlineDirs[8][2] = {{1, 0},         {-1, 0},       {0, 1},         {0, -1},
                                      {kDiag, kDiag}, {-kDiag, kDiag}, {kDiag, -kDiag}, {-kDiag, -kDiag}};
constexpr float kGlowDirs[8][2] = {{-1, 0},        {1, 0},          {0, -1},        {0, 1},
                                   {kDiag, kDiag}, {-kDiag, kDiag}, {kDiag, -kDiag}, {-kDiag, -kDiag}};

// The scene's reserved blocks, in the order reserveSceneBlocks makes them.
constexpr int kWhiteBlock = 0;
constexpr int kShadowBlock = 1;
constexpr int kWhiteSide = 4;

// The texture rectangle of the block on the page of `beside`, when one of
// the scene's atlases holds that page (null otherwise).
const TextureAtlas::Rect* blockBeside(const Game& game, int block, const Sprite* beside) {
    // Lets a plain block be drawn from the same texture page as the sprite next to it. The block
    // number means the same in both atlases only if reserveSceneBlocks ran on each in the same
    // place among its reservations.
    if (!beside || !beside->page) return nullptr;
    for (const TextureAtlas* atlas : {game.imageAtlas, game.dyeAtlas}) {
        if (!atlas) continue;
        const TextureAtlas::Rect* rect = atlas->reservedRect(block);
        if (rect && atlas->pageOf(beside->page) >= 0) return rect;
    }
    return nullptr;
}

// The size tests guard the callers' divisions by the source size.
bool drawable(const Sprite* s) { return s && s->page && s->sourceWidth > 0 && s->sourceHeight > 0; }

// Scales the alpha the colour already has and does not replace it: alpha 128 with 0.5 gives 64.
// The three colour bytes stay as they are.
std::uint32_t withAlpha(std::uint32_t colour, float alpha01) {
    const float a = std::clamp(alpha01, 0.0f, 1.0f) * static_cast<float>(colour >> 24);
    return (colour & 0x00ffffffu) | (static_cast<std::uint32_t>(a) << 24);
}

}  // namespace

void drawSprite(Game& game, const Sprite* sprite, float x, float y, float w, float h, bool mirror,
                std::uint32_t colour) {
    Renderer* r = game.renderer;
    if (!r || !drawable(sprite)) return;
    const float sx = w / static_cast<float>(sprite->sourceWidth);
    const float sy = h / static_cast<float>(sprite->sourceHeight);
    // Mirroring swaps the transparent margins. A source 100 wide with trimX 10 and width 60 has 30
    // empty on its right, so the mirrored image starts at 30 instead of 10.
    const float ox = mirror ? static_cast<float>(sprite->sourceWidth - sprite->trimX - sprite->width)
                            : static_cast<float>(sprite->trimX);
    const float qx = x + ox * sx, qy = y + static_cast<float>(sprite->trimY) * sy;
    const float qw = static_cast<float>(sprite->width) * sx, qh = static_cast<float>(sprite->height) * sy;
    // In the outline pass the picture is replaced by its silhouette, and `colour` is not used.
    if (!game.world->outlinePass) {
        r->drawQuad(*sprite, qx, qy, qw, qh, sprite->u0, sprite->v0, sprite->u1, sprite->v1, colour, mirror);
        return;
    }
    const bool npc = outlineNpc(game);
    const float unit = labelScale(game);
    // Eight shifted copies per ring, 24 silhouettes for a sprite. The table runs from the widest
    // ring inwards, so the narrower, brighter rings are drawn over it and the dark one shows at
    // the rim.
    for (const Ring& ring : kOutline)
        for (const auto& d : kOutlineDirs)
            r->drawSilhouette(*sprite, qx + ring.radius * d[0] * unit, qy + ring.radius * d[1] * unit, qw, qh,
                              sprite->u0, sprite->v0, sprite->u1, sprite->v1, npc ? ring.npc : ring.player, mirror);
}

void drawSpriteClipped(Game& game, const Sprite& sprite, float x, float y, float w, float h, bool mirror,
                       std::uint32_t colour, float clipLeft, float clipRight, float clipTop, float clipBottom) {
    Renderer* renderer = game.renderer;
    if (!renderer || !sprite.page || sprite.sourceWidth <= 0 || sprite.sourceHeight <= 0) return;
    if (sprite.width <= 0 || sprite.height <= 0) return;
    const float sx = w / static_cast<float>(sprite.sourceWidth);
    const float sy = h / static_cast<float>(sprite.sourceHeight);
    const float tw = static_cast<float>(sprite.width) * sx, th = static_cast<float>(sprite.height) * sy;
    // Negated so that NaN sizes stop here along with zero and negative ones; tw and th are
    // divisors below.
    if (!(tw > 0.0f) || !(th > 0.0f)) return;
    // The trimmed image's place; mirroring flips it inside the whole frame.
    const float left =
        mirror ? x + w - (static_cast<float>(sprite.trimX) * sx + tw) : x + static_cast<float>(sprite.trimX) * sx;
    const float top = y + static_cast<float>(sprite.trimY) * sy;
    // The visible part is the overlap of the trimmed box and the clip box; the texture range is
    // then cut by the same shares so the image is not squeezed.
    const float x0 = std::max(left, clipLeft), x1 = std::min(left + tw, clipRight);
    const float y0 = std::max(top, clipTop), y1 = std::min(top + th, clipBottom);
    if (!(x1 > x0) || !(y1 > y0)) return;
    const float du = sprite.u1 - sprite.u0, dv = sprite.v1 - sprite.v0;
    float fu0 = (x0 - left) / tw, fu1 = (x1 - left) / tw;
    // With the left half visible the span is 0 to 0.5; mirrored, that half shows texture 0.5 to 1.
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

void reserveSceneBlocks(TextureAtlas& atlas) {
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(kWhiteSide) * kWhiteSide * 4, 255);
    // White must come before the shadow, since kWhiteBlock and kShadowBlock are positions in this
    // order.
    atlas.reserveBlock(white.data(), kWhiteSide, kWhiteSide);
    const std::vector<std::uint8_t> shadow = shadowSpritePixels();
    // The size given here has to match the pixels that shadowSpritePixels returns.
    atlas.reserveBlock(shadow.data(), 64, 32);
}

void drawSoftShadow(Game& game, float x, float y, float w, float h, float alpha, const Sprite* beside) {
    // A shadow has no place in the outline. The separate texture is required even when the atlas
    // block ends up being used.
    if (!game.renderer || game.world->outlinePass || !game.shadowTexture) return;
    const std::uint32_t colour = withAlpha(0xffffffffu, alpha);
    if (const TextureAtlas::Rect* r = blockBeside(game, kShadowBlock, beside)) {
        // Here (x, y) is the middle of the shadow, whereas drawSolidBeside takes a top left
        // corner.
        game.renderer->drawQuad(beside->page, x - w / 2.0f, y - h / 2.0f, w, h, r->u0, r->v0, r->u1, r->v1, colour);
        return;
    }
    game.renderer->drawQuad(game.shadowTexture, x - w / 2.0f, y - h / 2.0f, w, h, 0.0f, 0.0f, 1.0f, 1.0f, colour);
}

void drawSolidBeside(Game& game, const Sprite* beside, float x, float y, float w, float h, std::uint32_t colour) {
    if (!game.renderer) return;
    // The white block takes on `colour` when drawn. Without a page shared with `beside`, the
    // renderer's own white texture gives the same solid box.
    if (const TextureAtlas::Rect* r = blockBeside(game, kWhiteBlock, beside))
        game.renderer->drawQuad(beside->page, x, y, w, h, r->u0, r->v0, r->u1, r->v1, colour);
    else
        game.renderer->drawQuad(game.renderer->whiteTexture, x, y, w, h, 0, 0, 1, 1, colour);
}

// Draws one cell of a horizontal strip at its source size and returns the number of quads drawn, 0
// or 1.
int drawSheetFrame(Game& game, const Sprite* sprite, int cellWidth, int cell, float x, float y) {
    if (!game.renderer || game.world->outlinePass || !sprite || !sprite->page || sprite->width <= 0) return 0;
    // Widened before multiplying so that a large cell number cannot overflow an int.
    const long long c0 = static_cast<long long>(cell) * cellWidth, c1 = c0 + cellWidth;
    const long long t0 = sprite->trimX, t1 = t0 + sprite->width;
    // The cell is cut to the part the trimming left. With cellWidth 64, cell 2 covers 128 to 192;
    // if the trimmed image covers 140 to 340, then 140 to 192 is drawn, 12 right of x and 52 wide,
    // from the first 26% of the texture range.
    const long long a = std::max(c0, t0), b = std::min(c1, t1);
    // The cell lies wholly in the trimmed margin or outside the sheet.
    if (b <= a) return 0;
    const float fu0 = static_cast<float>(a - t0) / static_cast<float>(sprite->width);
    const float fu1 = static_cast<float>(b - t0) / static_cast<float>(sprite->width);
    const float du = sprite->u1 - sprite->u0;
    game.renderer->drawQuad(*sprite, x + static_cast<float>(a - c0), y + static_cast<float>(sprite->trimY),
                            static_cast<float>(b - a), static_cast<float>(sprite->height), sprite->u0 + du * fu0,
                            sprite->v0, sprite->u0 + du * fu1, sprite->v1, 0xffffffffu);
    return 1;
}

void drawEquipGlow(Game& game, const Sprite* sprite, float x, float y, float w, float h, float spread, float weight) {
    if (!game.renderer || game.world->outlinePass) return;
    std::uint8_t rgb[4] = {0, 0, 0, 0};
    if (!equipGlowColor(game, rgb) || !sprite || !sprite->page || sprite->sourceWidth < 1 || sprite->sourceHeight < 1)
        return;
    // A full pulse takes about 1.8 units of gameTime.
    const double p = std::sin(game.gameTime * 3.49);
    struct GlowRing {
        float radius, weight;
    };
    static constexpr GlowRing kLight[1] = {{1.8f, 1.25f}};
    static constexpr GlowRing kFull[2] = {{1.3f, 0.95f}, {3.6f, 0.5f}};
    // A weight below 1 gets one ring in place of two, so 8 quads instead of 16.
    const GlowRing* rings = weight < 1.0f ? kLight : kFull;
    const int count = weight < 1.0f ? 1 : 2;
    const float sx = w / static_cast<float>(sprite->sourceWidth), sy = h / static_cast<float>(sprite->sourceHeight);
    const float qx = x + static_cast<float>(sprite->trimX) * sx, qy = y + static_cast<float>(sprite->trimY) * sy;
    const float qw = static_cast<float>(sprite->width) * sx, qh = static_cast<float>(sprite->height) * sy;
    for (int i = 0; i < count; ++i) {
        // The pulse moves between 0.6 and 1.0 before the ring's weight. At mid-pulse the single
        // light ring gets 0.8 * 1.25 = 1.0, the plain colour; at the peak it gets 1.25, so a
        // channel of 255 comes to about 318 and is held at 255.
        const double u = ((p * 0.5 + 0.5) * 0.4 + 0.6) * rings[i].weight;
        // A bright ring can push a channel past 8 bits; it saturates there.
        auto channel = [u](std::uint8_t c) {
            return static_cast<std::uint32_t>(std::clamp(static_cast<double>(c) * u, 0.0, 255.0));
        };
        const std::uint32_t colour = channel(rgb[0]) | (channel(rgb[1]) << 8) | (channel(rgb[2]) << 16) | 0xff000000u;
        // weight shortens the distance but does not dim the colour.
        const float dist = spread * rings[i].radius * weight;
        for (const auto& d : kGlowDirs)
            game.renderer->drawQuad(*sprite, qx + d[0] * dist, qy + d[1] * dist, qw, qh, sprite->u0, sprite->v0,
                                    sprite->u1, sprite->v1, colour, false, true);
    }
}

void drawWingSprite(Game& game, const Sprite* front, const Sprite* back, bool split, float x, float y, float w,
                    float h, bool mirror, std::uint32_t colour, int facing, const std::string& resCode) {
    if (!split) {
        if (!front) return;
        // An image that is not square is laid out on the body frame and needs no placing. A square
        // one is centred on column 178 of the frame, or 182 when mirrored, which is 360 - 178: in
        // a 360 x 380 box at the origin it starts at (78, 116).
        if (front->sourceWidth != front->sourceHeight) {
            drawSprite(game, front, x, y, w, h, mirror, colour);
            return;
        }
        // A square frame holds the wing alone; it fills the wing's part of
        // the 360 x 380 body frame.
        drawSprite(game, front, x + w / 360.0f * ((mirror ? 182.0f : 178.0f) - 100.0f), y + h / 380.0f * 116.0f,
                   w / 360.0f * 200.0f, h / 380.0f * 200.0f, mirror, colour);
        return;
    }
    if (game.world->outlinePass) return;
    // A code ending in "001" keeps its normal size, as does one shorter than three characters; any
    // other is drawn 1.45 times larger.
    const bool enlarged = resCode.size() >= 3 && resCode.compare(resCode.size() - 3, 3, "001") != 0;
    if (enlarged) {
        // The enlargement leaves the point (178, 250) of the body frame in place. In a 360 wide
        // box at x 0, the left edge moves to about -80 and the width becomes 522.
        const float px = x + w * 178.0f / 360.0f, py = y + h * 250.0f / 380.0f;
        x = px + (x - px) * 1.45f;
        y = py + (y - py) * 1.45f;
        w *= 1.45f;
        h *= 1.45f;
    }
    const WingCombo* row = findWingCombo(resCode);
    // Without a row there are no seams to split at, so nothing is drawn.
    if (!row) return;
    // A tinted wing is drawn whole from the front image, with no seam. Each colour channel is
    // scaled by its tint over 255, so 200 with a tint of 128 gives 100, and alpha is kept.
    if (row->tinted) {
        auto tint = [](std::uint32_t c, int shift, unsigned t) {
            return ((((c >> shift) & 0xffu) * t / 255u) & 0xffu) << shift;
        };
        const std::uint32_t tinted = tint(colour, 0, row->tint[0]) | tint(colour, 8, row->tint[1]) |
                                     tint(colour, 16, row->tint[2]) | (colour & 0xff000000u);
        drawSprite(game, front, x, y, w, h, mirror, tinted);
        return;
    }
    // Facings 5, 6 and 7 reuse the seam columns of 3, 2 and 1.
    static constexpr int kColumn[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    // Keeps the table index within 0 to 7 for negative numbers too.
    const int f = facing & 7;
    const int k = kColumn[f];
    // For facings 3 to 6 the two images change sides.
    const bool away = f >= 3 && f <= 6;
    const Sprite* left = away ? back : front;
    const Sprite* right = away ? front : back;
    // Column 2 belongs to facings 2 and 6, where a single image is drawn whole: the back one for 2
    // and the front one for 6.
    if (k == 2) {
        drawSprite(game, right, x, y, w, h, mirror, colour);
        return;
    }
    const float c = row->seams[enlarged ? 1 : 0][static_cast<std::size_t>(k)];
    // Seams are columns of the 360 wide frame, so mirroring counts them from the other edge: 170
    // becomes 190.
    const float seam = x + w / 360.0f * (mirror ? 360.0f - c : c);
    // Half the width of the blended band: 6 frame units on either side of the seam. Outside the
    // band the images are drawn in full, and inside it they are mixed strip by strip.
    const float t = w / 360.0f * 6.0f;
    constexpr float kOpen = 1e9f;
    if (left) drawSpriteClipped(game, *left, x, y, w, h, mirror, colour, -kOpen, seam - t, -kOpen, kOpen);
    if (right) drawSpriteClipped(game, *right, x, y, w, h, mirror, colour, seam + t, kOpen, -kOpen, kOpen);
    const float alpha = static_cast<float>(colour >> 24) / 255.0f;
    const float strip = 2.0f * t / 6.0f;
    for (int i = 0; i < 6; ++i) {
        const float s0 = seam - t + strip * static_cast<float>(i), s1 = s0 + strip;
        // Taken at the middle of the strip, so the right image's share climbs from 1/12 to 11/12
        // and the left one's falls to match. This hides the hard edge where the two images meet.
        const float share = (static_cast<float>(i) + 0.5f) / 6.0f;
        // withAlpha multiplies by the alpha already in the colour. It is set to full first because
        // `alpha` carries it already; otherwise a half transparent wing would be dimmed twice
        // inside the band.
        if (left)
            drawSpriteClipped(game, *left, x, y, w, h, mirror, withAlpha(colour | 0xff000000u, (1.0f - share) * alpha),
                              s0, s1, -kOpen, kOpen);
        if (right)
            drawSpriteClipped(game, *right, x, y, w, h, mirror, withAlpha(colour | 0xff000000u, share * alpha), s0,
                              s1, -kOpen, kOpen);
    }
}

}  // namespace qz
