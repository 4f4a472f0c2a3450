#pragma once
// A hidden OpenGL window with the sprite renderer and the interface runtime
// drawing through it: what the interface tests draw into. A fixture derives
// from it and calls openWindow and startUi in SetUp, closeWindow in TearDown.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiImages.h"

namespace qz::test {

// One GPU context for every renderer a test program starts on the headless
// driver, handed from each case's closed window to the next case's new one:
// making a context and compiling its shader programs cost more than most
// cases do. Each case still has its own window and renderer, with no
// texture or frame of the case before.
//
// The video subsystem and its GL library stay loaded while a context is
// kept (closing the last GL window would unload the library and end every
// context of its display). startVideo and stopVideo stand for the
// subsystem's init and quit in a case: the events left queued when the last
// case quit it are dropped, as quitting it would have dropped them, and a
// case that asks for another driver starts the subsystem afresh on it. A
// context on another driver (an X server that goes with its case) is never
// kept.
struct KeptVideo {
    bool held = false;
    qz::KeptGpuContext context;
};

inline KeptVideo& keptVideo() {
    static KeptVideo kept;
    return kept;
}

inline qz::KeptGpuContext& keptGpuContext() { return keptVideo().context; }

inline bool onHeadlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") == 0;
}

inline void letKeptVideoGo() {
    KeptVideo& kept = keptVideo();
    if (!kept.held) return;
    kept.context.clear();
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    kept.held = false;
}

inline bool startVideo() {
    if (keptVideo().held) {
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        if (!wanted || SDL_strcasecmp(wanted, "offscreen") != 0) letKeptVideoGo();
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Shuts the renderer down keeping its context for the next case when it
// runs on the headless driver; the window can be destroyed after it.
inline void shutdownKeepingContext(qz::Renderer& renderer) {
    KeptVideo& kept = keptVideo();
    if (!renderer.ready() || !onHeadlessDriver()) {
        renderer.shutdown();
        return;
    }
    if (!kept.held) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            renderer.shutdown();
            return;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            renderer.shutdown();
            return;
        }
        kept.held = true;
    }
    renderer.shutdown(kept.context);
}

inline void stopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

// The tests of a process make one interface after another, each of which
// would decode every picture it shows again; the pictures are kept between
// them instead (a picture whose file changed is decoded anew).
inline void keepUiPictures() { qz::UiImageStore::keepDecodedPictures(true); }

struct UiWindow {
    ::testing::AssertionResult openWindow(const char* title, int width, int height) {
        if (!startVideo()) return ::testing::AssertionFailure() << SDL_GetError();
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return ::testing::AssertionFailure() << SDL_GetError();
        if (!renderer.init(window, keptGpuContext())) return ::testing::AssertionFailure() << renderer.lastError();
        return ::testing::AssertionSuccess();
    }
    // Starts the interface runtime on `uiDir` and lets the renderer draw it.
    bool startUi(const std::string& uiDir) {
        keepUiPictures();
        if (!ui.init(window, renderer, uiDir)) return false;
        renderer.setRenderHook([this] { ui.render(); });
        return true;
    }
    // One frame drawn (what the render hook paints included, over what
    // `scene` draws first) and read back, the size of the window.
    std::vector<std::uint8_t> drawFrame(const std::function<void()>& scene = {}) {
        EXPECT_TRUE(renderer.beginFrame());
        if (scene) scene();
        renderer.endFrame();
        int w = 0, h = 0, ww = 0, wh = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        SDL_GetWindowSize(window, &ww, &wh);
        EXPECT_EQ(w, ww);
        EXPECT_EQ(h, wh);
        return px;
    }
    void closeWindow() {
        renderer.setRenderHook(nullptr);
        ui.shutdown();
        shutdownKeepingContext(renderer);
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        stopVideo();
    }

    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    qz::Ui ui;
};

}  // namespace qz::test
