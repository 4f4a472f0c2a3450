#pragma once
// Window offsets, the loading screen, the announcement banner and the world-map panel.
#include <cstdint>
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

// The map loading screen: its document, the stages of the current load and
// what is on screen. Times are game-clock seconds; -1 means not yet.
struct LoadingState {
    Rml::ElementDocument* document = nullptr;
    bool active = false;
    bool sceneLoaded = false;
    bool pathsReady = false;
    double startTime = 0.0;
    double npcDoneTime = -1.0;
    double npcStartTime = -1.0;
    double charStartTime = -1.0;
    double lastArrival = 0.0;
    double doneTime = -1.0;
    double lastFrame = 0.0;
    std::uint64_t assetsDone = 0;
    // The game's running count of finished asset results at the show; the
    // difference is this load's share.
    std::uint64_t assetsAtShow = 0;
    float shownPercent = 0.0f;
    int artIndex = -1;
    bool promoArt = false;
    std::string layoutKey;
    // Bar geometry of the last layout (dp), which the per-frame animation reads.
    float barWidth = 0.0f;
    float barHeight = 0.0f;
    // Game clock of the first frame of the fade-out of this load; -1 none.
    double fadeStart = -1.0;
};

// The announcement banner over the map view. The queue itself is the
// world's `announcements`.
struct BannerState {
    Rml::ElementDocument* document = nullptr;
    bool loadFailed = false;
    double startTime = -1.0;
    double duration = 0.0;
    bool samplesQueued = false;
};

struct EnvPanelsState {
    LoadingState loading;
    BannerState banner;
};

}  // namespace qz
