// Measurement hooks of the panel view. They only run when their environment
// variable is set and report through the log, so a test run or a profiling
// session can drive the client without a person at the keyboard.
#include "panels/SystemsHubMeasure.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "app/render/Renderer.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr double kWeddingAfter = 9.0;     // game clock
constexpr double kZoomAfter = 6.0;        // after the first map entry
constexpr double kZoomStepEvery = 0.6;
constexpr int kZoomSteps = 5;
constexpr double kBenchAfter = 12.0;      // after the first map entry
constexpr int kBenchFrames = 90;
constexpr int kDefaultBenchSteps = 60;

// The tick difference is taken in unsigned integers before the conversion to double, so large
// counter values lose no precision. At a frequency of 10,000,000 ticks a second, 25,000 ticks come
// out as 2.5 ms.
double msSince(std::uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

SDL_Window* measureWindow(Game& game) { return game.ui ? game.ui->window() : nullptr; }

// Takes the first visible document in stacking order whose file name matches, and null when there
// is no interface or no match. The drag bench also calls it each frame to learn whether its window
// is still shown.
Rml::ElementDocument* findDocument(Game& game, const char* fileName) {
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    if (!context) return nullptr;
    for (Rml::ElementDocument* doc : context->documentsInStackingOrder())
        if (doc && docFileName(doc) == fileName && doc->IsVisible()) return doc;
    return nullptr;
}

std::string describe(Rml::Element* element) {
    if (!element) return "nenhum";
    std::string text = element->GetTagName();
    if (!element->GetId().empty()) text += "#" + element->GetId();
    if (Rml::ElementDocument* doc = element->GetOwnerDocument()) text += "@" + docFileName(doc);
    return text;
}

// The point where the title strip of the window can be taken (window pixels).
bool grabPoint(Game& game, Rml::ElementDocument* doc, float& x, float& y) {
    // A document without a "win" element is grabbed by its own box instead.
    Rml::Element* win = doc->GetElementById("win");
    if (!win) win = doc;
    const Rml::Vector2f at = win->GetAbsoluteOffset();
    const float ratio = game.ui ? std::max(game.ui->dpRatio(), 0.5f) : 1.0f;
    x = at.x + win->GetOffsetWidth() * 0.5f;
    // Eight dp under the top edge, turned into pixels: 12 pixels down at a ratio of 1.5.
    y = at.y + 8.0f * ratio;
    // A box without width has nothing to grab. x and y have been written by then, so callers must
    // go by the result and not by the coordinates.
    return win->GetOffsetWidth() > 0.0f;
}

// Phase 0 presses, 1 moves and 2 releases, in window pixels. A press must be followed by its
// release, as both users below do while their document lasts.
bool dragEvent(Game& game, int phase, float& x, float& y) {
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    const float ratio = game.ui ? game.ui->dpRatio() : 1.0f;
    const float w = game.renderer ? static_cast<float>(game.renderer->windowWidth) : 0.0f;
    const float h = game.renderer ? static_cast<float>(game.renderer->windowHeight) : 0.0f;
    return dragWindowPointer(context, ratio, w, h, phase, &x, &y);
}

void stats(const std::vector<double>& samples, double& mean, double& worst) {
    // The empty case is tested first, since it would otherwise divide by zero here and dereference
    // the end iterator below.
    mean = samples.empty() ? 0.0 : std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    worst = samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
}

}  // namespace

// Stages other than 3, 4 and 10 give an empty list, which the caller reports as an unusable value.
std::vector<nlohmann::json> fakeWeddingNpcs(int stage, float x, float y) {
    std::vector<nlohmann::json> npcs;
    if (stage == 3) {
        // Candy mines on an ellipse around the player, as the stage spreads them.
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees: i = 2 is 90 degrees, which puts that mine at x, y + 150. The
            // ids run from 990301 to 990308, so no two mines share one.
            const double angle = i * 2.0 * M_PI / 8.0;
            npcs.push_back({{"id", 990301 + i},
                            {"name", "Mina de Doces"},
                            {"x", x + 230.0 * std::cos(angle)},
                            {"y", y + 150.0 * std::sin(angle)}});
        }
    } else if (stage == 4) {
        npcs.push_back({{"id", 990401}, {"name", "Cupido Sombrio"}, {"x", x + 160.0f}, {"y", y}});
    } else if (stage == 10) {
        npcs.push_back({{"id", 991001}, {"name", "Portal do Casamento"}, {"x", x - 180.0f}, {"y", y}});
        npcs.push_back({{"id", 991002}, {"name", "Sacerdote do Amor"}, {"x", x + 180.0f}, {"y", y}});
    }
    return npcs;
}

