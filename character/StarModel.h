#pragma once
// The constellations of the star palace: the built-in level table, the
// display tables, the decoding of the per-character state the service sends
// and the small texts every constellation view shares.
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

struct StarLevel {
    std::int32_t tid;          // (starType - 1) * 12 + level; the service's name of a level
    std::int32_t starType;     // 1..12
    std::int32_t level;        // 1..12
    std::int32_t durationSec;  // practice time
    std::int32_t silverCost;   // silver to start the practice
    std::int32_t playerLevel;  // character level needed
    std::int32_t palaceLevel;  // palace level (sum of all levels) needed
    std::int32_t reserved;
    double effect;  // stat bonus of this level
    const char* statKey;
    const char* iconCode;
    const char* name;
    const char* description;
};

// 144 rows ordered by tid.
extern const std::array<StarLevel, 144> kStarLevels;

// Indexed by starType 1..12 (index 0 unused).
extern const std::array<const char*, 13> kStarNames;
extern const std::array<const char*, 13> kStarStatNames;
extern const std::array<int, 13> kStarItemTemplates;
extern const std::array<const char*, 13> kStarItemNames;
// By qualification tier 0..4.
extern const std::array<const char*, 5> kQualityColors;
// Qualification success rates by tier and the silver base by starType.
extern const std::array<double, 5> kAddRatePerItem;
extern const std::array<double, 5> kAddRateBase;
extern const std::array<int, 13> kAddSilverBase;

struct StarWheelPoint {
    float x;
    float y;
};
// Centre of each constellation on the unscaled wheel, by starType.
extern const std::array<StarWheelPoint, 13> kStarWheelPoints;

// Effect multipliers by starType (index 0 unused), 1 until the service's
// effect list names them; never reset.
extern std::array<double, 13> starMults;

// One constellation's decoded state.
struct StarEntry {
    double addition = 1.0;     // qualification multiplier
    double finishDate = -1.0;  // end of the running practice, ms since the epoch; <= 0 none
    int tid = 0;               // current level id, 0 = level 0
    bool present = false;      // the state holds an object for it
};

StarEntry starEntry(const nlohmann::json& state, int starType);
const StarLevel* starLevelRow(int tid);
int nextStarTid(int starType, int currentTid);
int totalStarLevel(const nlohmann::json& state);
double starMult(int starType);
void applyStarMults(const nlohmann::json& result);
int qualityTier(double multiplier);
// Wall-clock milliseconds since the Unix epoch.
double nowMs();
// "0Dia1Hora2Minuto5Segundos" for 3725 seconds.
std::string durationText(long long seconds);
// "%.2f" without trailing zeros or point: 1000 -> "1000", 2.999 -> "3".
std::string compactNumber(double value);
// A triangle wave of one second between 0.3 and 1.0, highest at half seconds.
float pulseAlpha(double seconds);
// The first constellation (lowest starType) whose practice is running, 0 = none.
int runningStarType(const nlohmann::json& state);
// The practice animation's frame 1..20 at a game-clock time (20 frames a second).
int starFrameIndex(double clock);
// "%" after the effect of the constellations whose effect is a percentage.
const char* starEffectUnit(int starType);

}  // namespace qz
