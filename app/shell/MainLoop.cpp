/*
 * Runs start-up, then alternates between draining the event queue and one iteration until a
 * callback returns something other than Continue.
 */
#include "app/shell/MainLoop.h"

#include <SDL.h>

#include "app/shell/AppCallbacks.h"

namespace qz {

int runApp(int argc, char* argv[]) {
    SDL_SetMainReady();
    void* state = nullptr;
    AppResult result = SDL_AppInit(&state, argc, argv);
    while (result == AppResult::Continue) {
        SDL_Event event;
        while (result == AppResult::Continue && SDL_PollEvent(&event))
            result = SDL_AppEvent(state, &event);
        if (result != AppResult::Continue) break;
        result = SDL_AppIterate(state);
    }
    // Reached even when start-up fails, so the state may still be null. It precedes SDL_Quit so
    // the state is released while SDL is still running.
    SDL_AppQuit(state, result);
    SDL_Quit();
    return result == AppResult::Failure ? 1 : 0;
}

}  // namespace qz
