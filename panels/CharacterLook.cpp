// Character figures and atlas sprites drawn natively over panel documents.
#include "panels/CharacterLook.h"

#include "app/render/Renderer.h"
#include "world/scene/AppearanceCodes.h"
#include "game/Game.h"
#include "hud/images/FashionFrames.h"
#include "hud/images/MotionFrames.h"
#include "panels/SysPanel.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace qz {

// Flips bit 59, so a copy never has the id of its live actor: 5 becomes 576460752303423493.
// Applying it twice gives the original id back, so pass the live actor's id, not a copy's.
std::int64_t lookCopyId(std::int64_t id) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(id) ^ (std::uint64_t{1} << 59));
}

// Strips labels, companions and movement but keeps the body, dress and wings. The copy stands at
// the origin because the camera, not its position, places it on screen.
Actor characterLookCopy(const Actor& actor, int dir, const std::optional<std::string>& weapon) {
    Actor copy = actor;
    copy.name.clear();
    copy.activeTitleName.clear();
    copy.speechText.clear();
    copy.guildEmblemRml.clear();
    copy.flyerResCode.clear();
    copy.flyerFrontResCode.clear();
    copy.mountResCode.clear();
    copy.fairyResCode.clear();
    copy.nucleusAttr.clear();
    copy.petResCode.clear();
    copy.decorations.clear();
    copy.path.clear();
    copy.combatPower = 0;
    copy.vipLevel = 0;
    copy.memberType = 0;
    copy.height = 0.0f;
    copy.isFlying = false;
    copy.inBattle = false;
    copy.dead = false;
    copy.moving = false;
    copy.x = 0.0f;
    copy.y = 0.0f;
    // Wraps any direction into 0 to 7: 9 becomes 1 and -1 becomes 7.
    copy.facing = dir & 7;
    copy.id = lookCopyId(actor.id);
    // No value keeps the actor's own weapon; an empty string shows the figure without one.
    if (weapon) copy.weaponResCode = *weapon;
    return copy;
}

// Unlike characterLookCopy, keeps the player's id. A negative dyeHue leaves the dyes as they are,
// and an empty previewWing leaves the worn wings.
Actor selfPreviewCopy(const Actor& player, int dir, bool keepFashion, int dyeHue, const std::string& previewWing) {
    Actor copy = player;
    copy.name.clear();
    copy.activeTitleName.clear();
    copy.speechText.clear();
    // The hue's target is chosen before the dress may be dropped.
    if (dyeHue >= 0) {
        // The hue goes to the dress only if one is worn and stays on; otherwise it colours the
        // body.
        if (!copy.dressResCode.empty() && keepFashion)
            copy.visualDyes[copy.dressResCode] = dyeHue;
        else
            copy.bodyDyeHue = dyeHue;
    }
    if (!keepFashion) copy.dressResCode.clear();
    copy.x = 0.0f;
    copy.y = 0.0f;
    copy.facing = dir & 7;
    copy.path.clear();
    copy.moving = false;
    copy.isFlying = false;
    copy.inBattle = false;
    copy.dead = false;
    copy.height = 0.0f;
    if (!previewWing.empty()) copy.visibleWingResCode = previewWing;
    return copy;
}

// Turns a box with its corner at x, y into the point where the actor stands and its scale. With
// the default frame and width 220, s is 220 / (200 * 1.1) = 1, ax is x + 98 and ay is y + 176.44.
// On false the outputs must not be used.
bool selfPreviewPlacement(const MotionSet* motion, float x, float y, float width, float& ax, float& ay, float& s) {
    const float frameW = motion ? motion->frameWidth : 200.0f;
    const float midX = motion ? motion->midX : 100.0f;
    const float realFootY = motion ? motion->realFootY : 164.0f;
    // Written as a negation so that NaN is refused too.
    if (!(frameW > 0.0f)) return false;
    s = width / (frameW * 1.1f);
    if (!(s > 0.0f) || !std::isfinite(s)) return false;
    ax = x + (midX * 1.1f - 12.0f) * s;
    ay = y + (realFootY * 1.1f - 3.96f) * s;
    return true;
}

