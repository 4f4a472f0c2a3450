// The short-lived overlays of the battle screen: the opening curtain, the
// burst lines of a critical hit, the red pulse of the screen edges when the
// player's own character is hurt, the boss dimming, and the markers at
// combatants (acting glow, boss aura, heartbeat ring, target ring and arrow).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "battle/BattleFx.h"
#include "battle/BattleScene.h"
#include "battle/BattleState.h"
#include "battle/fx/BattleAmbient.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/fx/OverlayDraw.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "battle/fx/FxMath.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using fxmath::kDeg;

// A cell of the strip centred on (x, y) in pixels with its size in battle
// units, colour (R·a, G·a, B·a, A): A 255 when additive, else 255·a.
void markerQuad(Game& game, int cell, float x, float y, float w, float h, float p, float r, float g, float b,
                float alpha, bool additive) {
    const float a = clamp01(alpha);
    overlayCellAt(game, cell, x, y, w * p, h * p, 0.0f, overlayRgba(r * a, g * a, b * a, additive ? 255.0f : 255.0f * a),
                  additive);
}

}  // namespace

void Game::drawBattleIntro() {
    BattleMembers& b = *battle;
    const double T = gameTime;
    // Exactly -2 asks for the intro to start on the first frame that draws it, so time spent
    // before that frame does not eat into it. Any other negative value keeps the intro off.
    if (b.introStartAt == -2.0) b.introStartAt = T;
    // Game speed 1 plays at 1.0 and speed 10 at 1.5, before the battle speed factor. All the times
    // below are in this scaled clock.
    const double s = ((std::clamp(speed, 1, 10) - 1) / 9.0 * 0.5 + 1.0) * battleSpeedFactor(*this);
    const auto bt = static_cast<float>((T - b.introStartAt) * s);
    if (b.introStartAt < 0.0 || bt > 1.6f || !b.fxStrip || !renderer) return;
    const float W = overlayScreenW(*this), H = overlayScreenH(*this), p = overlayDp(*this);

    // A dark band sweeps across the middle and fades.
    if (bt >= 0.45f) {
        // The share of the width still uncovered, shrinking fast and then slowly: at 0.625 it is
        // 0.125, so the band spans 87.5 percent of the screen, and at 0.8 all of it.
        const float f = std::pow(1.0f - clamp01((bt - 0.45f) / 0.35f), 3.0f);
        // Over the last 0.25 of the intro this falls from 1 to 0, so the band has vanished when
        // the early return above takes over.
        const float g = bt > 1.35f ? (1.6f - bt) * 4.0f : 1.0f;
        overlayWhite(*this, 0, 0.5f * H - 20.0f * p, (1.0f - f) * W, 40.0f * p, overlayRgba(0, 0, 0, 140.0f * clamp01(g)));
    }

    // Read once per process, so later changes to the hook have no effect; the file name below is
    // fetched on each frame.
    static const double shotAt = [] {
        const char* v = testHooks().introAt.get();
        return v && *v ? std::atof(v) : 0.42;
    }();
    const char* shotFile = testHooks().introShot.get();
    if (shotFile && *shotFile && bt > shotAt && b.overlay.introShotPending) {
        b.overlay.introShotPending = false;
        renderer->requestScreenshot(shotFile);
    }

    // The curtain: two dark halves meeting on a diagonal slide apart.
    const float ax = 0.78f * W, ay = -0.03f * H, bx = 0.22f * W, by = 1.03f * H;
    const float dx = bx - ax, dy = by - ay;
    const float L = std::sqrt(dx * dx + dy * dy);
    // A screen of zero size gives zero length, and the normal below divides by it.
    if (!(L > 0.0f)) return;
    const float angle = std::atan2(dy, dx) * kDeg;
    const float mx = 0.5f * W, my = 0.5f * H;
    if (bt <= 1.0f) {
        const float t = clamp01((bt - 0.18f) / 0.6f);
        // Eases in and out: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The curtain stays shut
        // until 0.18 and is fully open at 0.78.
        const float u = t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
        const float side = 2.0f * (W + H);
        const float nx = -dy / L, ny = dx / L;
        for (const float sgn : {-1.0f, 1.0f}) {
            // Each half is a square whose half side is W + H, so at u = 0 its edge lies exactly on
            // the split. On a 1600 by 900 screen the edges end up 1750 pixels away from it, well
            // beyond the 918 pixels from the centre to a corner.
            const float d = sgn * (W + H) * (1.0f + 0.7f * u);
            const float cx = mx + nx * d, cy = my + ny * d;
            renderer->drawQuadRotated(renderer->whiteTexture, cx - 0.5f * side, cy - 0.5f * side, side, side, cx, cy,
                                      angle, 0, 0, 1, 1, overlayRgba(7, 5, 10, 255));
        }
    }
    // A flash along the split at the very start.
    if (bt < 0.3f) {
        // Added light has no use for alpha, so the flash fades by darkening its colour. Meanwhile
        // it thickens from 6 to 27 units. It comes after the curtain so as to shine over both
        // halves.
        const float c = 1.0f - bt / 0.3f;
        overlayCellAt(*this, kFxStreak, mx, my, 1.2f * L, (70.0f * bt + 6.0f) * p, angle,
                      overlayRgba(255 * c, 240 * c, 210 * c, 255), true);
    }
}

