// Shutdown, in the reverse order of start-up. Detached fetch threads are not
// waited for; they only touch their own shared state.
#include <SDL.h>

#include <algorithm>

#include "app/shell/AppCallbacks.h"
#include "app/shell/AppState.h"
#include "assets/Discord.h"

void SDL_AppQuit(void* appstate, qz::AppResult result) {
    auto* app = static_cast<qz::AppState*>(appstate);
    if (!app) return;
    SDL_Log("FIM: %s apos %llu quadros", result == qz::AppResult::Failure ? "falha" : "encerrado",
            static_cast<unsigned long long>(app->frameCount));
    qz::stopDiscord(1500);
    // The game object goes first (it stops the network thread and the loader).
    app->game.reset();
    app->renderer.setRenderHook(nullptr);
    app->ui.shutdown();
    app->renderer.shutdown();
    if (app->window) SDL_DestroyWindow(app->window);
    app->window = nullptr;
    std::fill(app->launcherSecret.begin(), app->launcherSecret.end(), '\0');
    if (app->logMirror) app->logMirror->close();
    delete app;
}
