// Frame-sequence effects in battle: the queues of effects standing on
// combatants, projectiles, full-screen effects and element bullets, their
// pruning, the frame loader and measure, and their drawing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include <SDL.h>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "battle/playback/SkillFxState.h"
#include "battle/playback/SkillFxTables.h"
#include "game/Game.h"
#include "hud/images/ImageCache.h"
#include "hud/settings/Settings.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

using Point = Game::Point;

constexpr double kBuffRepeatGap = 1.2;   // the same buff, heal or hit on a combatant shows once within this
constexpr double kProjectileLife = 1.6;  // seconds from the flight start
// Counted from the bullet's start. At speed 1 drawing ends after 0.54 + 0.14 = 0.68 s, before this
// life runs out.
constexpr double kBulletLife = 1.0;

// Red sits in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. Clamping
// before the cast keeps a negative or oversized channel from spilling into its neighbours.
std::uint32_t rgba(int r, int g, int b, int a) {
    const auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

// A unit value as a byte, clamped first.
int byteOf(double unit) { return static_cast<int>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); }

// Durations here are divided by this value, so the floor of 0.01 rules out a division by zero. A
// factor of 2 halves delays and flights.
double speedOf(const Game& game) { return std::max(static_cast<double>(animSpeedFactor(game)), 0.01); }

// The frame shown by the every-other clock of the low effect level.
int everyOtherFrame(int frame, int first) { return frame > first ? first + 2 * ((frame - first) / 2) : frame; }

// The anchor row of an effect for a mode and a combatant kind: an exact
// match at once, else the best fallback met while scanning; null when the
// effect has no row.
const SkillFxAnchor* findAnchor(int effectId, int mode, int typeTwo) {
    const SkillFxAnchor* kept = nullptr;
    for (const SkillFxAnchor& row : kSkillFxAnchors) {
        if (row.effectId != effectId) continue;
        if (row.mode == mode && row.typeTwo == typeTwo) return &row;
        // The effect's first row is kept whatever its mode. A row of the wanted mode replaces it,
        // and a mode 0 row of the right kind does so only while no row of the wanted mode is kept.
        // Asking for mode 3, kind 1 among rows (0,0), (0,1), (3,0) passes through all three and
        // ends on (3,0).
        if (!kept || row.mode == mode || (row.mode == 0 && row.typeTwo == typeTwo && kept->mode != mode)) kept = &row;
    }
    return kept;
}

// `factor` scales the drawn size; `intensity` is a 0..255 channel value that dims the colour.
struct LevelLook {
    float factor;
    int intensity;
};

LevelLook levelLook(int fxLevel) {
    if (fxLevel >= 2) return {1.0f, 255};
    if (fxLevel == 1) return {0.88f, 225};
    return {0.75f, 190};
}

const Point* findPoint(const std::map<int, Point>& points, int position) {
    const auto it = points.find(position);
    return it == points.end() ? nullptr : &it->second;
}

void appendStanding(SkillFxState& st, const SheetFx& fx) {
    st.standing.push_back(fx);
    // Entries are in the order they were queued, so the front one is the oldest. One erase is
    // enough because each call adds a single entry.
    if (st.standing.size() > SkillFxState::kMaxStanding) st.standing.erase(st.standing.begin());
}

}  // namespace

void Game::loadSkillEffect(int effectId) {
    SkillFxState& st = battle->skillFx;
    // The insert doubles as the check: an effect already requested returns at once, so callers may
    // call this each time they queue something.
    if (!st.requestedEffects.insert(effectId).second) return;
    const SkillFxInfo* info = findSkillFxInfo(effectId);
    const int n = info ? info->frames : kSkillFxDefaultFrames;
    const int f = info ? info->firstFrame : kSkillFxDefaultFirst;
    // At level 0 just the first frame and each second one after it are fetched, the same frames
    // everyOtherFrame can show. With 10 frames and a first frame of 3 these are 3, 5, 7 and 9.
    for (int k = 1; k <= n; ++k)
        if (fxLevel != 0 || (k >= f && (k - f) % 2 == 0)) fetchImage(skillFxFramePath(effectId, k), false);
}