// Keeps the frame's proportions: a 150 by 200 frame at height 100 gives 75. The 0 returned for
// unusable sizes makes selfPreviewPlacement fail, so nothing is drawn.
float selfPreviewWidthForHeight(const MotionSet* motion, float height) {
    const float frameW = motion ? motion->frameWidth : 200.0f;
    const float frameH = motion ? motion->frameHeight : 200.0f;
    if (!(frameW > 0.0f) || !(frameH > 0.0f) || !std::isfinite(frameW) || !std::isfinite(frameH)) return 0.0f;
    const float width = height * (frameW / frameH);
    return std::isfinite(width) && width > 0.0f ? width : 0.0f;
}

float selfPreviewWidthForHeight(const Game& game, float height) {
    return selfPreviewWidthForHeight(bodyMotionFor(game, game.player), height);
}

// Scales the trimmed height to the frame and returns what rises above 110, with the 1.1 figure
// scale divided out. A frame height of 200 with a sprite 300 high out of 400 gives e = 165 and a
// result of 50. Up to 116 counts as no overhang.
float overhangOfFrame(float frameHeight, const Sprite& frame) {
    if (frame.sourceHeight <= 0 || frame.height <= 0) return 0.0f;
    const float e = frameHeight / static_cast<float>(frame.sourceHeight) * static_cast<float>(frame.height) * 1.1f;
    return e <= 116.0f ? 0.0f : (e - 110.0f) / 1.1f;
}

// Gives the box around the actor's standing point, with negative y upwards, and requests the wing
// sprite on the way. The wing is measured for actor.facing, so that must match the dir later given
// to drawCharacterLook for the box to fit.
void SysPanel::prepareCharacterLook(const Actor& actor, float& left, float& right, float& top, float& bottom) {
    left = -50.0f;
    right = 50.0f;
    top = -150.0f;
    bottom = 8.0f;
    if (!game || actor.visibleWingResCode.empty() || !game->prefEnabled("showWings")) return;
    const MotionSet* motion = bodyMotionFor(*game, actor);
    if (!motion) return;
    const float o = (motion->footY - motion->realFootY) * 1.1f + 3.96f - 302.5f;
    // The same id that characterLookCopy gives the drawn figure.
    const auto key = static_cast<std::uint64_t>(lookCopyId(actor.id));
    const int facing = actor.facing & 7;
    float wl, wr, wt, wb;
    std::string first, second;
    if (wingBundleNames(actor.visibleWingResCode, first, second)) {
        weaponBundleSprite(*game, first, facing, key);  // starts the download; the box does not depend on it
        const std::string& code = actor.visibleWingResCode;
        // Codes ending in "001", or shorter than three characters, use the base size; others are
        // 1.45 times larger. The scaling keeps the height o + 275 fixed, so the larger box grows
        // both up and down from there.
        const bool plain = code.size() < 3 || code.compare(code.size() - 3, 3, "001") == 0;
        const float k = plain ? 1.0f : 1.45f;
        wl = -195.8f * k;
        wr = 200.2f * k;
        wt = o + 275.0f - 275.0f * k;
        wb = o + 275.0f + 143.0f * k;
    } else {
        const Sprite* wing = weaponBundleSprite(*game, actor.visibleWingResCode, facing, key);
        // Without a usable sprite a fixed box stands in, so a later call can return a different
        // one.
        if (!wing || wing->sourceWidth <= 0 || wing->sourceHeight <= 0) {
            wl = -70.0f;
            wr = 70.0f;
            wt = -160.0f;
            wb = 20.0f;
        } else {
            // Only the trimmed part counts. A square 440 by 440 source is scaled by 0.5, so trimX
            // 40 and width 300 give wl = -110 + 20 = -90 and wr = 60.
            const bool square = wing->sourceWidth == wing->sourceHeight;
            const float boxW = square ? 220.0f : 396.0f, boxH = square ? 220.0f : 418.0f;
            const float cornerX = square ? -110.0f : -195.8f, cornerY = square ? o + 127.6f : o;
            const float sx = boxW / static_cast<float>(wing->sourceWidth);
            const float sy = boxH / static_cast<float>(wing->sourceHeight);
            wl = cornerX + static_cast<float>(wing->trimX) * sx;
            wr = wl + static_cast<float>(wing->width) * sx;
            wt = cornerY + static_cast<float>(wing->trimY) * sy;
            wb = wt + static_cast<float>(wing->height) * sy;
        }
    }
    // The wings can only enlarge the body's box, never shrink it.
    left = std::min(left, wl);
    right = std::max(right, wr);
    top = std::min(top, wt);
    bottom = std::max(bottom, wb);
}

