#pragma once
// What the battle-screen overlays, the battle ambient and the knock-out splash keep between frames.
#include <random>
#include <vector>

#include "world/env/AmbientParticle.h"

namespace qz {

struct BattleOverlayState {
    // The intro's screenshot hook captures at most once per run.
    bool introShotPending = true;
    // The acting marker's smoothed strength (0..1) and the clock of its last frame.
    float activeIntensity = 0.0f;
    double activeClock = 0.0;

    // The battle ambient: particles and mist banks in battle units. They
    // outlive battles and are rebuilt only when the kind or the map changes.
    std::vector<AmbientParticle> ambientParticles;
    std::vector<AmbientParticle> ambientMists;
    int ambientKind = -1;
    int ambientMapId = -1;
    double ambientClock = 0.0;
    double gustTimer = 1.0;
    // Where the ambient's particles and gusts are placed from: the battle's
    // own source, restarted by each battle from its id, so that what drifts
    // through a battle depends on that battle alone and not on whatever else
    // drew random numbers earlier in the process.
    std::minstd_rand ambientRandom{1};
    // The view size of the running ambient update, in battle units.
    float ambientWidth = 0.0f, ambientHeight = 0.0f;
};

}  // namespace qz