void MeasureHooks::run(Game& game, bool inMap) {
    // A negative time means the map has not been entered yet. It is set once, so leaving and
    // entering the map again does not restart the delays counted from it.
    if (inMap && firstMapEntry_ < 0.0) firstMapEntry_ = game.gameTime;
    runFakeWedding(game, inMap);
    if (firstMapEntry_ < 0.0) return;
    runZoomTest(game);
    runWindowDragBench(game);
}

void MeasureHooks::runFakeWedding(Game& game, bool inMap) {
    if (weddingDone_ || !inMap || game.gameTime <= kWeddingAfter || game.player.x <= 0.0f) return;
    const char* value = testHooks().fakeWedding.nonEmpty();
    if (!value) return;
    // Set before the value is parsed, so that a bad value is logged once and not on every frame.
    weddingDone_ = true;
    char* end = nullptr;
    const long stage = std::strtol(value, &end, 10);
    // The whole text must be a number: "10" passes, while "3x" stops at the x and "abc" converts
    // nothing, and both end up with the empty list.
    const std::vector<nlohmann::json> npcs =
        end != value && *end == '\0' ? fakeWeddingNpcs(static_cast<int>(stage), game.player.x, game.player.y)
                                     : std::vector<nlohmann::json>{};
    if (npcs.empty()) {
        SDL_Log("QZ_FAKE_WEDDING: etapa '%s' sem NPCs de teste (use 3, 4 ou 10)", value);
        return;
    }
    for (const nlohmann::json& npc : npcs) readNpcJson(game, npc, jsonId(npc, "id"));
    SDL_Log("QZ_FAKE_WEDDING: etapa %ld, %zu NPCs de teste perto de %.0f,%.0f", stage, npcs.size(), game.player.x,
            game.player.y);
}

void MeasureHooks::runZoomTest(Game& game) {
    if (zoomSteps_ >= kZoomSteps || !testHooks().zoomTest.nonEmpty()) return;
    // Steps fall due 6.0, 6.6, 7.2, 7.8 and 8.4 after the first map entry, ahead of the drag bench
    // at 12. At most one runs per call, so a long frame delays steps but does not merge them.
    if (game.gameTime < firstMapEntry_ + kZoomAfter + kZoomStepEvery * zoomSteps_) return;
    runZoomStep(game, ++zoomSteps_);
}