void SysPanel::drawCharacterLook(const Actor& actor, float x, float y, float scale, int dir,
                                 const std::optional<std::string>& weapon) {
    if (!game || !game->renderer || !(scale > 0.0f) || !std::isfinite(scale)) return;
    const MotionSet* motion = bodyMotionFor(*game, actor);
    Actor copy = characterLookCopy(actor, dir, weapon);
    if (motion && !copy.weaponResCode.empty()) prefetchMotionSet(*game, *motion, copy.weaponResCode);
    // The earlier value is put back after drawing, so a call made while the flag is already set
    // leaves it set.
    const bool previous = game->ownLookPreview;
    game->ownLookPreview = true;
    // The figure is at the origin, so this camera puts it at x, y: for x = 300 and scale 2 the
    // camera is at -150, and (0 + 150) * 2 = 300.
    game->renderer->setCamera(-x / scale, -y / scale, scale);
    drawActor(*game, copy, true);
    game->renderer->setScreenView();
    game->ownLookPreview = previous;
}

// The placement is measured on the live player, while the figure drawn is the adjusted copy. An
// unusable width draws nothing.
void SysPanel::drawSelfPreview(float x, float y, float width, int dir, bool keepFashion, int dyeHue) {
    if (!game || !game->renderer) return;
    float ax = 0.0f, ay = 0.0f, s = 0.0f;
    if (!selfPreviewPlacement(bodyMotionFor(*game, game->player), x, y, width, ax, ay, s)) return;
    Actor copy = selfPreviewCopy(game->player, dir, keepFashion, dyeHue, previewWing);
    game->renderer->setCamera(-ax / s, -ay / s, s);
    drawActor(*game, copy, true);
    game->renderer->setScreenView();
}

// Picks the frame to measure: the dress's sprite if a dress stays on, otherwise the body's motion
// frame. Returns 0 while there is no frame, so callers should ask again rather than keep the first
// answer.
float SysPanel::selfLookOverhang(int dir, bool keepFashion) {
    if (!game) return 0.0f;
    Actor copy = game->player;
    copy.facing = dir & 7;
    copy.x = 0.0f;
    copy.y = 0.0f;
    copy.moving = false;
    copy.isFlying = false;
    copy.dead = false;
    if (!keepFashion) copy.dressResCode.clear();
    const MotionSet* motion = bodyMotionFor(*game, copy);
    const Sprite* frame = nullptr;
    if (!copy.dressResCode.empty()) {
        frame = fashionSprite(*game, copy);
    } else {
        if (!motion) return 0.0f;
        frame = actorMotionFrame(*game, *motion, copy);
    }
    if (!frame) return 0.0f;
    return overhangOfFrame(motion ? motion->frameHeight : 200.0f, *frame);
}

// w and h are the size of the whole untrimmed source, so sprites with different trims stay
// aligned. With a source width of 100, w = 200, trimX 10 and width 50, the quad starts at x + 20
// and is 100 wide.
void SysPanel::drawSprite(const Sprite& sprite, float x, float y, float w, float h, std::uint32_t colour,
                          std::uint8_t blend) {
    if (!game || !game->renderer || !sprite.page || sprite.sourceWidth <= 0 || sprite.sourceHeight <= 0) return;
    const float sx = w / static_cast<float>(sprite.sourceWidth);
    const float sy = h / static_cast<float>(sprite.sourceHeight);
    game->renderer->drawQuad(sprite, x + static_cast<float>(sprite.trimX) * sx, y + static_cast<float>(sprite.trimY) * sy,
                             static_cast<float>(sprite.width) * sx, static_cast<float>(sprite.height) * sy, sprite.u0,
                             sprite.v0, sprite.u1, sprite.v1, colour, false, blend != 0);
}

// Scales the sprite to w by h as drawSprite does, but shows only the cw by ch area from its top
// left corner; cropping does not shrink the picture.
void SysPanel::drawSpriteCropped(const Sprite& sprite, float x, float y, float w, float h, float cw, float ch) {
    if (!game) return;
    drawSpriteClipped(*game, sprite, x, y, w, h, false, 0xffffffffu, x, x + cw, y, y + ch);
}

}  // namespace qz