// Joins the visible areas of the effect's frames into one box in source pixels, so that placement
// doesn't shift as the trim changes from frame to frame. The result is cached per effect, and null
// means no box can be used yet or none was found.
const SkillFxBox* Game::skillFxFrameBox(int effectId) {
    SkillFxState& st = battle->skillFx;
    // A cached box with a source width below 1 records that measuring found nothing visible; it
    // answers null without going through the frames again.
    if (const auto it = st.frameBoxes.find(effectId); it != st.frameBoxes.end())
        return it->second.sourceWidth < 1 ? nullptr : &it->second;
    const SkillFxInfo* info = findSkillFxInfo(effectId);
    const int n = info ? info->frames : kSkillFxDefaultFrames;
    const int f = info ? info->firstFrame : kSkillFxDefaultFirst;
    int sw = 0, sh = 0;
    int left = std::numeric_limits<int>::max(), top = left, right = std::numeric_limits<int>::min(), bottom = right;
    for (int k = 1; k <= n; ++k) {
        if (fxLevel == 0 && !(k >= f && (k - f) % 2 == 0)) continue;
        const Sprite* s = readySprite(*this, skillFxFramePath(effectId, k));
        // One frame that isn't ready stops the measuring before anything is cached, so a later
        // call tries again. Caching here would freeze a box made from part of the frames.
        if (!s || s->sourceWidth < 1) return nullptr;
        // A frame trimmed to a single pixel counts as blank; joining it would stretch the box
        // towards that pixel.
        if (s->width <= 1 && s->height <= 1) continue;
        // The first visible frame sets the source size. Frames of another size are left out, since
        // their trim offsets refer to a different canvas.
        if (sw == 0) {
            sw = s->sourceWidth;
            sh = s->sourceHeight;
        } else if (s->sourceWidth != sw || s->sourceHeight != sh) {
            continue;
        }
        left = std::min(left, s->trimX);
        top = std::min(top, s->trimY);
        right = std::max(right, s->trimX + s->width);
        bottom = std::max(bottom, s->trimY + s->height);
    }
    SkillFxBox box;
    // The centre is the middle of the joined edges: a left of 20 and a right of 120 give 70. The
    // bottom edge is kept as well, for effects that stand on the ground.
    if (sw > 0 && right > left && bottom > top)
        box = {sw, sh, 0.5f * static_cast<float>(left + right), 0.5f * static_cast<float>(top + bottom),
               static_cast<float>(bottom)};
    const SkillFxBox& kept = st.frameBoxes[effectId] = box;
    return kept.sourceWidth < 1 ? nullptr : &kept;
}

void Game::queueSkillFx(int position, int effectId, int mode) {
    if (effectId <= 0 || position < 0) return;
    loadSkillEffect(effectId);
    // No repeat gap applies to these entries: queueing the same effect twice on one position shows
    // it twice. The final true marks them as skill effects, which drawAnchoredSkillFx doesn't
    // recentre on the combatant's box.
    appendStanding(battle->skillFx, SheetFx{position, effectId, mode, gameTime, 0.0, true});
}

void Game::queueBuffFx(int position, int skillId, const std::string& kind, bool critical, int element) {
    if (skillId < 1 || position < 0) return;
    // The sound is requested before the checks below, so it doesn't depend on the effect
    // preference or on the skill having a sheet effect.
    playSkillSfx(skillId);
    if (prefEnabled("noSkillFx") || skillScreenFx(skillId) != 0) return;
    int effect = skillSheetFx(skillId);
    if (effect == 0) return;
    if (kind != "hit" && kind != "heal" && !(kind == "buff" && isBuffFxId(effect))) return;
    // Effect 418 has a variant per element: element 3 turns it into 4183. This comes before the
    // repeat check, so different elements don't block each other.
    if (effect == 418 && element >= 1 && element <= 6) effect = 4180 + element;
    SkillFxState& st = battle->skillFx;
    // Just the entries still standing are searched, and those from queueSkillFx are ignored. An
    // effect that has played out and been pruned no longer blocks a repeat, even inside the gap.
    for (const SheetFx& fx : st.standing)
        if (fx.position == position && fx.effectId == effect && !fx.fromSkill && gameTime - fx.start < kBuffRepeatGap)
            return;
    loadSkillEffect(effect);
    const SkillFxInfo* info = findSkillFxInfo(effect);
    // The delay scales with the animation speed and is rounded to whole milliseconds: 300 ms at
    // speed 2 becomes 150 ms. It is stored apart from the start, so the repeat gap still counts
    // from the moment of queueing.
    const double delayMs = info ? std::max(std::round(info->delayMs / speedOf(*this)), 0.0) : 0.0;
    appendStanding(st, SheetFx{position, effect, critical && effect == 320 ? 1 : 0, gameTime, delayMs / 1000.0, false});
}

