// The size of a win's celebration and its particles: coins, bulbs and stars
// along the frame, firework sparks, and the arpeggio, clinks and pops that go
// with them. The effects drawer animates these records from their times.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoLogic.h"
#include "market/casino/CasinoState.h"

namespace qz {

namespace {

// Turns one win into start times, particle records and scheduled sounds. casinoStartFx stamps the
// shared CasinoFx with the current time and refills its lists, each particle holding a delay
// relative to its group's start, so a new win replaces the particles of the last one. The
// multiplier sets the coins, the glow and the number of notes, while tier, lines and feature
// mostly set the level behind the shake and the fireworks.
constexpr double kCasinoTwoPi = 6.283185307179586;

// A position s in [0, 4) along the frame, clockwise from the top-left
// corner, as a point of the unit square.
void casinoPerimeterPoint(float s, float& x, float& y) {
    // floor and the double modulo also wrap values outside the range: -0.25 falls on side 3.
    // Inside it, 2.25 is a quarter along the bottom edge from the right, at (0.75, 1).
    const float whole = std::floor(s);
    const float f = s - whole;
    const int side = ((static_cast<int>(whole) % 4) + 4) % 4;
    switch (side) {
    case 0: x = f, y = 0.0f; break;
    case 1: x = 1.0f, y = f; break;
    case 2: x = 1.0f - f, y = 1.0f; break;
    default: x = 0.0f, y = 1.0f - f; break;
    }
}

float casinoUnit(std::mt19937& rng) { return randRange(rng, 0.0f, 1.0f); }

}  // namespace

void casinoStartFx(CasinoFx& fx, CasinoSynth& synth, std::mt19937& rng, double now, double mult,
                   const std::string& tier, int lines, bool feature, bool celebrate) {
    // A NaN would pass through the clamp below and make the conversion to int undefined.
    if (!std::isfinite(mult)) mult = 0.0;
    // The arpeggio grows with the multiplier.
    static const double kCasinoArpeggio[5] = {523.0, 659.0, 784.0, 1047.0, 1319.0};
    const int notes = mult >= 3.0 ? 5 : mult >= 1.0 ? 4 : 3;
    for (int i = 0; i < notes; ++i) synth.tone(kCasinoArpeggio[i], 0.16, 't', 0.11, 0.07 * i, 0.0);

    fx.flashAt = now;
    fx.coinsAt = now;

    fx.coins.clear();
    // A multiplier of 2.5 gives 10 + 8 = 18 coins; the limit of 40 is reached at 8.
    const double wanted = std::round(mult * 4.0) + 8.0;
    const int count = static_cast<int>(std::clamp(wanted, 0.0, 40.0));
    for (int i = 0; i < count; ++i) {
        const double angle = kCasinoTwoPi * casinoUnit(rng);
        const double speed = 60.0 + 120.0 * casinoUnit(rng);
        CasinoCoin coin;
        coin.x = static_cast<float>(std::cos(angle) * speed);
        // y grows downwards, so the -40 lifts the whole burst.
        coin.y = static_cast<float>(std::sin(angle) * speed - 40.0);
        coin.spin = 720.0f * casinoUnit(rng);
        coin.delay = 0.15f * casinoUnit(rng);
        fx.coins.push_back(coin);
    }
    const int clinks = std::min(count / 3, 10);
    for (int k = 0; k < clinks; ++k) synth.coinClink(0.05 * k);

    // Levels 1 to 3 glow for 3.1, 4.0 and 4.9 seconds and bring 18, 26 and 34 stars.
    fx.glowLevel = mult >= 10.0 ? 3 : mult >= 3.0 ? 2 : 1;
    fx.glowAt = now;
    fx.glowDuration = fx.glowLevel * 0.9 + 2.2;

    fx.bulbs.clear();
    for (int i = 0; i < 36; ++i) {
        CasinoBulb bulb;
        casinoPerimeterPoint(4.0f * static_cast<float>(i) / 36.0f, bulb.x, bulb.y);
        bulb.delay = 0.08f * static_cast<float>(i % 6);
        bulb.even = i % 2 == 0;
        fx.bulbs.push_back(bulb);
    }

    fx.stars.clear();
    const int stars = fx.glowLevel * 8 + 10;
    for (int i = 0; i < stars; ++i) {
        CasinoStar star;
        casinoPerimeterPoint(4.0f * casinoUnit(rng), star.u, star.v);
        star.size = 14.0f + casinoUnit(rng) * static_cast<float>(fx.glowLevel * 8 + 10);
        // Stars are drawn only while the glow lasts, so the latest one starts 0.8 seconds before
        // its end.
        star.delay = casinoUnit(rng) * static_cast<float>(fx.glowDuration - 0.8);
        star.variant = i % 5;
        fx.stars.push_back(star);
    }

    // Separate from glowLevel: level 0 means neither shake nor fireworks, however long the glow.
    int level = 0;
    if (feature || tier == "super" || tier == "mega") level = 3;
    else if (tier == "big") level = 2;
    else if (lines > 1 || mult >= 3.0) level = 1;

    fx.hopAt = now;
    fx.level = level;
    fx.bannerUntil = now + 2.6;
    if (level > 0) fx.shakeAt = now;

    // Cleared even at level 0, so that sparks of an earlier win do not linger.
    fx.sparks.clear();
    if (level > 0) {
        fx.sparksAt = now;
        // Three bursts per level, 0.18 seconds apart, each a ring of 14 sparks around one centre.
        // Level 3 makes 9 bursts and 126 sparks.
        for (int j = 0; j < 3 * level; ++j) {
            const float cx = 10.0f + 80.0f * casinoUnit(rng);
            const float cy = 10.0f + 50.0f * casinoUnit(rng);
            for (int k = 0; k < 14; ++k) {
                const double a = kCasinoTwoPi * k / 14.0;
                CasinoSpark spark;
                spark.x = cx;
                spark.y = cy;
                spark.dx = static_cast<float>(60.0 * std::cos(a));
                spark.dy = static_cast<float>(60.0 * std::sin(a));
                spark.delay = 0.18f * static_cast<float>(j);
                spark.colour = j % 6;
                fx.sparks.push_back(spark);
            }
            synth.tone(randRange(rng, 1400.0f, 1700.0f), 0.025, 'q', 0.025, 0.18 * j, 0.0);
        }
    }

    // Follows the tier alone: a feature win of another tier has level 3 but is labelled "won".
    fx.label = tier == "big" || tier == "mega" || tier == "super" ? "big" : "won";
    if (celebrate) {
        fx.celebrateAt = now;
        fx.celebrate = true;
    }
}

}  // namespace qz
