#pragma once
// The map loading screen's rules as plain functions: the art table and deck,
// the stage-weighted progress target, the stage text and the eased percent.
// The per-frame view on the game object is syncLoadingScreen (world/World.h).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qz {

// One key art: its file under "web/loading/", the bar box painted into the
// art (pixels of the 1672 x 941 art), the bar colours and its style flags.
struct LoadingArt {
    const char* name;
    int x0, y0, x1, y1;
    const char* track;
    const char* fill;
    bool framed;   // class "framed" on the bar
    bool gem;      // shows the gem ornament
    bool centred;  // centred percentage with "CARREGANDO... "
};

inline constexpr int kLoadingArtCount = 16;
inline constexpr float kLoadingArtWidth = 1672.0f;
inline constexpr float kLoadingArtHeight = 941.0f;
// After this many seconds a load counts as done whatever its stages say.
inline constexpr double kLoadingLimit = 15.0;

const LoadingArt& loadingArt(int index);  // index clamped to 0..15

// Draws the next art from the deck. An empty deck is refilled with the
// indices whose art `exists` (all 16 when none does), shuffled, and its last
// entry swapped with its first when it would repeat `previous`. `forced`
// (1..16, else ignored) replaces the drawn entry, which is still consumed.
int drawLoadingArt(std::vector<int>& deck, std::mt19937& rng, const std::vector<bool>& exists, int previous,
                   int forced);

// The percentage the stages reach: 8 for showing at all, 30 for the
// background, 10 for the paths, 10 for the NPCs and up to 41 for the
// finished share of asset requests once the background is there; at most 99.
float loadingTarget(bool sceneLoaded, bool pathsReady, bool npcDone, std::uint64_t assetsDone, std::uint64_t pending);

// One frame of easing toward the target; never decreases.
float easeLoadingPercent(float shown, float target, bool done, double dt);

// The stage in words.
std::string loadingStepText(bool sceneLoaded, bool pathsReady, bool npcDone, bool done, const std::string& mapName,
                            std::uint64_t assetsDone, std::uint64_t pending);

}  // namespace qz
