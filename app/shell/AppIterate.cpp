// One frame: elapsed time, updater, game update, interface, drawing, the
// slow-frame lines of the performance log and the pacing of the loop.
#include <SDL.h>

#include <string>

#include "app/shell/AppCallbacks.h"
#include "app/shell/AppState.h"
#include "app/shell/AppRouting.h"
#include "app/shell/FrameTiming.h"

namespace {

double msBetween(std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

void sleepMs(double ms) {
    if (ms >= 1.0) SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace

qz::AppResult SDL_AppIterate(void* appstate) {
    auto& app = *static_cast<qz::AppState*>(appstate);
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const double gapMs = msBetween(app.lastFrameStart, start);
    app.lastFrameStart = start;
    app.frameSeconds = qz::gameFrameSeconds(gapMs / 1000.0, app.clockRate);
    if (app.frameCount > 0)
        if (auto line = qz::hitchLine(gapMs, app.hitchLog)) SDL_Log("%s", line->c_str());

    // A staged update ends the program so that the update script can swap
    // the executable and start it again.
    if (qz::updaterFinished(app)) return qz::AppResult::Success;

    qz::FrameWork work;
    std::uint64_t t0 = SDL_GetPerformanceCounter();
    qz::updateGame(app);
    std::uint64_t t1 = SDL_GetPerformanceCounter();
    qz::updateScreens(app);
    std::uint64_t t2 = SDL_GetPerformanceCounter();
    const bool frameBegun = qz::drawFrame(app);
    std::uint64_t t3 = SDL_GetPerformanceCounter();
    work.gameMs = msBetween(t0, t1);
    work.screensMs = msBetween(t1, t2);
    work.drawMs = msBetween(t2, t3);
    if (auto line = qz::slowFrameLine(msBetween(start, t3), work, app.hitchLog)) SDL_Log("%s", line->c_str());

    if (++app.frameCount == 1)
        SDL_Log("INICIO: primeiro quadro em %.0f ms", msBetween(app.startCounter, t3));

    const bool minimised = (SDL_GetWindowFlags(app.window) & SDL_WINDOW_MINIMIZED) != 0;
    sleepMs(qz::stallSleepMs(minimised, frameBegun));
    sleepMs(qz::capWaitMs(app.fpsCap, msBetween(app.startCounter, start),
                          msBetween(app.startCounter, SDL_GetPerformanceCounter()), app.nextFrameAimMs));
    return qz::AppResult::Continue;
}
