// The battle ambient: drifting particles and mist banks of the map's ambient
// kind behind and in front of the combatants, wind gusts, the turning
// battle ground with its motes and the screen grade.
#include "battle/fx/BattleAmbient.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

#include "app/render/Renderer.h"
#include "battle/BattleFx.h"
#include "battle/BattleScene.h"
#include "battle/BattleState.h"
#include "battle/fx/OverlayDraw.h"
#include "game/Game.h"
#include "util/Hash.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"

namespace qz {

namespace {

// The row index is the ambient kind, so the order of rows must match the kinds used in the switch
// of spawnAmbientParticle. The columns are light, base, edge, darkness and particle count.
constexpr AmbientPalette kPalettes[9] = {
    {{214, 232, 206}, {6, 14, 0}, {6, 18, 4}, 0.34f, 40},      // leaves
    {{236, 244, 255}, {0, 8, 22}, {10, 24, 46}, 0.32f, 110},   // snow
    {{120, 70, 56}, {34, 10, 0}, {40, 6, 0}, 0.42f, 90},       // embers
    {{232, 212, 170}, {22, 13, 0}, {40, 24, 6}, 0.32f, 120},   // sand
    {{255, 226, 238}, {20, 4, 12}, {36, 8, 24}, 0.30f, 60},    // petals
    {{200, 188, 168}, {10, 7, 2}, {12, 8, 4}, 0.42f, 60},      // fireflies
    {{170, 170, 176}, {0, 0, 0}, {8, 8, 12}, 0.44f, 80},       // ash
    {{214, 200, 255}, {10, 4, 24}, {18, 6, 40}, 0.36f, 70},    // sparkles
    {{190, 236, 255}, {0, 12, 26}, {0, 20, 40}, 0.38f, 40},    // bubbles
};

// Ordinary colours carry 255. The value is only compared, as a marker, and does not act as opacity
// when the particle is drawn.
constexpr std::uint8_t kAdditive = 254;  // colour alpha marking an additive particle

// Uniform draws in [lo, hi], both ends included, from the battle's source.
struct Uniform {
    // Held by reference, so each draw advances the battle's one sequence. Adding, removing or
    // reordering draws changes everything placed after them.
    std::minstd_rand& source;
    float operator()(float lo, float hi) const {
        // The low 15 bits give 0 to 32767, so both ends can really occur.
        return lo + (hi - lo) * static_cast<float>(source() & 32767u) / 32767.0f;
    }
};

// One of the listed colours, chosen uniformly.
std::array<std::uint8_t, 4> pick(const Uniform& uniform, std::initializer_list<std::array<std::uint8_t, 4>> colours) {
    const auto n = static_cast<int>(colours.size());
    // A draw of exactly 1 would index one past the end: with three colours 1.0 * 3 gives 3, which
    // is cut to 2.
    const int i = std::min(static_cast<int>(uniform(0.0f, 1.0f) * static_cast<float>(n)), n - 1);
    return *(colours.begin() + i);
}

// An entering bank starts beyond the left edge at age 0 and fades in while it drifts. One placed
// at the start lies anywhere on the screen with age 9, past the three-second fade, so it is
// visible at once.
AmbientParticle mistBank(const Uniform& uniform, float W, float H, bool entering) {
    AmbientParticle m;
    m.x = entering ? uniform(-0.6f * W, -0.25f * W) : uniform(-0.2f * W, 1.1f * W);
    m.y = entering ? uniform(-0.1f * H, 0.8f * H) : uniform(0.12f * H, 1.05f * H);
    m.vx = uniform(9.0f, 16.0f);
    // The same 0.42 slope is used for gust streaks and most particles, which makes everything
    // drift along one wind direction.
    m.vy = 0.42f * m.vx;
    m.age = entering ? 0.0f : 9.0f;
    // Banks are dropped by their position, so the life only has to be out of the way.
    m.life = 1e9f;
    m.size = uniform(0.22f * W, 0.36f * W);
    m.phase = uniform(0.0f, 6.283f);
    m.kind = kFxGlow;
    m.front = uniform(0.0f, 1.0f) < 0.33f ? 1 : 0;
    return m;
}

// Prefers the kind stored by drawBattleAmbient, which includes the change to snow by weather. The
// fallback for a stored value outside 0 to 8 knows the map only.
int currentKind(const Game& game) {
    const int k = game.battle->overlay.ambientKind;
    return k >= 0 && k <= 8 ? k : mapAmbientKind(game.world->mapId);
}

}  // namespace

const AmbientPalette& ambientPalette(int kind) { return kPalettes[kind >= 0 && kind <= 8 ? kind : 0]; }

float ambientQualityFactor(int quality) { return quality >= 2 ? 1.0f : quality == 1 ? 0.55f : 0.25f; }

void seedBattleAmbient(BattleOverlayState& overlay, std::string_view battleId) {
    // minstd_rand must not start from 0.
    const auto seed = static_cast<std::uint32_t>(fnv1a64(battleId) % 2147483646u) + 1u;
    // The seed lies in 1 to 2147483646, which are exactly the states the generator can have, so no
    // two seeds fold into one.
    overlay.ambientRandom.seed(seed);
}

// Advances the ambient by one frame: it settles the kind, moves mist and particles, removes those
// that are done and refills to the wanted number. drawAmbientLayer then puts the stored state on
// the screen.
void Game::drawBattleAmbient(float W, float H) {
    BattleOverlayState& o = battle->overlay;
    const Uniform uniform{o.ambientRandom};
    const EnvironmentState& env = world->env;
    int k = mapAmbientKind(world->mapId);
    // Snowfall replaces the map's kind, except on maps of kind 5 or 8, which keep their own
    // particles in any weather.
    if (env.weatherKnown && env.weatherKind == kWeatherSnow && k != 5 && k != 8) k = 1;
    if (!battle->fxStrip) makeFxTextures();
    const double T = gameTime;
    // After a two-second stall the particles move by 0.1 seconds instead of leaping, and a clock
    // that runs backwards moves nothing.
    const auto dt = static_cast<float>(std::clamp(T - o.ambientClock, 0.0, 0.1));
    o.ambientClock = T;
    // Stored before any spawning, because spawnAmbientParticle reads the size and the kind from
    // the overlay.
    o.ambientWidth = W;
    o.ambientHeight = H;
    bool fresh = false;
    // Particles of another kind or map must not linger, so the field is emptied and then filled
    // across the whole screen rather than trickling in.
    if (k != o.ambientKind || world->mapId != o.ambientMapId) {
        o.ambientKind = k;
        o.ambientMapId = world->mapId;
        o.ambientParticles.clear();
        fresh = true;
    }
    // Wind strength, between 0.4 and 2.2. The sixth power turns the slow sine into short gusts
    // about 17 seconds apart, and the smaller sine keeps the calm between them uneven. It stays
    // positive, so the wind never reverses.
    const auto G = static_cast<float>(std::pow(std::max(std::sin(0.37 * T), 0.0), 6.0) * 1.3 +
                                      std::sin(0.9 * T) * 0.25 + 0.65);
    const float q = ambientQualityFactor(quality);

    // Mist banks drift with the wind; those that leave are replaced from the left.
    const auto banks = static_cast<std::size_t>(std::max(1, static_cast<int>(q * 9.0f + 0.5f)));
    // Full, middle and low quality keep 9, 5 and 2 banks. A drop in quality removes none; the
    // surplus drifts out without being replaced.
    if (fresh) {
        o.ambientMists.clear();
        while (o.ambientMists.size() < banks) o.ambientMists.push_back(mistBank(uniform, W, H, false));
    }
    for (AmbientParticle& m : o.ambientMists) {
        m.age += dt;
        m.x += G * m.vx * dt;
        m.y += G * m.vy * dt;
    }
    // The margins take in the bank's size, so it is gone from view before it is removed.
    std::erase_if(o.ambientMists, [&](const AmbientParticle& m) {
        return m.x - m.size > 1.1f * W || m.y - 0.2f * m.size > 1.15f * H;
    });
    while (o.ambientMists.size() < banks) o.ambientMists.push_back(mistBank(uniform, W, H, true));

    // Leaves show the steps: 40 at full quality, 30 on mobile, and 8 on mobile at the lowest
    // quality. A kind that has particles keeps at least one.
    int wanted = ambientPalette(k).particles;
    if (mobile) wanted = wanted * 3 / 4;
    if (wanted > 0) wanted = std::max(1, static_cast<int>(static_cast<float>(wanted) * q + 0.5f));
    // Rain only stops the refilling; particles already in the air live out their time.
    if (env.weatherKnown && env.weatherKind == kWeatherRain && k != 5 && k != 8) wanted = 0;
    if (fresh)
        for (int i = 0; i < wanted; ++i) spawnAmbientParticle(true);

    // Wind gusts leave a fast streak now and then.
    const float gustFactor = k == 0 || k == 1 || k == 4 ? 1.0f : k == 3 ? 2.0f : 0.0f;
    if (gustFactor > 0.0f) {
        // In calm air at full quality the timer loses 0.6 a second, giving a streak about every
        // 1.7 seconds; at the strongest wind it loses 2.56, giving one about every 0.4 seconds.
        // Sand doubles the rate.
        o.gustTimer -= (std::max(G - 0.8f, 0.0f) * 1.4f + 0.6f) * dt * gustFactor * q;
        if (o.gustTimer <= 0.0) {
            // Restarted at 1 instead of carrying the remainder, so one frame adds at most one
            // streak.
            o.gustTimer = 1.0;
            AmbientParticle s;
            s.x = uniform(-0.3f * W, 0.7f * W);
            s.y = uniform(0.05f * H, 0.95f * H);
            s.vx = uniform(230.0f, 320.0f);
            s.vy = 0.42f * s.vx;
            s.life = uniform(0.6f, 1.0f);
            s.size = uniform(40.0f, 90.0f);
            s.kind = kFxStreak;
            s.front = 1;
            o.ambientParticles.push_back(s);
        }
    }

    const auto Td = static_cast<float>(T);
    for (AmbientParticle& p : o.ambientParticles) {
        // Sideways sway. The phase differs by particle, which keeps them from swinging in step.
        const float J = std::sin(1.7f * Td + p.phase);
        p.age += dt;
        switch (p.kind) {
        case kFxLeaf:
            // Leaves are thrown upwards and pulled back: one starting at 18 peaks after two
            // seconds and then falls.
            p.vz -= 9.0f * dt;
            // Wind moves it only while it is off the ground, so a landed leaf lies still during
            // its fade.
            if (p.z > 0.0f) {
                p.x += (G * p.vx + 10.0f * J) * dt;
                p.y += G * p.vy * dt;
            }
            break;
        case kFxPetal:
        case kFxSoftDot:
        case kFxFlake:
            if (p.z > 0.0f) {
                p.x += (G * p.vx + (p.kind == kFxPetal ? 14.0f : 6.0f) * J) * dt;
                p.y += G * p.vy * dt;
            }
            break;
        case kFxBall:  // sand grains hop along the ground
            p.x += G * p.vx * dt;
            p.y += G * p.vy * dt;
            p.vz -= 30.0f * dt;
            // A grain gets a new upward speed when it reaches the ground, higher in strong wind.
            // It is exempt from the landing rule below and ends by its life or by leaving the
            // screen.
            if (p.z <= 0.0f && p.vz < 0.0f) p.vz = uniform(4.0f, 10.0f) * G;
            break;
        case kFxBubble: p.x += 9.0f * J * dt; break;
        // Streaks keep the speed they were given and ignore the wind strength.
        case kFxStreak:
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            break;
        default: {
            // Glows sway, but the dust clouds of kind 3 and the stars do not.
            const float j = p.kind == kFxGlow && k != 3 ? 7.0f * J : 0.0f;
            p.x += (G * p.vx + j) * dt;
            p.y += p.vy * dt;
            break;
        }
        }
        p.z += p.vz * dt;
        if (p.z > 0.0f) p.rot += p.rotSpeed * dt;
        // Asking for a downward speed spares particles that start on the ground and are about to
        // rise.
        if (p.kind != kFxBall && p.z <= 0.0f && p.vz < 0.0f) {
            // Landed: it rests for 0.9 s and fades out.
            p.z = 0.0f;
            p.vz = 0.0f;
            // A life above 29 stands for "until it lands" and is always replaced. Other lives are
            // only shortened: at age 3 a life of 6 becomes 3.9, while at age 5.5 it stays 6.
            if (p.life > 29.0f || p.age + 0.9f < p.life) p.life = p.age + 0.9f;
        }
        // A life of -1 marks the particle for the erase after the loop, so the vector does not
        // change while it is walked. There is no test at the left edge, because the wind carries
        // particles to the right.
        if (!(p.life > p.age && p.x < 1.25f * W && p.z < 1.1f * H)) p.life = -1.0f;
    }
    std::erase_if(o.ambientParticles, [](const AmbientParticle& p) { return p.life == -1.0f; });
    int count = 0;
    // Streaks share the vector but are left out of the count, so a gust does not take the place of
    // regular particles.
    for (const AmbientParticle& p : o.ambientParticles) count += p.kind != kFxStreak ? 1 : 0;
    for (; count < wanted; ++count) spawnAmbientParticle(false);
}

// Appends one particle of the stored kind. With spread set it is given a past, so that a fresh
// field looks as if it had been running; otherwise it begins at its starting height and fades in.
void Game::spawnAmbientParticle(bool spread) {
    BattleOverlayState& o = battle->overlay;
    const Uniform uniform{o.ambientRandom};
    const float W = o.ambientWidth, H = o.ambientHeight;
    AmbientParticle p;
    p.x = uniform(-0.1f * W, 1.1f * W);
    p.y = uniform(0.16f * H, 1.05f * H);
    p.phase = uniform(0.0f, 6.283f);
    p.front = uniform(0.0f, 1.0f) < 0.3f ? 1 : 0;
    // Set by kinds whose vertical drift must not follow the wind's slope, which is otherwise
    // applied after the switch.
    bool ownVy = false;
    switch (o.ambientKind) {
    case 0:
        p.kind = kFxLeaf;
        p.vz = uniform(14, 34);
        p.vx = uniform(22, 48);
        p.life = uniform(3.5f, 6);
        p.size = uniform(8, 12);
        p.rot = uniform(0, 360);
        p.rotSpeed = uniform(-200, 200);
        p.color = pick(uniform, {{96, 176, 58, 255}, {128, 198, 70, 255}, {70, 146, 50, 255}, {176, 206, 80, 255},
                        {206, 180, 70, 255}});
        break;
    case 1:
        p.kind = kFxSoftDot;
        // Falling kinds start high up with a negative vz. At height 300 and speed 15 the way down
        // takes 20 seconds, so landing usually comes before the life of 30 runs out.
        p.z = uniform(0.35f * H, 0.9f * H);
        p.vz = -uniform(13, 24);
        p.vx = uniform(8, 20);
        p.life = 30;
        p.size = uniform(3.6f, 7);
        p.color = pick(uniform, {{248, 251, 255, 255}, {232, 242, 255, 255}});
        break;
    case 3:
        // One in ten is a large dust cloud kept behind the combatants; the rest are small fast
        // grains.
        if (uniform(0, 1) < 0.1f) {
            p.kind = kFxGlow;
            p.z = uniform(0, 6);
            p.vx = uniform(28, 45);
            p.life = uniform(4, 7);
            p.size = uniform(26, 46);
            p.front = 0;
            p.color = {214, 182, 128, 255};
        } else {
            p.kind = kFxBall;
            p.z = uniform(0, 12);
            p.vz = uniform(-4, 9);
            p.vx = uniform(70, 135);
            p.life = uniform(1.4f, 2.8f);
            p.size = uniform(2.4f, 4);
            p.color = pick(uniform, {{226, 196, 136, 255}, {204, 166, 104, 255}, {238, 214, 166, 255}});
        }
        break;
    case 4:
        p.kind = kFxPetal;
        p.z = uniform(0.3f * H, 0.85f * H);
        p.vz = -uniform(9, 16);
        p.vx = uniform(18, 36);
        p.life = 30;
        p.size = uniform(7.5f, 10.5f);
        p.rot = uniform(0, 360);
        p.rotSpeed = uniform(-160, 160);
        p.color = pick(uniform, {{255, 150, 190, 255}, {255, 200, 222, 255}, {246, 116, 168, 255}});
        break;
    case 5:
        p.kind = kFxGlow;
        p.z = uniform(4, 70);
        p.vz = uniform(-3, 6);
        p.vx = uniform(-5, 9);
        p.vy = uniform(-3, 3);
        ownVy = true;
        p.life = uniform(4, 8);
        p.size = uniform(3.2f, 5.6f);
        p.color = {255, 214, 150, kAdditive};
        break;
    case 6:
        // Three in ten are glowing sparks that rise, the others are flakes that fall.
        if (uniform(0, 1) < 0.3f) {
            p.kind = kFxGlow;
            p.vz = uniform(14, 28);
            p.vx = uniform(4, 12);
            p.life = uniform(2.5f, 4);
            p.size = uniform(2.4f, 3.8f);
            p.color = {255, 132, 52, kAdditive};
        } else {
            p.kind = kFxFlake;
            p.z = uniform(0.3f * H, 0.85f * H);
            p.vz = -uniform(8, 15);
            p.vx = uniform(8, 18);
            p.life = 30;
            p.size = uniform(4, 6.5f);
            p.rot = uniform(0, 360);
            p.rotSpeed = uniform(-90, 90);
            p.color = pick(uniform, {{70, 68, 72, 255}, {190, 188, 192, 255}, {120, 118, 122, 255}});
        }
        break;
    case 7:
        // Chosen first, because the size below depends on it.
        p.kind = uniform(0, 1) < 0.55f ? kFxStar : kFxGlow;
        p.vz = uniform(10, 24);
        p.vx = uniform(-4, 4);
        p.vy = uniform(-2, 2);
        ownVy = true;
        p.life = uniform(2.5f, 4.5f);
        p.size = p.kind == kFxStar ? uniform(7, 12) : uniform(3, 5);
        p.color = pick(uniform, {{120, 220, 255, kAdditive}, {190, 140, 255, kAdditive}, {235, 245, 255, kAdditive}});
        break;
    case 8:
        p.kind = kFxBubble;
        p.vz = uniform(18, 36);
        p.vx = 0;
        ownVy = true;
        p.life = uniform(4, 7);
        p.size = uniform(7, 14);
        p.color = {176, 232, 255, 255};
        break;
    default:  // embers, and any kind without its own row
        p.kind = kFxGlow;
        p.vz = uniform(22, 50);
        p.vx = uniform(4, 12);
        p.life = uniform(2.2f, 3.6f);
        p.size = uniform(3, 5.5f);
        p.color = {255, 120, 30, kAdditive};
        break;
    }
    if (!ownVy) p.vy = 0.42f * p.vx;
    if (spread) {
        // Stops at nine tenths of the life so that no particle is placed already over: a life of 4
        // gives an age up to 3.6. Those that live until landing get no age here.
        if (p.life < 29.0f) p.age = uniform(0.0f, 0.9f * p.life);
        // A falling particle is put anywhere between the ground and its starting height. A rising
        // one is lifted by what it would have climbed: speed 30 at age 2 adds 60.
        p.z = p.vz < 0.0f ? uniform(0.0f, p.z) : p.z + p.age * p.vz;
        p.x += 0.5f * p.age * p.vx;
    }
    o.ambientParticles.push_back(p);
}

// Draws the mists and particles of one side of the combatants. It changes no state, and both
// passes are needed to show the whole field.
void Game::drawAmbientLayer(bool front) {
    if (!battle->fxStrip) return;
    const BattleOverlayState& o = battle->overlay;
    const AmbientPalette& pal = ambientPalette(currentKind(*this));
    const int kind = currentKind(*this);
    const float p = overlayDp(*this);
    const float ox = battle->scene.shakeX, oy = battle->scene.shakeY;
    const std::uint8_t pass = front ? 1 : 0;

    for (const AmbientParticle& m : o.ambientMists) {
        if (m.front != pass) continue;
        // Brightness swings between 0.6 and 1 after a three-second fade-in. The front layer is
        // fainter so that it does not veil the combatants.
        const float l = (std::sin(0.4f * m.age + m.phase) * 0.2f + 0.8f) * std::min(m.age / 3.0f, 1.0f) *
                        (front ? 0.04f : 0.065f);
        // The colour channels are scaled by the same factor as the alpha. The height of 0.28 of
        // the width makes a flat bank.
        overlayCellAt(*this, kFxGlow, (ox + m.x) * p, (oy + m.y) * p, m.size * p, 0.28f * m.size * p, 0.0f,
                      overlayRgba(pal.light[0] * l, pal.light[1] * l, pal.light[2] * l, 255.0f * l), false);
    }

    for (const AmbientParticle& a : o.ambientParticles) {
        if (a.front != pass) continue;
        // Fades in over the first half second and out over the last 0.7 seconds; at age 0.25 a
        // long-lived particle is at half strength.
        const float g = std::min(std::max(a.life - a.age, 0.0f) / 0.7f, 1.0f) * std::min(2.0f * a.age, 1.0f);
        if (g <= 0.01f) continue;
        // Height is subtracted from y, so a particle rises on the screen while its shadow stays at
        // the ground position y.
        const float X = (ox + a.x) * p, Y = (a.y - a.z + oy) * p;
        const int cell = a.kind;
        // Shadows belong to the back pass and to airborne solid particles. They weaken with height
        // down to a quarter, reached at 120.
        if (!front && (cell == kFxLeaf || cell == kFxPetal || cell == kFxSoftDot || cell == kFxFlake) && a.z > 0.5f)
            drawSoftShadow(*this, X, (a.y + oy) * p, 1.6f * a.size * p, 0.6f * a.size * p,
                           0.22f * g * std::clamp(1.0f - a.z / 160.0f, 0.25f, 1.0f));
        float w = a.size, h = a.size, rotation = a.rot, alpha = g;
        switch (cell) {
        case kFxGlow:
            // Dust stays faint and steady, fireflies pulse slowly between 0.2 and 1, and other
            // glows flicker quickly between 0.56 and 1.
            alpha = kind == 3   ? g * 0.18f
                    : kind == 5 ? g * (std::sin(2.3f * a.age + a.phase) * 0.4f + 0.6f)
                                : g * (std::sin(9.0f * a.age + a.phase) * 0.22f + 0.78f);
            break;
        case kFxLeaf:
        case kFxPetal: {
            // Squeezing the height between 0.45 and 1 looks like turning over in the air; once
            // landed the shape holds at 0.6.
            const float flutter = a.z > 0.0f ? std::fabs(std::cos(3.5f * a.age + a.phase)) * 0.55f + 0.45f : 0.6f;
            if (cell == kFxLeaf) {
                w = 1.9f * a.size;
                h = 1.35f * a.size * flutter;
            } else {
                h = a.size * flutter;
            }
            break;
        }
        case kFxStar:
            rotation = 40.0f * a.age;
            alpha = g * (std::sin(7.0f * a.age + a.phase) * 0.25f + 0.75f);
            break;
        case kFxBubble: alpha = g * 0.95f; break;
        case kFxStreak:
            rotation = 22.78f;  // atan(0.42): the wind's direction
            alpha = g * 0.3f;
            h = 3.2f;
            break;
        default: break;
        }
        // An additive quad keeps full alpha and fades through its darkened colour alone, whereas a
        // normal one scales colour and alpha together.
        const bool additive = a.color[3] == kAdditive;
        auto quad = [&](float qw, float qh, float r, float gg, float b, float al) {
            const float c = std::clamp(al, 0.0f, 1.0f);
            overlayCellAt(*this, cell, X, Y, qw * p, qh * p, rotation,
                          overlayRgba(r * c, gg * c, b * c, additive ? 255.0f : 255.0f * c), additive);
        };
        const float r = a.color[0], gr = a.color[1], b = a.color[2];
        // A wide halo of four times the size goes first, then a core lifted towards white: ember
        // 255, 120, 30 becomes 255, 230, 140.
        if (additive && cell == kFxGlow) {
            quad(4.0f * w, 4.0f * h, r, gr, b, 0.75f * alpha);
            quad(w, h, std::min(r + 110.0f, 255.0f), std::min(gr + 110.0f, 255.0f), std::min(b + 110.0f, 255.0f),
                 alpha);
        } else {
            quad(w, h, r, gr, b, alpha);
        }
    }
}

// Draws the turning disc centred on x, y and then ten motes rising from its rim. Position and size
// are in dp.
void Game::drawBattleGround(const Sprite& sprite, float x, float y, float w, float h, std::uint32_t colour) {
    if (!renderer || !sprite.page || sprite.sourceWidth <= 0 || sprite.sourceHeight <= 0 || !(w > 0.0f)) return;
    const float p = overlayDp(*this);
    const double T = gameTime;
    // The disc turns slowly and is seen in perspective.
    const double angle = 2.5 * T * 3.14159265358979 / 180.0;
    const auto ca = static_cast<float>(std::cos(angle)), sa = static_cast<float>(std::sin(angle));
    // Both scales come from w, so the sprite is turned as a square and flattened by h / w only
    // afterwards. Flattening first would make the ellipse itself swing round.
    const float sx = w / static_cast<float>(sprite.sourceWidth), sy = w / static_cast<float>(sprite.sourceHeight);
    const float cx = 0.5f * static_cast<float>(sprite.sourceWidth), cy = 0.5f * static_cast<float>(sprite.sourceHeight);
    // Corners of the trimmed image are measured from the centre of the full source frame, which
    // keeps the turning point fixed whatever was trimmed away.
    const float left = static_cast<float>(sprite.trimX), top = static_cast<float>(sprite.trimY);
    const float right = left + static_cast<float>(sprite.width), bottom = top + static_cast<float>(sprite.height);
    const float cornersX[4] = {left, right, right, left}, cornersY[4] = {top, top, bottom, bottom};
    float qx[4], qy[4];
    for (int i = 0; i < 4; ++i) {
        const float dx = (cornersX[i] - cx) * sx, dy = (cornersY[i] - cy) * sy;
        qx[i] = (dx * ca - dy * sa + x) * p;
        qy[i] = ((dx * sa + dy * ca) * (h / w) + y) * p;
    }
    // The opacity breathes by eight percent either way. From 255 the peak would be about 275,
    // hence the clamp before it replaces the top byte.
    const auto A = static_cast<float>((std::sin(1.6 * T) * 0.08 + 1.0) * static_cast<double>(colour >> 24));
    const std::uint32_t tint = (colour & 0x00ffffffu) | overlayRgba(0, 0, 0, std::clamp(A, 0.0f, 255.0f));
    renderer->drawQuadAt(sprite.page, qx[0], qx[1], qx[2], qx[3], qy[0], qy[1], qy[2], qy[3], sprite.u0, sprite.v0,
                         sprite.u1, sprite.v1, tint);

    if (!battle->fxStrip) return;
    const AmbientPalette& pal = ambientPalette(currentKind(*this));
    for (int i = 0; i < 10; ++i) {
        // The fraction is the mote's progress and the whole part numbers its round, which lasts
        // about 2.9 seconds. The offset by i keeps the ten from starting together.
        const double N = 0.137 * i + 0.35 * T;
        const auto f = static_cast<float>(N - std::floor(N));
        const double cycle = std::floor(N);
        // Each round moves the mote by 1.3 radians, so it does not come back at the same spot.
        const auto a = static_cast<float>(1.3 * cycle + 2.39996 * i);
        const float radius = 0.47f * w * (std::sin(3.1f * static_cast<float>(i)) * 0.1f + 0.9f);
        // Zero at both ends of a round, so the jump to the next place is not seen.
        const float s = std::sin(3.14159f * f) * 0.35f;
        overlayCellAt(*this, kFxGlow, (std::cos(a) * radius + x) * p, (std::sin(a) * radius * (h / w) + y - 34.0f * f) * p,
                      6.4f * p, 6.4f * p, 0.0f, overlayRgba(pal.light[0] * s, pal.light[1] * s, pal.light[2] * s, 255),
                      true);
    }
}

void drawAmbientGrade(Game& game) {
    const GpuTexture& fade = game.battle->fxFade;
    if (!fade || !game.renderer) return;
    const AmbientPalette& pal = ambientPalette(currentKind(game));
    const float W = overlayScreenW(game), H = overlayScreenH(game);
    // Adding black would change nothing, so a kind with an all-zero base skips the draw.
    if (pal.base[0] || pal.base[1] || pal.base[2])
        overlayWhite(game, 0, 0, W, H, overlayRgba(pal.base[0], pal.base[1], pal.base[2], 255), true);
    // Darkening comes before the edge tint; the other way round it would swallow the colour just
    // added.
    game.renderer->drawQuad(fade, 0, 0, W, H, 0, 0, 1, 1, overlayRgba(0, 0, 0, 255.0f * pal.darkness));
    const float d = 1.6f * pal.darkness;
    game.renderer->drawQuad(fade, 0, 0, W, H, 0, 0, 1, 1,
                            overlayRgba(pal.edge[0] * d, pal.edge[1] * d, pal.edge[2] * d, 255), false, true);
}

}  // namespace qz
