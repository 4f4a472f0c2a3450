#pragma once
// Records shared between the game object and its detached fetch threads.
// Each thread holds its own reference, so a record outlives the game object
// when a late reply arrives after quit.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "game/SceneTypes.h"

namespace qz {

// Music and motion state the fetch threads write into.
struct ThreadShared {
    std::set<std::string> musicPresent;
    std::set<std::string> musicFetching;
    std::mutex musicMutex;
    std::mutex motionMutex;
    std::map<std::string, int> npcFacing;
    std::map<std::string, MotionFacingMasks> motionCounts;
};

// State of one background fetch of an NPC's idle facing.
struct NpcFacingFetch {
    std::shared_ptr<ThreadShared> shared;
    std::string serverUrl;
    std::string key;
};

// Server statistics of the lobby document; one slot shared with every
// fetch thread.
struct LobbyStats {
    std::mutex mutex;
    int generation = 0;  // results stored so far
    std::string body;    // last reply with status 200
};

// Login side panel: reply bodies of "/api/rankings", "/api/events" and
// "/api/updates" by slot; a slot stays empty unless its reply was 200.
struct LoginSide {
    std::mutex mutex;
    int done = 0;  // bit i: fetch i has ended, with or without a body
    std::string bodies[3];
};

}  // namespace qz
