// Weather of the map and the day clock as the service reports them, blended
// over time into rain, snow, sun and night amounts, and the rain and snow
// particles of the view; also the festive day clock of decorated maps.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleFx.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "util/Random.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

const char* weatherName(int kind) {
    switch (kind) {
    case kWeatherSun: return "sun";
    case kWeatherRain: return "rain";
    case kWeatherSnow: return "snow";
    default: return "clear";
    }
}

// Smoothstep whose slope is zero at both ends, so dusk and dawn start and finish without a visible
// jump. The clamp pins inputs outside 0..1 to the end values; 0.25 gives 0.0625 * 2.5 = 0.156.
float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Night factor of an hour 0..24: full night 21..3, dusk 19..21, dawn 3..5.
float nightOfHour(float hour) {
    // The order of the tests matters: this one removes 21..24 and 0..3, so the later "below 5"
    // test can only mean 3..5. Hour 20 gives smooth01(0.5) = 0.5, and hour 4 gives 1 - 0.5 = 0.5.
    if (hour >= 21.0f || hour < 3.0f) return 1.0f;
    if (hour >= 19.0f) return smooth01((hour - 19.0f) * 0.5f);
    if (hour < 5.0f) return 1.0f - smooth01((hour - 3.0f) * 0.5f);
    return 0.0f;
}

// The phase is the fraction of the day at time "at", and the clock moves it on by one for each
// length. The added 6 hours put phase 0 at 06:00, so 0.25 is noon and 0.75 is midnight. The length
// must not be zero.
float hourOf(double clock, double at, double length, double phase) {
    const double day = std::fmod((clock - at) / length + phase, 1.0);
    // fmod keeps the sign of its dividend, so a negative phase is wrapped here: -0.25 becomes
    // 0.75.
    const double d = day < 0.0 ? day + 1.0 : day;
    return static_cast<float>(std::fmod(d * 24.0 + 6.0, 24.0));
}

float weatherRand(float a) { return static_cast<float>(fxRand()) * a / 32767.0f; }

float effectFactor(const Game& game) { return game.fxLevel >= 2 ? 1.0f : game.fxLevel == 1 ? 0.55f : 0.25f; }

void sendGetWeather(Game& game) {
    game.net->rpc("getWeather", json::array({nullptr, game.world->mapId}));
}

// A "getWeather" answer that the handlers can read; logs a refused one once
// per handler pair (the weather handler logs, the day handler stays quiet).
bool weatherAnswer(const std::string& method, bool ok, const json& result, bool log) {
    if (method != "getWeather" || !ok) return false;
    if (!result.is_object()) {
        if (log) SDL_Log("[clima] resposta invalida de getWeather (%s)", result.type_name());
        return false;
    }
    return true;
}

}  // namespace

// On the two excluded ambient kinds updateWeather steers the amounts towards 0, so weather fades
// out there rather than being cut off, and nightTint falls through to the scene objects.
bool weatherAllowed(Game& game) {
    const int kind = mapAmbientKind(game.world->mapId);
    return kind != 5 && kind != 8;
}

// Meant to be called repeatedly: it sends nothing while the last answer still holds for the
// current map. The forced setting comes before the network check, so it also works without a
// connection.
void requestWeather(Game& game) {
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    if (const char* forced = testHooks().weather.get()) {
        env.weatherKnown = true;
        // Only the prefix is compared, which leaves room for a phase after a comma: "rain,0.5"
        // means rain at phase 0.5, which is 18:00.
        env.weatherKind = std::strncmp(forced, "sun", 3) == 0    ? kWeatherSun
                          : std::strncmp(forced, "rain", 4) == 0 ? kWeatherRain
                          : std::strncmp(forced, "snow", 4) == 0 ? kWeatherSnow
                                                                 : kWeatherClear;
        // The phase is taken once, while no start time is set. The huge day length then
        // practically stops the clock at that hour.
        if (env.dayPhaseAt == 0.0) {
            const char* comma = std::strchr(forced, ',');
            env.dayPhase = comma ? std::atof(comma + 1) : 0.25;
            if (!std::isfinite(env.dayPhase)) env.dayPhase = 0.25;
            env.dayPhaseAt = clock;
            env.dayLength = 1e9;
        }
        return;
    }
    if (!game.net) return;
    if (env.weatherMapId == game.world->mapId && clock < env.weatherNextChange) return;
    // weatherMapId changes only when an answer arrives, so an unanswered request is repeated, but
    // no sooner than 5 seconds after the last one.
    if (clock - env.weatherLastRequest > 5.0) {
        env.weatherLastRequest = clock;
        sendGetWeather(game);
    }
}

