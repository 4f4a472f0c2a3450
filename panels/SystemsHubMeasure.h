#pragma once
// Measurement hooks of the per-frame panel view, each switched on by its
// environment variable: QZ_FAKE_WEDDING (test NPCs of a wedding stage around
// the player), QZ_ZOOM_TEST (zoom state and synthetic wheel input) and
// QZ_WINDRAG_BENCH (times a window drag and the frames around it).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;

// NPC records of the test NPCs of one wedding stage placed around (x, y);
// empty for a stage that has none.
std::vector<nlohmann::json> fakeWeddingNpcs(int stage, float x, float y);

class MeasureHooks {
public:
    // Once per frame from the panel view, after the other hooks.
    void run(Game& game, bool inMap);

private:
    void runFakeWedding(Game& game, bool inMap);
    void runZoomTest(Game& game);
    void runZoomStep(Game& game, int step);
    void runWindowDragBench(Game& game);
    void benchDrag(Game& game);
    void timeFrame(Game& game);

    double firstMapEntry_ = -1.0;
    bool weddingDone_ = false;
    int zoomSteps_ = 0;
    // Window drag bench: 0 waiting, 1 still frames, 2 dragging frames, 3 done.
    int benchPhase_ = 0;
    bool benchChar_ = false;
    Rml::ElementDocument* benchDoc_ = nullptr;
    float dragX_ = 0.0f, dragY_ = 0.0f;
    std::uint64_t lastFrameAt_ = 0;
    std::vector<double> stillMs_, draggingMs_;
};

// The hooks' process-wide state, run from the panel view.
void runMeasureHooks(Game& game, bool inMap);

}  // namespace qz
