#pragma once
// The application state: everything that lives from start-up to shutdown.
// It owns the long-lived objects by value; SDL_AppInit creates it and hands
// it to the other callbacks, SDL_AppQuit releases it.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/render/Renderer.h"
#include "app/shell/AppRouting.h"
#include "app/shell/FrameTiming.h"
#include "app/shell/LogMirror.h"
#include "app/shell/ShellGame.h"
#include "app/shell/TouchTracker.h"
#include "app/ui/Ui.h"
#include "assets/Updater.h"

namespace qz {

struct AppState {
    SDL_Window* window = nullptr;
    Renderer renderer;
    Ui ui;
    Updater updater;
    // The game object, constructed at the end of start-up and deleted first
    // at quit; AppRouting.cpp routes frames and input to it.
    std::unique_ptr<ShellGame> game;

    // Not owned: the mirror outlives the state so that a detached worker that
    // logs during shutdown never reaches a destroyed object.
    LogMirror* logMirror = nullptr;

    std::string serverUrl;
    std::string platform;      // "windows", "mac", "linux", "android", "ios" or SDL's own name
    bool mobile = false;
    std::string cacheDir;      // ends with '/'
    std::string uiDir;         // ends with '/'
    std::string launcherSecret;  // never logged
    bool background = false;   // QZ_BACKGROUND
    bool hitchLog = false;     // QZ_HITCH_LOG

    // Frame-rate cap; the game sets it from the player's settings. 120 = none.
    int fpsCap = kUncappedFps;
    std::optional<int> testFpsCap;  // QZ_FPS_CAP: set over the game's cap when given
    double nextFrameAimMs = 0;  // aimed start of the next frame, ms since start (0: none)

    TouchTracker touch;
    // A multi-click is one gesture: when the interface took its first press
    // (a close button, say, whose window is gone by the second), its later
    // presses, with their moves and releases, stay off the map beneath too.
    MouseGesture gesture;

    // Frame clock (SDL performance counter).
    std::uint64_t startCounter = 0;
    std::uint64_t lastFrameStart = 0;
    double frameSeconds = 0;   // game time of the current frame: clamped elapsed time times clockRate
    double clockRate = 1;      // QZ_CLOCK_RATE
    std::uint64_t frameCount = 0;
};

}  // namespace qz
