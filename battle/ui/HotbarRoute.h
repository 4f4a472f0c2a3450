#pragma once
// How pointer events on the HUD's hotbar reach the hotbar's pointer handler.

namespace qz {

class Game;

// Once per HUD document, hands its bar's presses, moves and releases (pixels)
// to Game::hotbarPointer; every frame, ends a press on the bar whose release
// another document kept. Called by the per-frame view of the windows.
void routeHotbarPointer(Game& game);

}  // namespace qz
