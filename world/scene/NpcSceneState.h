#pragma once
// What the scene's NPCs and placed objects keep between frames: the NPC
// speech over a head and the simulated players of the scene test hooks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// One simulated player of the scene test hooks, beside its actor record.
struct SimulatedPlayer {
    std::int64_t id = 0;
    double nextMove = 0.0;
    double nextChat = 0.0;
    double nextAnnounce = 0.0;
    double duelEnd = 0.0;  // 0: not in a duel
    bool duelWon = false;
    std::string opponent;
};

struct NpcSceneState {
    // The NPC that speaks (set by the quest result handling for 6.5 s of
    // game time): its id, its text and when the bubble goes.
    std::int64_t speechNpcId = 0;
    std::string speechText;
    double speechUntil = 0.0;

    // Simulated players and the map they were made for (-1: none yet).
    std::vector<SimulatedPlayer> simulated;
    int simulatedMap = -1;
    std::uint32_t simulatedSeed = 20261217u;  // the simulated players' own random source

    // The wing gallery: codes, the one shown, its facing, the next change
    // (game clock) and whether the screenshot of this step was asked for.
    std::vector<std::string> galleryCodes;
    std::size_t galleryIndex = 0;
    int galleryFacing = 0;
    double galleryNextAt = -1.0;
    bool galleryShot = false;
    bool galleryDone = false;
};

}  // namespace qz