void Game::drawCritFx(const std::map<int, Point>& centres) {
    BattleMembers& b = *battle;
    PlaybackState& pb = b.playback;
    const double T = gameTime;
    static const double fakePeriod = [] {
        const char* v = testHooks().fakeCrit.get();
        if (!v) return -1.0;
        const double n = std::atof(v);
        // Text that is not a number parses as 0, so any set hook without a positive value repeats
        // every 2.9 seconds; -1 means the hook is off.
        return n > 0.0 ? n : 2.9;
    }();
    // The test hook's bursts start at their brightest, so a screenshot taken
    // on the frame a burst starts (long frames on a loaded machine) still
    // shows its lines rather than the fade-in's first, black, frame.
    if (fakePeriod > 0.0 && T - pb.critOverlayTime >= fakePeriod + 0.07) {
        pb.critOverlayTime = T - 0.07;
        pb.critOverlayPos = firstLivingOpponent();
    }
    const double c = (T - pb.critOverlayTime) / 0.6;
    if (c < 0.0 || c > 1.0 || !b.fxStrip) return;
    const auto it = centres.find(pb.critOverlayPos);
    if (it == centres.end()) return;
    // Logged once, and after the position has been found among the centres, so the message stands
    // for a burst that really gets drawn.
    if (fakePeriod > 0.0 && !pb.fakeCritDrawn) {
        pb.fakeCritDrawn = true;
        SDL_Log("CRITICO rajada em %d", pb.critOverlayPos);
    }
    const float p = overlayDp(*this);
    const auto cf = static_cast<float>(c);
    // Full brightness comes at 12 percent of the 0.6 seconds, that is after 0.072, followed by a
    // straight fade to nothing.
    const float l = cf < 0.12f ? cf / 0.12f : 1.0f - (cf - 0.12f) / 0.88f;
    const float X = (b.scene.shakeX + it->second.first) * p, Y = (b.scene.shakeY + it->second.second) * p;
    // The same burst on every frame of one hit: the generator restarts from the hit's time.
    const double seed = std::clamp(pb.critOverlayTime * 1000.0, 0.0, 4294967295.0);
    std::uint32_t m = static_cast<std::uint32_t>(seed);
    auto draw = [&m] {
        // Unsigned overflow wraps by definition, so the sequence is the same on any machine. The
        // low 8 bits are dropped; the other 24 fit a float exactly and give a value from 0 to just
        // under 1.
        m = m * 1664525u + 1013904223u;
        return static_cast<float>(m >> 8) * (1.0f / 16777216.0f);
    };
    for (int i = 0; i < 48; ++i) {
        // Separate declarations fix the order of the four draws; as arguments of one call their
        // order would be up to the compiler. Adding a draw changes the look of all later lines.
        const float r1 = draw(), r2 = draw(), r3 = draw(), r4 = draw();
        // The lines stand 7.5 degrees apart and stray by at most 0.05 radians, about 2.9 degrees,
        // either way, so neighbours never swap places.
        const float theta = (r1 - 0.5f) * 0.1f + static_cast<float>(i) / 48.0f * 6.2832f;
        // The distance to the line's middle. The final 150 is half its length of 300, so the inner
        // end starts 45 to 80 units from the centre and moves out by 20 during the burst.
        const float R = 35.0f * r2 + 45.0f + 20.0f * cf + 150.0f;
        const auto v = static_cast<float>(static_cast<int>((0.3f * r4 + 0.7f) * l * 255.0f));
        overlayCellAt(*this, kFxStreak, X + std::cos(theta) * R * p, Y + std::sin(theta) * R * p, 300.0f * p,
                      (3.0f * r3 + 2.4f) * p, theta * kDeg, overlayRgba(v, v, v, v), false);
    }
}

