#pragma once
// Where the frame and the input meet the updater, the interface runtime and
// the game object. AppRouting.cpp is the one place the game plugs into.
#include "app/shell/AppState.h"

namespace qz {

// True when the updater has staged an update and the program must end.
bool updaterFinished(AppState& app);
// The game's per-frame update and the update check it may ask for.
void updateGame(AppState& app);
// The interface documents' per-frame update.
void updateScreens(AppState& app);
// Draws the frame; false when no frame could be begun (no drawable area).
bool drawFrame(AppState& app);

}  // namespace qz