void MeasureHooks::runZoomStep(Game& game, int step) {
    const float width = game.renderer ? static_cast<float>(game.renderer->windowWidth) : 0.0f;
    const float height = game.renderer ? static_cast<float>(game.renderer->windowHeight) : 0.0f;
    // The smallest scale at which the map fills the window on both axes. A 1280 x 720 window over
    // a 2000 x 1000 map gives 0.64 and 0.72, so 0.72. A map without a size gives 0 and avoids the
    // division.
    const float cover = game.world->mapWidth > 0.0f && game.world->mapHeight > 0.0f
                            ? std::max(width / game.world->mapWidth, height / game.world->mapHeight)
                            : 0.0f;
    // A point of the world that no document covers, scanned from the centre out.
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    bool found = false;
    float freeX = width * 0.5f, freeY = height * 0.5f;
    // Eight directions per ring, each ring 1/26 of the window size further out. Ring 11 reaches
    // 11/26 (about 0.42) from the centre, so the tested points stay inside the window. Without a
    // context nothing is searched and found stays false.
    for (int ring = 0; ring < 12 && !found && context; ++ring) {
        for (int i = 0; i < 8 && !found; ++i) {
            const double angle = i * M_PI / 4.0;
            const float x = width * 0.5f + static_cast<float>(ring * width / 26.0 * std::cos(angle));
            const float y = height * 0.5f + static_cast<float>(ring * height / 26.0 * std::sin(angle));
            if (!context->GetElementAtPoint({x, y})) {
                freeX = x, freeY = y, found = true;
            }
        }
    }
    char extra[160];
    if (found)
        std::snprintf(extra, sizeof extra, " ponto_livre=%.0f,%.0f", freeX, freeY);
    else
        std::snprintf(extra, sizeof extra, " ponto_livre=nenhum");
    const std::string hover = describe(game.ui ? game.ui->hoverElement() : nullptr);
    // Logged before this step's wheel is sent, so the effect of a step shows in the line of the
    // next one.
    SDL_Log("ZOOMTEST etapa %d zoom=%.3f escala=%.3f escala_cobre_tela=%.3f%s", step, game.world->zoom, game.world->viewScale,
            cover, (" sob_mouse=" + hover + extra).c_str());
    // Zoom in on the first steps, out on the later ones.
    const int amount = step <= 2 ? 1 : -1;
    // The move goes ahead of the wheel so the pointer is already at that spot. With no free point
    // this is skipped, as the wheel would land on a document instead of the map.
    if (found) {
        pushPointerMove(measureWindow(game), freeX, freeY);
        pushPointerWheel(measureWindow(game), freeX, freeY, amount);
    }
    // The same wheel over the middle of a visible bag window, so the log covers scrolling over a
    // window as well as over the bare map.
    if (Rml::ElementDocument* bag = findDocument(game, "bag.rml")) {
        const Rml::Vector2f at = bag->GetAbsoluteOffset();
        const float x = at.x + bag->GetOffsetWidth() * 0.5f, y = at.y + bag->GetOffsetHeight() * 0.5f;
        pushPointerMove(measureWindow(game), x, y);
        pushPointerWheel(measureWindow(game), x, y, amount);
    }
}

// Phase 0 waits for the delay, 1 samples still frames, 2 samples frames while dragging and 3 is
// finished. The one-off drag of benchDrag runs between 0 and 1.
void MeasureHooks::runWindowDragBench(Game& game) {
    if (benchPhase_ == 3) return;
    if (benchPhase_ == 0) {
        const char* value = testHooks().windragBench.nonEmpty();
        if (!value || game.gameTime < firstMapEntry_ + kBenchAfter) return;
        const std::string text = value;
        // "char" or "char,200" picks the character window, any other value the bag.
        benchChar_ = text.rfind("char", 0) == 0;
        benchDrag(game);
        benchPhase_ = 1;
        // Zero means no earlier time stamp, so the frame spent in benchDrag does not count as a
        // still frame.
        lastFrameAt_ = 0;
        return;
    }
    timeFrame(game);
}