void Game::drawHurtFx() {
    BattleMembers& b = *battle;
    PlaybackState& pb = b.playback;
    if (!b.fxFade || !renderer) return;
    // Comes before the pulse's time check, so the ambient grade is drawn on frames without a pulse
    // as well.
    if (prefEnabled("ambientFx")) drawAmbientGrade(*this);
    const double T = gameTime;
    constexpr float kRise = 0.06f;  // the pulse's brightest moment, after it begins
    // The test hook's pulses start at their brightest, so that the frame a
    // pulse starts shows it whole however long the frames are: a long frame
    // after it lands anywhere on its fade, or after its end.
    bool fakeStart = false;
    if (const char* fake = testHooks().fakeHurt.get(); fake && T - pb.hurtTime > 2.9) {
        pb.hurtTime = T - kRise;
        // Maps the hook's number to a strength between 0.12 and 1: 0.25 gives 0.67, and 0.4 or
        // more gives full strength.
        pb.hurtStrength = std::clamp(static_cast<float>(std::atof(fake)) * 2.2f + 0.12f, 0.12f, 1.0f);
        fakeStart = true;
    }
    const auto f = static_cast<float>(T - pb.hurtTime);
    if (!(f >= 0.0f && f < 0.76f)) return;
    // A straight rise, then a curved fall lasting 0.7 seconds. The floor at 0 matters because a
    // negative base with a fractional exponent would yield NaN.
    const float e = f < kRise ? f / kRise : std::pow(std::max(1.0f - (f - kRise) / 0.7f, 0.0f), 1.6f);
    const float g = e * pb.hurtStrength;
    const float W = overlayScreenW(*this), H = overlayScreenH(*this);
    // Darkens the edges by up to 45 percent first and adds the red afterwards; the other way
    // round, the black would dull the red.
    renderer->drawQuad(b.fxFade, 0, 0, W, H, 0, 0, 1, 1,
                       overlayRgba(0, 0, 0, static_cast<float>(static_cast<int>(g * 255.0f * 0.45f))));
    renderer->drawQuad(b.fxFade, 0, 0, W, H, 0, 0, 1, 1,
                       overlayRgba(static_cast<float>(static_cast<int>(g * 235.0f)), 0,
                                   static_cast<float>(static_cast<int>(g * 20.0f)), 255),
                       false, true);
    if (fakeStart) pb.fakeHurtPeakAt = T;
}

void Game::drawBossDim() {
    if (battle->scene.bossPresent)
        overlayWhite(*this, 0, 0, overlayScreenW(*this), overlayScreenH(*this), overlayRgba(0, 0, 0, 82));
}

