#pragma once
// The fairy magics of class-7 casters: the timing record of one cast, its
// targets, the running bursts, impacts and bolts, and the sheet tables.
#include <cstdint>
#include <string>

namespace qz {

struct BattleActorState;

// Timing of one fairy cast (seconds).
struct ElfShot {
    int magic = -1;  // 0..4, -1 none
    int awakened = 0;
    int variant = 0;  // awakened * 2 + (1 when the caster's gender is not 1)
    bool debuffAll = false;
    bool single = false;  // magic 2: impacts only, no bolts
    double release = 0.043;
    double flightFrame = 0.036;
    double frame = 0.028;
    double releaseSpan = 0.301;
    double flight = 0.52;
};

struct ElfTarget {
    int pos = -1;
    int variant = 0;  // whose sheets this target uses
    int kind = 2;     // 2 plain impact, 3 debuffed impact
    bool secondary = false;
};

// A burst on the caster or an impact on a target.
struct ElfFx {
    int pos = -1;
    int sheet = 0;
    int frames = 0;
    double start = 0.0;
    double frameTime = 0.0;
    bool mirror = false;
    float alpha = 1.0f;
};

// A bolt flying from the caster to one target.
struct ElfBolt {
    int from = -1, to = -1;
    int sheet = 0, frames = 0, width = 0, height = 0;
    double start = 0.0, flight = 0.0, frameTime = 0.0;
};

// One sheet of the table: id, frame count and frame size (0 frames: none).
struct ElfSheet {
    int sheet = 0;
    int frames = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int kElfFxLimit = 40;
inline constexpr int kElfFrontLayer = 5;  // the front layer's sheet id is the sheet's plus this

// The magic 0..4 of a skill id; -1 for a skill that is no fairy magic.
int elfMagicIndex(std::int64_t skillId);
// The sheet of (magic, kind 0 burst / 1 bolt / 2 impact / 3 debuffed impact, variant).
ElfSheet elfSheet(int magic, int kind, int variant);
// How many flight frames before the bolt arrives the impact starts.
int elfImpactLead(int kind, int magic, bool awakened);
// The step time of a fairy cast.
double elfShotTotal(const ElfShot& shot);
// The caster's body frame (from 0) while its cast pose is held.
int elfCastFrame(const BattleActorState& state, double elapsed, double frameTime, int frames);
// The frame path of a sheet's frame n (from 1).
std::string elfFramePath(int sheet, int frame);

}  // namespace qz
