#pragma once
// The game's sound effects: the effect player, the downloads of its files
// into the disk cache and the timers that space the battle and footstep
// sounds. Owned by the game object; main thread only.
#include <map>
#include <string>

#include "assets/SoundEffects.h"
#include "assets/SoundFiles.h"

namespace qz {

struct SoundState {
    // Both keep their files in cacheDir + "sound/".
    SoundState(const std::string& serverUrl, const std::string& cacheDir)
        : effects(cacheDir + "sound/"), files(serverUrl, cacheDir + "sound/") {}

    SoundEffects effects;
    SoundFiles files;

    // An effect asked for while its file downloads: it plays when the file
    // lands soon enough, at the gain of the latest call.
    struct Waiting {
        float gain = 0.0f;
        double since = 0.0;  // game time of the latest call
    };
    std::map<std::string, Waiting> waiting;

    double lastHitAt = -1.0;     // game time of the last hit sound
    double lastDamageAt = -1.0;  // game time of the last damage sound
    double nextStepIn = 0.0;     // seconds of walking until the next footstep
};

}  // namespace qz