void Game::drawActiveMarker(float x, float y, bool small) {
    BattleMembers& b = *battle;
    BattleOverlayState& o = b.overlay;
    const PlaybackState& pb = b.playback;
    if (!b.fxStrip) return;
    const double T = gameTime;
    // The cap keeps a long pause from counting as one huge step. The clock is shared by all calls,
    // so a second call at the same game time adds nothing to the strength.
    const auto dt = static_cast<float>(std::clamp(T - o.activeClock, 0.0, 0.1));
    o.activeClock = T;
    // Fades in quickly while someone acts, out slowly after.
    const float target = b.playing && pb.activeActorStart > pb.activeActorEnd ? 1.0f : 0.0f;
    float I = o.activeIntensity;
    // Closes a share of the remaining gap: a step of 0.1 covers 60 percent of it going up and 25
    // percent going down. The limit of 1 prevents overshooting.
    I += std::min(dt * (target > I ? 6.0f : 2.5f), 1.0f) * (target - I);
    o.activeIntensity = I;
    // A second ramp of 0.2 seconds from the actor's start lets the marker fade in afresh for each
    // new actor, even while the smoothed strength is still high.
    const float D = I * clamp01(static_cast<float>((T - pb.activeActorStart) / 0.2));
    if (D <= 0.01f) return;
    const float p = overlayDp(*this);
    const float X = (x + b.scene.shakeX) * p, Y = (y + b.scene.shakeY) * p;
    const float t = std::sin(4.0f * static_cast<float>(T)) * 0.5f + 0.5f;
    const float u = (0.04f * t + 1.0f) * (small ? 40.0f : 46.0f);
    auto warm = [](float g, float bl, float k) { return overlayRgba(255 * k, g * k, bl * k, 255); };
    overlayCell(*this, kFxGlow, X - 0.75f * u * p, Y - 0.45f * u * p, 1.5f * u * p, 0.9f * u * p, warm(200, 90, 0.22f * D),
                true);
    const float w = (0.03f * t + 1.0f) * (small ? 56.0f : 68.0f);
    overlayCell(*this, kFxGlow, X - 0.5f * w * p, Y - (small ? 27.0f : 34.0f) * p - 0.725f * w * p, w * p, 1.45f * w * p,
                warm(214, 120, (0.1f * t + 0.42f) * D), true);
    overlayCell(*this, kFxRing, X - 0.5f * u * p, Y - 0.3f * u * p, u * p, 0.6f * u * p,
                warm(210, 110, (0.2f * t + 0.55f) * D), true);
}

void Game::drawBossAura(float x, float y, bool boss, bool danger) {
    const BattleMembers& b = *battle;
    if (!b.fxStrip) return;
    const float p = overlayDp(*this);
    const float X = (x + b.scene.shakeX) * p, Y = (y + b.scene.shakeY) * p;
    const auto T = static_cast<float>(gameTime);
    if (boss) {
        const float h = std::sin(3.0f * T) * 0.5f + 0.5f;
        const float s1 = 10.0f * h + 104.0f, s2 = 9.0f * h + 70.0f;
        markerQuad(*this, kFxGlow, X, Y, s1, 0.6f * s1, p, 230, 30, 40, 0.2f * h + 0.55f, true);
        markerQuad(*this, kFxRing, X, Y, s2, 0.6f * s2, p, 255, 70, 70, 0.7f, true);
        markerQuad(*this, kFxGlow, X, Y - 34.0f, 70, 70, p, 200, 20, 30, 0.08f * h + 0.18f, true);
        // Dark violet smoke rising and fading.
        const double TT = gameTime;
        for (int i = 0; i < 9; ++i) {
            // Puffs are a ninth of a cycle apart and take about 2.2 seconds to rise. The phase is
            // computed in double because a float's fraction grows coarse as the game clock gets
            // large.
            const double n = i / 9.0 + 0.45 * TT;
            const auto l = static_cast<float>(n - std::floor(n));
            // Zero at both ends of the rise, so the restart is not seen, with a peak of 0.4 at l =
            // 0.2.
            const float m = clamp01(std::min(5.0f * l, 1.0f) * (1.0f - l) * 0.5f);
            const float r = std::sin(2.4f * static_cast<float>(i) + 0.8f * T);
            const float size = (20.0f * l + 16.0f) * p;
            overlayCellAt(*this, kFxGlow, X + 9.0f * r * p, Y - (70.0f * l + 8.0f) * p, size, size, 0.0f,
                          overlayRgba(36 * m, 10 * m, 48 * m, 255 * m), false);
        }
    }
    if (danger) {
        const float t = 4.2f * T;
        // A double beat about every 1.5 seconds. The twelfth power narrows the sine to a short
        // thump, and the second, at 0.6 strength, follows 0.14 seconds later. Without the floor at
        // 0 the even power would also beat on the negative half.
        const float m = 0.6f * std::pow(std::max(std::sin(t - 0.6f), 0.0f), 12.0f) + std::pow(std::max(std::sin(t), 0.0f), 12.0f);
        const float s = 5.0f * m + 40.0f;
        markerQuad(*this, kFxRing, X, Y, s, 0.6f * s, p, 255, 50, 50, 0.4f * m + 0.55f, true);
    }
}