void Game::queueProjectileFx(int from, int to, int effectId) {
    if (effectId <= 0 || from == to || prefEnabled("noSkillFx")) return;
    loadSkillEffect(effectId);
    // The start lies in the future, 390 ms at speed 1 and 195 ms at speed 2. Until then the
    // projectile waits in the queue undrawn.
    battle->skillFx.projectiles.push_back(
        ProjectileFx{from, to, effectId, gameTime + std::round(390.0 / speedOf(*this)) / 1000.0});
}

void Game::queueScreenFx(int skillId) {
    const int effect = skillScreenFx(skillId);
    if (effect == 0 || prefEnabled("noSkillFx")) return;
    auto& screens = battle->skillFx.screens;
    // An effect that is already waiting or playing isn't queued again, so several calls for one
    // cast show it once.
    if (std::any_of(screens.begin(), screens.end(), [&](const ScreenFx& s) { return s.effectId == effect; })) return;
    loadSkillEffect(effect);
    screens.push_back(ScreenFx{effect, gameTime + std::round(480.0 / speedOf(*this)) / 1000.0});
}

void Game::pruneSkillFx() {
    SkillFxState& st = battle->skillFx;
    const double now = gameTime, speed = speedOf(*this);
    // A frame below 0 is taken as played out. Drawing skips anything below 1, so a frame of 0
    // hides the effect but keeps it queued.
    std::erase_if(st.standing,
                  [&](const SheetFx& fx) { return skillFxFrame(fx.effectId, now - fx.start - fx.delay, speed, false) < 0; });
    std::erase_if(st.projectiles, [&](const ProjectileFx& p) { return now - p.start > kProjectileLife; });
    std::erase_if(st.bulletTrails, [&](const BulletTrail& b) { return now - b.start > kBulletLife; });
    // The start lies ahead of the queueing time, and the first test keeps a waiting effect from
    // being removed before it has begun.
    std::erase_if(st.screens, [&](const ScreenFx& s) {
        return now > s.start && skillFxFrame(s.effectId, now - s.start, speed, false) < 0;
    });
}

// Empties the four queues but keeps the record of requested effects and the measured boxes, so
// effects seen before need no new request or measuring.
void Game::clearSkillFxQueues() {
    SkillFxState& st = battle->skillFx;
    st.standing.clear();
    st.projectiles.clear();
    st.screens.clear();
    st.bulletTrails.clear();
}

