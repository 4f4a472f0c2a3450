#pragma once
// What the farm and gathering subsystem keeps between frames: since when
// each player of the scene mines, gathers herbs or fishes (game clock).
#include <cstdint>
#include <map>

namespace qz {

struct FarmState {
    std::map<std::int64_t, double> miningSince;
    std::map<std::int64_t, double> herbSince;
    std::map<std::int64_t, double> fishingSince;
    // The own player mines: written every frame from the mining panel.
    bool selfMining = false;
    // The world animations' frames were asked for once this run.
    bool gatherFramesAsked = false;
    bool pickaxeFramesAsked = false;
};

// Whether closing the tapping minigame reopens the mining panel: set when the
// service starts the player's mining, cleared by the mining panel's close
// button and when the world is left. Program-wide, main thread only.
extern bool reopenMining;
// Puts the minigames' program-wide state back as it is at start (the world
// is left): the mining flag is cleared.
void clearWhackGlobals();

}  // namespace qz