void Game::drawTargetRing(float x, float y, bool small, int rank, int friendly) {
    const BattleMembers& b = *battle;
    if (!b.fxStrip) return;
    const double T = gameTime;
    const float r = clamp01(static_cast<float>((T - b.targetMarkAt) / 0.15));
    // Rank 0 is the main mark: full strength, gently pulsing in size and with an extra inner ring.
    // Rank 1 is nearly as strong, and any other rank drops to 0.42 at a fixed, smaller size.
    const float o = rank == 0 ? 1.0f : rank == 1 ? 0.9f : 0.42f;
    const float C[3] = {friendly == 1 ? 90.0f : 255.0f, friendly == 1 ? 230.0f : 46.0f, friendly == 1 ? 110.0f : 40.0f};
    const float w = small ? 42.0f : 48.0f;
    const float A = std::sin(5.0f * static_cast<float>(T)) * 0.5f + 0.5f;
    const float p = overlayDp(*this);
    const float B = (rank != 0 ? 0.88f * w : (0.05f * A + 1.0f) * w) * p;
    // The scene's shake is not added here, unlike in the acting marker, so x and y count as final
    // positions in battle units.
    const float X = x * p, Y = y * p;
    auto tinted = [&C](float k, float alpha) {
        return overlayRgba(std::min(C[0] * k, 255.0f), std::min(C[1] * k, 255.0f), std::min(C[2] * k, 255.0f), alpha);
    };
    const float k = (rank != 0 ? 0.28f : 0.42f) * o * r;
    overlayCell(*this, kFxGlow, X - 0.8f * B, Y - 0.48f * B, 1.6f * B, 0.96f * B, tinted(k, 255), true);
    const float n0 = (rank != 0 ? 0.7f : 0.2f * A + 0.8f) * o * r;
    const float n = clamp01(n0);
    // The first ring is blended, so it stays visible on bright ground; the second adds a little of
    // the same colour for shine.
    overlayCell(*this, kFxRing, X - 0.5f * B, Y - 0.3f * B, B, 0.6f * B, tinted(n, 255.0f * n), false);
    overlayCell(*this, kFxRing, X - 0.5f * B, Y - 0.3f * B, B, 0.6f * B, tinted(0.35f * n0, 255), true);
    if (rank == 0) {
        const float j = clamp01(0.6f * o * r);
        overlayCell(*this, kFxRing, X - 0.35f * B, Y - 0.21f * B, 0.7f * B, 0.42f * B, tinted(j, 255.0f * j), false);
    }
}

void Game::drawTargetArrow(float x, float y, int friendly) {
    if (!renderer) return;
    const double T = gameTime;
    const float g = clamp01(static_cast<float>((T - battle->targetMarkAt) / 0.15));
    const float p = overlayDp(*this);
    const float yb = y + 1.8f * std::sin(6.0f * static_cast<float>(T));  // it bobs
    auto arrow = [&](float e, std::uint32_t colour) {
        const float top = (yb - 7.0f - e) * p, tip = (yb + 1.4f * e) * p;
        // Both lower corners share the same x, which folds the quad into a triangle pointing down.
        // A larger e widens it on each side.
        renderer->drawQuadAt(renderer->whiteTexture, (x - 5.5f - e) * p, (x + 5.5f + e) * p, x * p, x * p, top, top, tip,
                             tip, 0, 0, 1, 1, colour);
    };
    // The larger dark arrow goes first, so that its rim remains as an outline around the coloured
    // one.
    arrow(1.1f, overlayRgba(0, 0, 0, static_cast<float>(static_cast<int>(200.0f * g))));
    const int l = static_cast<int>(255.0f * g);
    const auto lf = static_cast<float>(l);
    // The colour is scaled by the same fade as the alpha, in whole numbers: with l = 127 the green
    // channel becomes 230 * 127 / 255 = 114.
    if (friendly == 1)
        arrow(0.0f, overlayRgba(static_cast<float>(90 * l / 255), static_cast<float>(230 * l / 255),
                                static_cast<float>(110 * l / 255), lf));
    else
        arrow(0.0f, overlayRgba(static_cast<float>(255 * l / 255), static_cast<float>(52 * l / 255),
                                static_cast<float>(44 * l / 255), lf));
}

// Moves the marker's clock to the present so that its first step in a new battle is zero. The
// ambient fields and the intro's screenshot flag are left alone, since they carry over between
// battles.
void Game::resetBattleOverlays() {
    BattleOverlayState& o = battle->overlay;
    o.activeIntensity = 0.0f;
    o.activeClock = gameTime;
}

}  // namespace qz
