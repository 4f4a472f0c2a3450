#pragma once
// The four application callbacks, in the shape of SDL3's main-callback model;
// our own main loop (MainLoop.h) drives them on SDL2:
//   SDL_AppInit once; then, until a callback answers other than Continue,
//   every pending event to SDL_AppEvent followed by one SDL_AppIterate;
//   finally SDL_AppQuit with the answer that ended the loop (also after a
//   failed SDL_AppInit, with whatever state it had handed back).
#include <SDL.h>

#include "app/shell/AppResult.h"

qz::AppResult SDL_AppInit(void** appstate, int argc, char* argv[]);
qz::AppResult SDL_AppIterate(void* appstate);
qz::AppResult SDL_AppEvent(void* appstate, SDL_Event* event);
void SDL_AppQuit(void* appstate, qz::AppResult result);
