/*
 * Fetches the interface files on a worker thread while the calling thread keeps the window alive
 * with a progress bar. The two share a progress record: its mutex covers the counters and the
 * finished flag, and cancel carries a close request to the worker. The resulting directory reaches
 * the caller only when the sync succeeded and was not cancelled.
 */
#include "app/shell/UiSync.h"

#include <algorithm>
#include <thread>

#include <SDL.h>

#include "app/render/Renderer.h"
#include "assets/UiSyncFiles.h"

namespace qz {

namespace {

// Colours are 0xAABBGGRR.
constexpr std::uint32_t kBackground = 0xff2a1a14;
constexpr std::uint32_t kTrack = 0xff4a3a30;
constexpr std::uint32_t kFill = 0xff3cc8f0;

void drawSplash(Renderer& renderer, float fraction, double clock) {
    // With no frame begun there is nothing to end, so this picture is skipped and the sync goes
    // on.
    if (!renderer.ready() || !renderer.beginFrame()) return;
    renderer.setScreenView();
    const float w = static_cast<float>(renderer.windowWidth);
    const float h = static_cast<float>(renderer.windowHeight);
    const GpuTexture& white = renderer.whiteTexture;
    renderer.drawQuad(white, 0, 0, w, h, 0, 0, 1, 1, kBackground);
    // A 1280-pixel window gives min(640, 480) = 480, so the bar starts at x = 400.
    const float barW = std::min(w * 0.5f, 480.0f), barH = 10.0f;
    const float x = (w - barW) * 0.5f, y = h * 0.62f;
    renderer.drawQuad(white, x, y, barW, barH, 0, 0, 1, 1, kTrack);
    if (fraction > 0.0f) {
        renderer.drawQuad(white, x, y, barW * std::clamp(fraction, 0.0f, 1.0f), barH, 0, 0, 1, 1, kFill);
    } else {
        // No manifest yet: a block sweeping along the track shows we are alive.
        const float t = static_cast<float>(clock - static_cast<long long>(clock));
        // The block is a fifth of the bar and travels the remaining four fifths once a second: on
        // a 480-pixel bar, 96 wide, moving from 0 towards 384.
        renderer.drawQuad(white, x + (barW - barW * 0.2f) * t, y, barW * 0.2f, barH, 0, 0, 1, 1, kFill);
    }
    renderer.endFrame();
}

} // namespace

bool syncInterfaceDocuments(SDL_Window* window, Renderer& renderer, const std::string& cacheDir,
                            std::string& uiDir) {
    (void)window;  // the renderer already draws into it
    const std::string server = uiUpdateServerUrl();
    SDL_Log("UI: sincronizando a interface com %s", server.c_str());

    UiSyncProgress progress;
    std::string result;
    // The worker holds references to locals of this function, so every way out must pass the join
    // below.
    std::thread worker([&] { syncInterfaceFiles(server, cacheDir, result, &progress); });

    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        SDL_Event ev;
        // Events other than quit are discarded here. Quit only asks the worker to stop; the loop
        // still runs until it reports finished.
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) progress.cancel.store(true);
        float fraction = 0.0f;
        {
            std::lock_guard<std::mutex> lock(progress.mutex);
            if (progress.finished) break;
            // Also avoids dividing by zero while the total is unknown; the fraction then stays 0
            // and the sweeping block is drawn.
            if (progress.filesTotal > 0)
                fraction = static_cast<float>(progress.filesDone) / static_cast<float>(progress.filesTotal);
        }
        drawSplash(renderer, fraction, static_cast<double>(SDL_GetTicks64() - start) / 1000.0);
        SDL_Delay(16);
    }
    worker.join();
    // Tested before ok, so closing the window counts as a cancel even if the worker had just
    // completed.
    if (progress.cancel.load()) {
        SDL_Log("UI: sincronizacao interrompida (janela fechada)");
        return false;
    }
    if (!progress.ok) return false;
    uiDir = result;
    return true;
}

} // namespace qz
