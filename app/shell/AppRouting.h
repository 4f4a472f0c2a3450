#pragma once
// Where the frame and the input meet the updater, the interface runtime and
// the game object. AppRouting.cpp is the one place the game plugs into.
#include <SDL.h>

#include "app/shell/AppResult.h"

namespace qz {

struct AppState;
class ShellGame;
class Ui;

// What the mouse routing keeps from one event to the next: whether the
// interface took the last press, and whether the press held now is a later
// press of a multi-click whose first press it took (kept off the game).
struct MouseGesture {
    bool lastPressTakenByUi = false;
    bool pressKeptFromGame = false;
};

// Where input goes once it is in pixels: the interface runtime first, then
// the game (null before it exists).
struct InputRoute {
    Ui& ui;
    ShellGame* game;
    MouseGesture& gesture;
};

// One mouse, key or text event, its position already in pixels, handed on as
// the shell hands every such event: a real press is told to the game first
// (and a shift-click on a link ends there), then the interface takes what it
// will and the game's windows, and past them the world, get the rest.
AppResult routeInput(const InputRoute& route, const SDL_Event& e);

// True when the updater has staged an update and the program must end.
bool updaterFinished(AppState& app);
// The game's per-frame update and the update check it may ask for.
void updateGame(AppState& app);
// The interface documents' per-frame update.
void updateScreens(AppState& app);
// Draws the frame; false when no frame could be begun (no drawable area).
bool drawFrame(AppState& app);

}  // namespace qz