// Runs a whole drag within one call and times the moves alone, without press or release. The hook
// value must be set, because a string cannot be built from null; the caller has checked it.
void MeasureHooks::benchDrag(Game& game) {
    const std::string text = testHooks().windragBench.nonEmpty();
    int steps = kDefaultBenchSteps;
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
        // "bag,200" gives 200 steps. Text that is no number, zero or a negative count keeps the
        // default of 60, and larger counts stop at 10000.
        const int n = std::atoi(text.c_str() + comma + 1);
        if (n > 0) steps = std::min(n, 10000);
    }
    const char* which = benchChar_ ? "personagem" : "bolsa";
    benchDoc_ = findDocument(game, benchChar_ ? "character.rml" : "bag.rml");
    std::vector<double> times;
    WindowOffset before, after;
    float x = 0.0f, y = 0.0f;
    if (benchDoc_ && grabPoint(game, benchDoc_, x, y)) {
        before = windowDragOffset(benchDoc_);
        const float ratio = game.ui ? std::max(game.ui->dpRatio(), 0.5f) : 1.0f;
        const float startX = x, startY = y;
        dragEvent(game, 0, x, y);
        for (int i = 1; i <= steps; ++i) {
            // Computed from the start point, so the path ends at 120 by 60 dp whatever the step
            // count. Step 30 of 60 lies at 60 by 30 dp.
            x = startX + 120.0f * ratio * static_cast<float>(i) / static_cast<float>(steps);
            y = startY + 60.0f * ratio * static_cast<float>(i) / static_cast<float>(steps);
            const std::uint64_t t0 = SDL_GetPerformanceCounter();
            dragEvent(game, 1, x, y);
            times.push_back(msSince(t0));
        }
        dragEvent(game, 2, x, y);
        after = windowDragOffset(benchDoc_);
        dragX_ = startX;
        dragY_ = startY;
    } else {
        // Also reached when the document exists but has no width. The log then shows zero steps
        // and no document, and the frame phases run without a drag.
        benchDoc_ = nullptr;
    }
    double mean = 0.0, worst = 0.0;
    stats(times, mean, worst);
    // Compares the stored offsets, so a drag that left the window in place is reported as not
    // moved.
    const bool moved = after.x != before.x || after.y != before.y;
    SDL_Log("WINDRAG_BENCH %s passos=%d arrastou=%d media=%.3fms max=%.3fms deslocamento=%.1f,%.1f ficha=%s", which,
            benchDoc_ ? steps : 0, moved ? 1 : 0, mean, worst, after.x - before.x, after.y - before.y,
            benchDoc_ ? docFileName(benchDoc_).c_str() : "nenhuma");
}

// Frame times measured between successive runs: 90 still, then 90 with a
// drag of the same window going on.
void MeasureHooks::timeFrame(Game& game) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The first run only sets the stamp. Later samples span the time from one run to the next, and
    // so the whole frame and not just this function.
    if (lastFrameAt_ != 0) {
        const double ms = static_cast<double>(now - lastFrameAt_) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        (benchPhase_ == 1 ? stillMs_ : draggingMs_).push_back(ms);
    }
    lastFrameAt_ = now;
    // The document may have closed meanwhile: stop dragging it.
    if (benchDoc_ && !findDocument(game, docFileName(benchDoc_).c_str())) benchDoc_ = nullptr;
    // The window is grabbed afresh, since benchDrag has moved it. Returning here leaves the first
    // move to the next run.
    if (benchPhase_ == 1 && static_cast<int>(stillMs_.size()) >= kBenchFrames) {
        benchPhase_ = 2;
        if (benchDoc_ && grabPoint(game, benchDoc_, dragX_, dragY_)) dragEvent(game, 0, dragX_, dragY_);
        return;
    }
    if (benchPhase_ == 2) {
        const float ratio = game.ui ? std::max(game.ui->dpRatio(), 0.5f) : 1.0f;
        // The direction flips every 30 samples at 2 dp a frame, which keeps the window near its
        // start.
        const bool forward = (draggingMs_.size() / 30) % 2 == 0;  // back and forth
        float x = dragX_ + (forward ? 2.0f : -2.0f) * ratio, y = dragY_;
        if (benchDoc_) dragEvent(game, 1, x, y);
        dragX_ = x;
        // Frames are counted even without a document, so the bench still ends and logs its result
        // once.
        if (static_cast<int>(draggingMs_.size()) >= kBenchFrames) {
            if (benchDoc_) dragEvent(game, 2, dragX_, dragY_);
            benchPhase_ = 3;
            double stillMean = 0.0, stillMax = 0.0, dragMean = 0.0, dragMax = 0.0;
            stats(stillMs_, stillMean, stillMax);
            stats(draggingMs_, dragMean, dragMax);
            SDL_Log("WINDRAG_FRAMES parado media=%.3fms max=%.3fms arrastando media=%.3fms max=%.3fms", stillMean,
                    stillMax, dragMean, dragMax);
        }
    }
}

void runMeasureHooks(Game& game, bool inMap) {
    // One instance lives for the whole run and carries the phases and samples from frame to frame.
    static MeasureHooks hooks;
    hooks.run(game, inMap);
}

}  // namespace qz