void applyWeather(Game& game, const std::string& method, bool ok, const json& result) {
    if (!weatherAnswer(method, ok, result, true)) return;
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    const std::string name = jsonString(result, "weather", "clear");
    env.weatherKind = name == "sun" ? kWeatherSun : name == "rain" ? kWeatherRain : name == "snow" ? kWeatherSnow : kWeatherClear;
    env.weatherMapId = jsonInt(result, "mapId", game.world->mapId);
    // The 2 extra seconds place the next request after the announced change, and the floor of 30
    // stops short intervals from causing a stream of requests: 600 gives 602, 5 gives 30.
    env.weatherNextChange = clock + std::max(jsonDouble(result, "nextChangeIn", 600.0) + 2.0, 30.0);
    env.dayPhase = jsonDouble(result, "dayPhase", 0.25);
    env.dayPhaseAt = clock;
    // The floor also keeps the division by the day length in hourOf away from zero.
    env.dayLength = std::max(jsonDouble(result, "dayLength", 7200.0), 60.0);
    env.weatherKnown = true;
    if (testHooks().battleLog.get())
        SDL_Log("CLIMA mapa %d: %s fase %.3f", env.weatherMapId, weatherName(env.weatherKind), env.dayPhase);
}

void updateWeather(Game& game, float w, float h, bool battle) {
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    // The cap keeps a long pause, or the first tick, from throwing particles across the view in
    // one step.
    const float dt = static_cast<float>(std::clamp(clock - env.weatherLastTick, 0.0, 0.1));
    env.weatherLastTick = clock;
    const bool active = env.weatherKnown && weatherAllowed(game);
    float night = 0.0f;
    if (active) night = nightOfHour(hourOf(clock, env.dayPhaseAt, env.dayLength, env.dayPhase));
    // Each tick closes a share of the remaining gap, about 1% at 60 frames per second, so changes
    // ease in. Night below uses a rate of 2.0 and follows faster.
    const float k = std::min(0.6f * dt, 1.0f);
    auto blend = [k](float& v, float target) { v += (target - v) * k; };
    blend(env.rainAmount, active && env.weatherKind == kWeatherRain ? 1.0f : 0.0f);
    blend(env.snowAmount, active && env.weatherKind == kWeatherSnow ? 1.0f : 0.0f);
    blend(env.sunAmount, active && env.weatherKind == kWeatherSun ? 1.0f - night : 0.0f);
    env.nightAmount += (night - env.nightAmount) * std::min(2.0f * dt, 1.0f);
    if (!fxStrip(game)) game.makeFxTextures();

    const float q = effectFactor(game);
    // Full rain at the top effect level gives 170 drops, or 93 at level 1 (93.5 cut down). The
    // loops below only add particles; a lower target is reached as existing ones end.
    const int dropTarget = static_cast<int>((game.mobile ? 120.0f : 170.0f) * env.rainAmount * q);
    const int flakeTarget = battle ? 0 : static_cast<int>((game.mobile ? 80.0f : 110.0f) * env.snowAmount * q);
    int drops = 0, flakes = 0;
    for (const WeatherParticle& p : env.weatherParticles) drops += p.kind == 0, flakes += p.kind == 2;
    // Read before either loop adds anything. With an empty list, particles start spread down the
    // view; otherwise they start above the top edge and fall in.
    const bool firstFill = env.weatherParticles.empty();
    for (int i = drops; i < dropTarget; ++i) {
        WeatherParticle p;
        p.vy = 560.0f + weatherRand(160.0f);
        p.vx = 0.2f * p.vy;
        p.size = 14.0f + weatherRand(10.0f);
        // For a drop, extra is the height where it lands, 0.3 to 1.04 of the view, so drops hit
        // the ground at different depths.
        p.extra = 0.3f * h + weatherRand(0.74f * h);
        // Drops drift right by a fifth of their fall, so they start from well left of the view to
        // keep its left side covered.
        p.x = -0.25f * w + weatherRand(1.27f * w);
        p.y = firstFill ? -0.1f * h + weatherRand(p.extra + 0.1f * h) : -0.25f * h + weatherRand(0.23f * h);
        p.life = 99.0f;
        p.kind = 0;
        env.weatherParticles.push_back(p);
    }
    for (int i = flakes; i < flakeTarget; ++i) {
        WeatherParticle p;
        p.vy = 22.0f + weatherRand(20.0f);
        p.vx = 6.0f + weatherRand(12.0f);
        p.size = 2.6f + weatherRand(2.6f);
        // For a flake, extra is the phase of its sideways sway, so flakes don't swing in step.
        p.extra = weatherRand(6.283f);
        p.x = -0.1f * w + weatherRand(1.15f * w);
        p.y = firstFill ? -0.05f * h + weatherRand(1.05f * h) : -0.12f * h + weatherRand(0.1f * h);
        p.life = 999.0f;
        p.kind = 2;
        env.weatherParticles.push_back(p);
    }
    // Splashes are collected apart because adding to weatherParticles inside the loop over it
    // could invalidate the iteration.
    env.weatherBorn.clear();
    for (WeatherParticle& p : env.weatherParticles) {
        p.age += dt;
        if (p.kind == 0) {
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            if (p.y >= p.extra) {
                p.life = -1.0f;
                if (static_cast<float>(fxRand()) / 32767.0f < 0.55f) {
                    WeatherParticle s;
                    s.x = p.x, s.y = p.extra, s.life = 0.32f, s.size = 5.0f + weatherRand(3.0f), s.kind = 1;
                    env.weatherBorn.push_back(s);
                }
            }
        } else if (p.kind == 2) {
            p.x += (std::sin(static_cast<float>(clock) * 1.3f + p.extra) * 9.0f + p.vx) * dt;
            p.y += p.vy * dt;
            // Once snow has nearly faded, flakes older than a second are removed at once instead
            // of falling to the bottom.
            if (p.y > h + 8.0f || p.x > w + 20.0f || (env.snowAmount < 0.05f && p.age > 1.0f)) p.life = -1.0f;
        } else if (p.age >= p.life) {
            p.life = -1.0f;
        }
    }
    std::erase_if(env.weatherParticles, [](const WeatherParticle& p) { return p.life < 0.0f; });
    env.weatherParticles.insert(env.weatherParticles.end(), env.weatherBorn.begin(), env.weatherBorn.end());
    // Clears the last drops still in the air when rain has faded; splashes (kind 1) run out their
    // own 0.32 seconds.
    if (dropTarget == 0 && env.rainAmount < 0.02f)
        std::erase_if(env.weatherParticles, [](const WeatherParticle& p) { return p.kind == 0; });
}