// Draws the standing effects of one combatant. Anchor, box and sizes are in dp and are multiplied
// by the dp ratio only in the draw call, so any new offset belongs before that step.
void Game::drawAnchoredSkillFx(int position, float ax, float ay, bool typeTwo, float left, float top, float right,
                               float bottom, bool hasBox) {
    if (!renderer) return;
    SkillFxState& st = battle->skillFx;
    const float p = ui ? ui->dpRatio() : 1.0f;
    const double speed = speedOf(*this);
    const LevelLook look = levelLook(fxLevel);
    // Both hooks are read on the first call and kept for the rest of the process.
    static const bool anchorOff = testHooks().fxAnchorOff.get() != nullptr;
    static const bool fxLog = testHooks().fxLog.get() != nullptr;
    for (const SheetFx& fx : st.standing) {
        if (fx.position != position) continue;
        const int frame = skillFxFrame(fx.effectId, gameTime - fx.start - fx.delay, speed, fxLevel == 0);
        if (frame < 1) continue;
        // A frame that can't be drawn yet is skipped for now; the entry stays queued and is tried
        // again on the next draw.
        const Sprite* sprite = fetchImage(skillFxFramePath(fx.effectId, frame), false);
        if (!sprite || sprite->sourceWidth < 1 || sprite->sourceHeight < 1) continue;
        const float sw = static_cast<float>(sprite->sourceWidth), sh = static_cast<float>(sprite->sourceHeight);

        const SkillFxAnchor* row = qz::findAnchor(fx.effectId, fx.mode, typeTwo ? 1 : 0);
        float offX = 0.0f, offY = typeTwo ? -20.09f : -30.75f, scale = 0.205f;
        bool foot = false, mirrored = false, additive = true;
        if (row) {
            offX = row->x;
            offY = row->y;
            scale = row->scale;
            foot = row->footAnchor != 0;
            mirrored = row->mirrored != 0;
            additive = row->additive != 0;
        }
        // Mode 3 on positions from 10 up is mirrored whatever the row says. Combatants not of type
        // two also get 0.7 times the default scale there: 0.205 * 0.7 = 0.1435.
        if (fx.mode == 3 && position >= 10) {
            mirrored = true;
            if (!typeTwo) scale = 0.1435f;
        }
        // A source width of 200 at scale 0.205 and full level gives 200 * 0.205 / 0.7, about 58.6
        // dp.
        const float W = sw * scale * look.factor / 0.7f, H = sh * scale * look.factor / 0.7f;
        // Shifts the effect up and left by 3/16 of its drawn size, so it has to follow the size
        // calculation: a width of 80 moves it 15 dp.
        if (fx.effectId == 10001 && fx.mode == 0 && !foot) {
            offX -= 0.1875f * W;
            offY -= 0.1875f * H;
        }
        const SkillFxBox* frameBox = nullptr;
        // The box is in source pixels and gets scaled with this sprite's factors, so it is used
        // only when both source sizes agree.
        const auto measured = [&]() {
            const SkillFxBox* b = skillFxFrameBox(fx.effectId);
            return b && b->sourceWidth == sprite->sourceWidth && b->sourceHeight == sprite->sourceHeight ? b : nullptr;
        };
        float X = ax + (foot ? 0.0f : offX) - W / 2.0f;
        float Y = ay + offY - H / 2.0f;
        if (foot) {
            frameBox = measured();
            // The lowest visible row of the effect (of this frame until all are measured) stands on the feet.
            const float visibleBottom =
                frameBox ? frameBox->bottom : static_cast<float>(sprite->trimY + sprite->height);
            // Puts the visible bottom 3 dp below the anchor. With a source height of 200 drawn at
            // 100 and a visible bottom of 180, Y is ay + 3 - 90.
            Y = ay + 3.0f - visibleBottom * H / sh;
        }
        const float sx = W / sw, sy = H / sh;
        // Effects from queueBuffFx are recentred by their visible area on the combatant's box,
        // replacing the row's offsets. Foot effects, buff ids and effects not measured yet keep
        // the position worked out above.
        if (!anchorOff && hasBox && !fx.fromSkill && !foot && !isBuffFxId(fx.effectId)) {
            if (const SkillFxBox* b = measured()) {
                // Mirroring flips the whole canvas, so the centre flips too: 70 in a width of 200
                // becomes 130.
                const float c = mirrored ? sw - b->centreX : b->centreX;
                X = (position >= 10 ? ax : 0.5f * (left + right)) - c * sx;
                // Effect 424 rests its lowest visible row on the bottom of the box; the others are
                // centred vertically.
                Y = fx.effectId == 424 ? bottom - sy * b->bottom : 0.5f * (top + bottom) - sy * b->centreY;
            }
        }
        // The quad covers just the trimmed part of the canvas. Mirrored, the right margin becomes
        // the left one: a width of 200, trim of 20 and visible width of 100 give 80.
        const float tx = mirrored ? sw - static_cast<float>(sprite->trimX + sprite->width)
                                  : static_cast<float>(sprite->trimX);
        // Additive effects are dimmed through their colour alone; the others lower colour and
        // alpha together.
        const int alpha = additive ? 255 : look.intensity;
        renderer->drawQuad(*sprite, (X + tx * sx) * p, (Y + static_cast<float>(sprite->trimY) * sy) * p,
                           static_cast<float>(sprite->width) * sx * p, static_cast<float>(sprite->height) * sy * p,
                           sprite->u0, sprite->v0, sprite->u1, sprite->v1,
                           rgba(look.intensity, look.intensity, look.intensity, alpha), mirrored, additive);
        if (fxLog) {
            const float k = battle->scene.battleSceneScale;
            float& widest = st.loggedWidths[fx.effectId];
            // Logs an effect again only once it is drawn more than half a unit wider than the
            // widest size logged so far, which keeps the log from repeating each frame.
            if (W * k > widest + 0.5f) {
                SDL_Log("FX %d %.0fx%.0f", fx.effectId, static_cast<double>(W * k), static_cast<double>(H * k));
                widest = W * k;
            }
        }
    }
}

