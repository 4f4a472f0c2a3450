#pragma once
// Ground and water cells, weather and the day cycle, ambient effects, festive lights and knock-out art.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "world/env/AmbientParticle.h"

#include "app/render/GpuTexture.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

// Ground class of one 24 x 24 cell of the map picture.
enum GroundClass : std::uint8_t { kGroundNone = 0, kGroundGrass = 1, kGroundSnow = 2, kGroundSand = 3 };
inline constexpr float kGroundCell = 24.0f;

struct Bird {
    float offX = 0, offY = 0;  // resting offset from the flock centre
    float x = 0, y = 0, z = 0;  // while flying
    float vx = 0, vz = 0;
    float phase = 0;
};

// A resting flock of a plain map: 0 resting, 1 flying off, 2 gone.
struct BirdFlock {
    float x = 0, y = 0;
    int state = 0;
    double stateTime = 0.0;
    std::array<Bird, 5> birds{};
    int birdCount = 0;
};

enum WeatherKind : int { kWeatherClear = 0, kWeatherSun = 1, kWeatherRain = 2, kWeatherSnow = 3 };

// One rain drop (0), splash (1) or snow flake (2), in view units.
struct WeatherParticle {
    float x = 0, y = 0, vx = 0, vy = 0;
    float age = 0, life = 0;  // negative life: dead
    float size = 0;
    float extra = 0;  // drop: ground y; flake: sway phase
    std::uint8_t kind = 0;
};

struct Footprint {
    float x = 0, y = 0, angle = 0, age = 0;
};
struct FootprintTrack {
    float x = 0, y = 0;
    bool leftFoot = false;
};
struct SnowDrift {
    float x = 0, y = 0, size = 0, speed = 0, age = 0, life = 0;
};
struct SnowSparkle {
    float x = 0, y = 0, phase = 0, freq = 0, age = 0, life = 0;
};
struct GrassMote {
    float x = 0, y = 0, z = 0, age = 0, life = 0, phase = 0;
};
struct DustGrain {
    float angle = 0, height = 0, radius = 0, spin = 0;
};

// One bright spot of a scene-object image (fractions of the image size).
struct LightPoint {
    float x = 0, y = 0;
    std::uint8_t r = 0, g = 0, b = 0;
};

// The bright spots per scene-object image: written by the asset workers,
// read by the frame, always under the lock.
struct LightPointTable {
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<LightPoint>> points;
    std::unordered_set<std::string> wanted;  // image URLs of the scene objects
};

// One spark image of the festival fireworks: its picture (0..5), its centre
// and side in dp, and its opacity (above 1 shows as 1).
struct FireworksSpark {
    int colour = 0;
    float x = 0, y = 0, size = 0, opacity = 0;
};

// The fireworks at one moment: the veil's opacity (0: none) and the sparks
// in drawing order.
struct FireworksFrame {
    float veil = 0;
    std::vector<FireworksSpark> sparks;
};

struct EnvironmentState {
    // Ground and water cells of the map picture, and the resting flocks.
    std::vector<std::uint8_t> groundCells;
    std::vector<std::uint8_t> waterCells;
    int waterCols = 0;
    int waterRows = 0;
    std::vector<BirdFlock> flocks;

    // Weather and the day clock.
    int weatherKind = kWeatherClear;
    int weatherMapId = 0;
    bool weatherKnown = false;
    double weatherNextChange = 0.0;
    double weatherLastRequest = -1e9;
    double dayPhase = 0.25;
    double dayPhaseAt = 0.0;
    double dayLength = 7200.0;
    double weatherLastTick = 0.0;
    float rainAmount = 0, snowAmount = 0, sunAmount = 0, nightAmount = 0;
    std::vector<WeatherParticle> weatherParticles;
    std::vector<WeatherParticle> weatherBorn;  // splashes of one tick, kept to avoid reallocating
    float weatherCamX = 0, weatherCamY = 0, weatherZoom = 0;

    // Ground layer.
    int groundMapId = -1;
    double groundLastTick = 0.0;
    std::vector<Footprint> footprints;
    std::map<std::int64_t, FootprintTrack> footprintTracks;
    std::vector<SnowDrift> snowDrifts;
    std::vector<SnowSparkle> snowSparkles;
    float driftSpawnAcc = 0;
    std::vector<std::pair<int, int>> cellScratch;  // cells collected in view, reused every frame
    bool birdsMovedHere = false;

    // Motes, dust devil and heat shimmer.
    std::vector<GrassMote> motes;
    bool dustDevilActive = false;
    float dustDevilX = 0, dustDevilY = 0, dustDevilAge = 0;
    double dustDevilNext = 0.0;
    std::vector<DustGrain> dustGrains;
    double screenFxLastTick = 0.0;

    // Battle lightning.
    double lightningNext = 0.0;
    double lightningAt = -100.0;
    std::vector<std::pair<float, float>> lightningBolt;

    // Ambient particles of the map scene.
    std::vector<AmbientParticle> ambientParticles;
    std::vector<AmbientParticle> ambientBorn;
    int ambientMapId = -1;
    double ambientLastTick = 0.0;
    double flightNext = 0.0;
    double rainRingAcc = 0.0;

    // Festive day clock, lights and logo.
    double moodPhase = 0.0;
    double moodPhaseAt = 0.0;
    double moodDayLength = 0.0;
    double moodLastRequest = -1e9;
    int moodMapId = 0;
    bool moodKnown = false;
    GpuTexture glowTexture;
    float lampFade = 0;
    std::shared_ptr<LightPointTable> lightPoints = std::make_shared<LightPointTable>();
    GpuTexture festiveLogo;

    // Festival fireworks.
    Rml::ElementDocument* fireworksDoc = nullptr;
    double fireworksStart = 0.0;
    double fireworksLastFrame = 0.0;
    std::uint32_t fireworksSeed = 0;
    bool fireworksHookUsed = false;
    FireworksFrame fireworksFrame;  // reused from one frame to the next
    // What the sky shows: its veil, and how many of its spark images.
    bool fireworksVeilShown = false;
    int fireworksSparksShown = 0;

    // Knock-out art.
    std::string koActiveTheme;
    std::string koLoadedTheme;
    GpuTexture koArt;
    GpuTexture koMeteorArt;
    GpuTexture koBackdrop;
    bool koSkinsRequested = false;
};

}  // namespace qz
