#pragma once
// The image cache, frame lists and motion tables, fashion frames, dye gradients and walk routes.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qz {

// What the weapon switch remembers of one actor: the weapon drawn, the new
// one waiting for its frames and since when it waits.
struct WeaponDisplay {
    std::string shown;
    std::string candidate;
    double since = 0.0;
};

struct ImageCacheState {
    // While above 0, lookups leave the entries' last use alone, so that
    // prefetched images nobody draws stay the least recently seen. Every
    // raise is matched by a lower on every exit (see CacheTouchHold).
    int prefetchDepth = 0;
    // Keys whose pages a recycler spares while another page qualifies.
    std::vector<std::string> protectedKeys;
    // Timed loops: loop key -> asset key of the frame last returned.
    std::unordered_map<std::uint64_t, std::string> lastLoopFrame;
    // Fashion frames: outfits and cycles already warmed, and the frame last
    // returned per actor.
    std::unordered_set<std::string> warmedOutfits;
    std::unordered_set<std::string> warmedCycles;
    std::unordered_map<std::int64_t, std::string> lastFashionFrame;
    // Weapon switch per actor id.
    std::unordered_map<std::int64_t, WeaponDisplay> weapons;
    // The nearest dyed players whose dye is drawn, and when that was decided.
    std::set<std::int64_t> dyeBudget;
    double dyeBudgetTime = 0.0;
};

}  // namespace qz
