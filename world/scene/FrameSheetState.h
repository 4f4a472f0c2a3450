#pragma once
// Frame sheet requests, image recolouring and the atlas's recycling state.
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qz {

struct FrameSheetState {
    // Filter suffix ("#cf=d" and the hue) the actor drawing sets while it
    // draws a dyed actor; the frame lookups append it to frame URLs.
    std::string colorFilterSuffix;
    // First URL + suffix of a frame list -> game clock of its last refresh.
    std::unordered_map<std::string, double> frameListThrottle;
    // Other player id -> game clock of its last walk-cycle warm-up.
    std::unordered_map<std::int64_t, double> walkWarmTimes;
    // Identity of the own look whose frames are pinned, and when they were last kept warm.
    std::string ownWarmKey;
    double ownWarmTime = 0.0;
    // The one-time warm-up of the own look has run for this character entry.
    bool ownLookPrefetched = false;

    // Atlas recycling: the clock at which an unforced recycle last declined,
    // the last forced recycle, and a pending flush request.
    double atlasRefusedAt = -1.0;
    double atlasForcedAt = -1e9;
    double idlePagesLookAt = 0.0;  // game time of the next look for atlas pages gone unseen
    bool atlasFlushRequested = false;

    // What the image preparation on the loader's worker threads reads of the
    // game; copied by the main thread (a plain read there would race with it).
    std::atomic<int> workerQuality{2};
    std::atomic<int> workerMapId{0};
    std::atomic<bool> workerMobile{false};
};

}  // namespace qz