void Game::drawSkillSheetFx(const std::map<int, Point>& positions) {
    if (!renderer) return;
    SkillFxState& st = battle->skillFx;
    const float p = ui ? ui->dpRatio() : 1.0f;
    const double speed = speedOf(*this), now = gameTime;
    const bool everyOther = fxLevel == 0;

    // 1. Projectiles.
    const float sizeFactor = (fxLevel >= 2 ? 1.0f : fxLevel == 1 ? 0.92f : 0.8f) * (mobile ? 0.5f : 1.0f);
    const auto& origins = battle->scene.handPoints;
    for (const ProjectileFx& pr : st.projectiles) {
        // The flight starts at the attacker's hand point when the scene has one, else at the plain
        // position.
        const Point* origin = findPoint(origins, pr.from);
        if (!origin) origin = findPoint(positions, pr.from);
        const Point* target = findPoint(positions, pr.to);
        if (!origin || !target || now < pr.start) continue;
        const ProjectileFxInfo* row = findProjectileFxInfo(pr.effectId);
        const ProjectileFxInfo look = row ? *row : ProjectileFxInfo{pr.effectId, 84.0f, 108.0f, 95.0f, 1.0f, 1.0f, 520};
        // The floor of 120 ms keeps fast flights visible and the divisor below positive. A
        // flightMs of 520 lasts 260 ms at speed 2, and at speed 5 the 104 ms are raised to 120.
        const double flight = std::max(std::round(look.flightMs / speed), 120.0) / 1000.0;
        const double age = now - pr.start;
        // The projectile rests on the target for another 0.09 s after arriving, since t stops at
        // 1.
        if (age > flight + 0.09) continue;
        const float t = static_cast<float>(std::clamp(age / flight, 0.0, 1.0));
        const SkillFxInfo* info = findSkillFxInfo(pr.effectId);
        const int n = info ? std::max(info->frames, 1) : 10;
        const int first = info ? info->firstFrame : 1;
        // Frames advance with the distance flown, not with the shared frame clock. The cap matters
        // when the first frame is above 1: with 10 frames starting at 3, the end would otherwise
        // ask for frame 12.
        int frame = std::min(first + static_cast<int>(static_cast<float>(n - 1) * t), n);
        if (everyOther) frame = everyOtherFrame(frame, first);
        const Sprite* s = fetchImage(skillFxFramePath(pr.effectId, frame), false);
        if (!s || s->sourceWidth < 1 || s->sourceHeight < 1) continue;
        const float cx = origin->first + (target->first - origin->first) * t;
        const float cy = origin->second + (target->second - origin->second) * t;
        const float scale = look.scaleFrom + (look.scaleTo - look.scaleFrom) * t;
        const float wp = sizeFactor * look.width * scale, hp = sizeFactor * look.height * scale;
        const float kx = wp / static_cast<float>(s->sourceWidth), ky = hp / static_cast<float>(s->sourceHeight);
        // The pivot is the centre of the full canvas, not of the trimmed part, so frames with
        // different trims turn about the same point.
        renderer->drawQuadRotated(*s, (cx - wp / 2.0f + static_cast<float>(s->trimX) * kx) * p,
                                  (cy - hp / 2.0f + static_cast<float>(s->trimY) * ky) * p,
                                  static_cast<float>(s->width) * kx * p, static_cast<float>(s->height) * ky * p,
                                  cx * p, cy * p, look.angle, s->u0, s->v0, s->u1, s->v1, rgba(255, 255, 255, 255),
                                  false);
    }

    // 2. Full-screen effects.
    const float screenW = static_cast<float>(renderer->pixelWidth()) / p;
    const float screenH = static_cast<float>(renderer->pixelHeight()) / p;
    for (const ScreenFx& sc : st.screens) {
        const int frame = skillFxFrame(sc.effectId, now - sc.start, speed, everyOther);
        if (frame < 1) continue;
        const Sprite* s = fetchImage(skillFxFramePath(sc.effectId, frame), false);
        if (!s || s->sourceWidth < 1 || s->sourceHeight < 1) continue;
        const float sw = static_cast<float>(s->sourceWidth), sh = static_cast<float>(s->sourceHeight);
        // Fits the width first, then the height with the proportions kept. A square source on an
        // 800 x 600 dp screen starts at 584 and is cut to 564.
        float w = std::min(676.0f, 0.73f * screenW), h = sh * w / sw;
        if (h > 0.94f * screenH) {
            h = 0.94f * screenH;
            w = sw * h / sh;
        }
        float intensity = 1.0f;
        // The level shrinks the effect after the fit, so the limits above still hold.
        if (fxLevel == 1) {
            w *= 0.85f;
            h *= 0.85f;
            intensity = 0.88f;
        } else if (fxLevel <= 0) {
            w *= 0.7f;
            h *= 0.7f;
            intensity = 0.72f;
        }
        // Centred, then raised by 3% of its own height.
        const float X = (screenW - w) / 2.0f, Y = (screenH - h) / 2.0f - 0.03f * h;
        const float kx = w / sw, ky = h / sh;
        const int v = byteOf(intensity);
        renderer->drawQuad(*s, (X + static_cast<float>(s->trimX) * kx) * p, (Y + static_cast<float>(s->trimY) * ky) * p,
                           static_cast<float>(s->width) * kx * p, static_cast<float>(s->height) * ky * p, s->u0, s->v0,
                           s->u1, s->v1, rgba(v, v, v, v), false, false);
    }

    // 3. Element bullets, drawn with the generated strip's glow cell.
    if (!battle->fxStrip) return;
    const double flight = 0.54 / speed;
    const float unit = mobile ? 1.0f : 2.0f;
    for (const BulletTrail& b : st.bulletTrails) {
        const auto from = positions.find(b.from), to = positions.find(b.to);
        if (from == positions.end() || to == positions.end()) continue;
        const double d = now - b.start;
        if (d < 0.0 || d > flight + 0.14) continue;
        // Opacity holds at 0.95 in flight, then falls to 0 within 0.14 s of arriving; halfway
        // through, at 0.07 s, it is 0.475.
        const double fade = d <= flight ? 0.95 : 0.95 * (1.0 - (d - flight) / 0.14);
        // Stops at 1, so the bullet fades on the target instead of flying past it.
        const float k = static_cast<float>(std::min(d / flight, 1.0));
        const float x = from->second.first + (to->second.first - from->second.first) * k;
        const float y = from->second.second + (to->second.second - from->second.second) * k;
        const int colour = fxKindColor(b.element);
        const int a = byteOf(fade);
        const std::uint32_t tint = rgba((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff, a);
        // Each bullet is two additive quads on one centre: a wide glow in the element's colour and
        // a small white core, 36 and 14 dp, or 18 and 7 on mobile.
        for (const auto& [side, c] : {std::pair{18.0f * unit, tint}, std::pair{7.0f * unit, rgba(255, 255, 255, a)}})
            renderer->drawQuad(battle->fxStrip, (x - side / 2.0f) * p, (y - side / 2.0f) * p, side * p, side * p,
                               0.00078125f, 0.0078125f, 0.09921875f, 0.9921875f, c, false, true);
    }
}

}  // namespace qz