// Keeps a day clock apart from the weather's, in the mood fields, and applies no weatherAllowed
// test. Returns 0 until a phase is known.
float moodNight(Game& game) {
    EnvironmentState& env = game.world->env;
    const double clock = game.gameTime;
    if (const char* forced = testHooks().moodPhase.get()) {
        env.moodKnown = true;
        env.moodPhase = std::atof(forced);
        if (!std::isfinite(env.moodPhase)) env.moodPhase = 0.0;
        env.moodPhaseAt = clock;
        env.moodDayLength = 1e9;
    } else if (game.net) {
        // Asks on a map change or after 600 seconds, with at least 5 seconds between requests. The
        // map is noted when asking, not when answered.
        if ((game.world->mapId != env.moodMapId || clock - env.moodLastRequest > 600.0) && clock - env.moodLastRequest > 5.0) {
            env.moodLastRequest = clock;
            env.moodMapId = game.world->mapId;
            sendGetWeather(game);
        }
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!env.moodKnown || !(env.moodDayLength > 0.0)) return 0.0f;
    return nightOfHour(hourOf(clock, env.moodPhaseAt, env.moodDayLength, env.moodPhase));
}

// Reads the same kind of answer as applyWeather but takes only the day fields, leaving the weather
// state untouched.
void applyDayPhase(Game& game, const std::string& method, bool ok, const json& result) {
    if (!weatherAnswer(method, ok, result, false)) return;
    EnvironmentState& env = game.world->env;
    env.moodPhase = jsonDouble(result, "dayPhase", 0.25);
    env.moodPhaseAt = game.gameTime;
    env.moodDayLength = std::max(jsonDouble(result, "dayLength", 7200.0), 60.0);
    env.moodKnown = true;
}

// Packs the channels with red in the lowest byte for the overload below and unpacks its result,
// dropping the top byte. At strength 0 from the final return the channels come back unchanged.
float nightTint(Game& game, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    std::uint32_t colour = static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
    const float strength = nightTint(game, colour);
    r = static_cast<std::uint8_t>(colour & 0xffu), g = static_cast<std::uint8_t>((colour >> 8) & 0xffu),
    b = static_cast<std::uint8_t>((colour >> 16) & 0xffu);
    return strength;
}

float nightAmount(Game& game) { return game.world->env.nightAmount; }

// Returns the tint's strength and writes its colour. Weather night has priority; otherwise the
// first object with starFx selects a tint driven by lampFade. With neither, colour is not written.
float nightTint(Game& game, std::uint32_t& colour) {
    EnvironmentState& env = game.world->env;
    if (env.weatherKnown && weatherAllowed(game)) {
        colour = 6u | (10u << 8) | (34u << 16) | 0xff000000u;
        return env.nightAmount * 0.56f;
    }
    for (const SceneObject& o : game.world->sceneObjects)
        if (o.starFx) {
            colour = 4u | (6u << 8) | (22u << 16) | 0xff000000u;
            return env.lampFade * 0.36078432f;
        }
    return 0.0f;
}

}  // namespace qz
