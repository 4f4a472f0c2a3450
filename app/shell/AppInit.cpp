// Start-up: SDL_AppInit brings the program up in a fixed order; any step that
// cannot work ends it with a message box (StartupFailure.h).
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/render/Renderer.h"
#include "app/shell/AppCallbacks.h"
#include "app/shell/AppState.h"
#include "app/shell/StartupConfig.h"
#include "app/shell/StartupFailure.h"
#include "app/shell/WindowIcon.h"
#include "app/shell/FrameTiming.h"
#include "app/gpu/Device.h"
#include "app/shell/UiSync.h"
#include "net/Gzip.h"
#include "net/NetConfig.h"
#include "net/Security.h"
#include "util/TestHooks.h"

namespace {

constexpr const char* kAppName = "Quorvane";
constexpr const char* kAppVersion = "0.1.0";
constexpr const char* kAppIdentifier = "com.quorvane.native";

bool envSet(const char* name) { return SDL_getenv(name) != nullptr; }

const char* envValue(const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v ? v : nullptr;
}

// The log mirror lives for the whole process (see AppState::logMirror).
qz::LogMirror& processLogMirror() {
    static auto* mirror = new qz::LogMirror(qz::LogMirror::Clock::now());
    return *mirror;
}

qz::AppResult fail(qz::AppState* app, const std::string& text) {
    qz::reportStartupFailure(app ? app->window : nullptr, text);
    return qz::AppResult::Failure;
}

void setMetadataHints(bool background) {
    SDL_SetHint(SDL_HINT_APP_NAME, kAppName);
    // The shell turns the primary finger into pointer phases itself
    // (AppRouting.cpp); SDL's own copies would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (background) {
        // Runs without a user in front of it: no dock or task-bar presence,
        // no sound device, and losing the focus must not minimise it.
        SDL_SetHint(SDL_HINT_MAC_BACKGROUND_APP, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // Over any SDL_AUDIODRIVER of the environment: background runs stay silent.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
}

void setContextAttributes() {
    qz::gpu::setWindowAttributes();
}

SDL_Window* createWindow(const qz::AppState& app) {
    int width = qz::kDefaultWindowWidth, height = qz::kDefaultWindowHeight;
    if (const char* size = envValue("QZ_WINDOW"); size && !qz::parseWindowSize(size, width, height))
        SDL_Log("INICIO: QZ_WINDOW invalido (%s), usando %dx%d", size, width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (app.mobile) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (app.background) {
        flags |= SDL_WINDOW_HIDDEN;
        x = y = -32000;  // far off every screen, should a window manager show it
    }
    return SDL_CreateWindow(kAppName, x, y, width, height, flags);
}

int SDLCALL watchQuit(void* userdata, SDL_Event* event) {
    if (event->type == SDL_QUIT) static_cast<std::atomic<bool>*>(userdata)->store(true);
    return 1;
}

// The cache directory, created when missing; empty when it cannot be made.
std::string prepareCacheDir() {
    std::string dir;
    if (const char* env = envValue("QZ_CACHE_DIR")) {
        dir = env;
    } else if (char* pref = SDL_GetPrefPath(kAppName, kAppName)) {
        dir = pref;
        SDL_free(pref);
    }
    dir = qz::withTrailingSeparator(dir);
    if (dir.empty()) return dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return dir;
}

}  // namespace

qz::AppResult SDL_AppInit(void** appstate, int argc, char* argv[]) {
    const std::uint64_t started = SDL_GetPerformanceCounter();
    // 1. Metadata and background mode.
    const bool background = envSet("QZ_BACKGROUND");
    setMetadataHints(background);
    processLogMirror();  // its clock starts with the program

    // 2. Video, the application state, the gzip decoder of the network layer.
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(nullptr, std::string("Não foi possível iniciar o vídeo: ") + SDL_GetError());
    auto* app = new qz::AppState();
    *appstate = app;
    app->background = background;
    app->hitchLog = envSet("QZ_HITCH_LOG");
    if (const qz::EnvHook& rate = qz::testHooks().clockRate) {
        if (const auto r = qz::clockRateFrom(rate.get()))
            app->clockRate = *r;
        else
            SDL_Log("QZ_CLOCK_RATE ignorado: \"%s\" (um número de 1 a %.0f)", rate.value.c_str(), qz::kMaxClockRate);
    }
    if (const qz::EnvHook& cap = qz::testHooks().fpsCap) {
        if (const auto c = qz::fpsCapFrom(cap.get()))
            app->testFpsCap = *c;
        else
            SDL_Log("QZ_FPS_CAP ignorado: \"%s\" (um número inteiro de 1 a %d)", cap.value.c_str(), qz::kUncappedFps);
    }
    app->startCounter = started;
    qz::registerGzipDecoder();

    // 3. Game-service base URL.
    app->serverUrl = qz::chooseServerUrl(qz::kDefaultServerUrl, SDL_getenv("QZ_SERVER"), argc, argv);

    // 4. Platform word.
    app->platform = qz::platformWord(SDL_GetPlatform());
    app->mobile = qz::isMobilePlatform(app->platform);

    // 5. Window.
    setContextAttributes();
    app->window = createWindow(*app);
    if (!app->window)
        return fail(app, std::string("Não foi possível criar a janela: ") + SDL_GetError());

    // 6. Sprite renderer.
    if (!app->renderer.init(app->window))
        return fail(app, "Não foi possível iniciar os gráficos (OpenGL 3.3): " + app->renderer.lastError());

    // 7. Cache directory and the performance log.
    app->cacheDir = prepareCacheDir();
    if (app->cacheDir.empty())
        return fail(app, "Não foi possível criar a pasta de dados do jogo.");
    app->logMirror = &processLogMirror();
    std::string logRefusal;
    if (!app->logMirror->open(app->cacheDir + "desempenho.log", &logRefusal))
        SDL_Log("INICIO: desempenho.log nao abriu em %s (%s)", app->cacheDir.c_str(), logRefusal.c_str());
    int w = 0, h = 0;
    SDL_GetWindowSize(app->window, &w, &h);
    SDL_Log("INICIO: %s %s (%s) janela %dx%d, plataforma %s", kAppName, kAppVersion, kAppIdentifier, w, h,
            app->platform.c_str());

    // 8. Launcher secret and asset-lock key.
    app->launcherSecret = qz::setupLauncherSecret();
    qz::setupAssetLock(app->launcherSecret);

    // 9. Interface directory.
    if (const char* uiDir = envValue("QZ_UI_DIR")) {
        app->uiDir = qz::withTrailingSeparator(uiDir);
    } else {
        // The synchronisation drains the event queue itself; a quit request
        // seen meanwhile means the player closed the window, which ends the
        // program quietly instead of reporting a failed download.
        std::atomic<bool> quitRequested{false};
        SDL_AddEventWatch(&watchQuit, &quitRequested);
        const bool synced = qz::syncInterfaceDocuments(app->window, app->renderer, app->cacheDir, app->uiDir);
        SDL_DelEventWatch(&watchQuit, &quitRequested);
        if (!synced && quitRequested) return qz::AppResult::Success;
        if (!synced)
            return fail(app, "Não foi possível baixar os arquivos da interface. "
                             "Verifique sua conexão e tente novamente.");
        app->uiDir = qz::withTrailingSeparator(app->uiDir);
    }

    // 10. Window icon and the interface runtime (without it the game draws its
    // own fallback screens).
    qz::setWindowIconFromFile(app->window, app->uiDir + "img/icon.png");
    if (!app->ui.init(app->window, app->renderer, app->uiDir))
        SDL_Log("UI: interface indisponivel, usando as telas do jogo");

    // 11. Interface drawing inside the frame, the game, the update check.
    app->renderer.setRenderHook([app] { app->ui.render(); });
    app->game = qz::makeGame(app->renderer, app->ui, app->serverUrl, app->cacheDir, app->platform, app->launcherSecret);
    app->updater.start(app->cacheDir, app->platform);

    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Log("INICIO: pronto em %.0f ms", ms);
    app->lastFrameStart = SDL_GetPerformanceCounter();
    return qz::AppResult::Continue;
}
