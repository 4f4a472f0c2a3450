// Pointer, keyboard and lifecycle hooks the application shell calls.
#include "game/Game.h"

#include "app/BenchScene.h"

namespace qz {

bool Game::handlePointer(int phase, float x, float y) {
    if (screenState == 5 && bench) {
        if (phase == 0) bench->pointerDown(x, y);
        else if (phase == 1) bench->pointerMove(x, y);
        else bench->pointerUp(x, y);
        return true;
    }
    if (worldBuffClick(phase)) return true;
    if (mailButtonPointer(phase, x, y)) return true;
    sysPanelsPointer(phase, x, y);
    systemsListDrag(phase, x, y);
    return false;
}

void Game::onMouseDown(float x, float y) { (void)x, (void)y; }
void Game::onMouseMove(float x, float y) { (void)x, (void)y; }

void Game::onMouseUp(float x, float y) {
    if (screenState != 4) return;
    // A click on the map walks there.
    const float wx = viewLeft + x / (viewScale > 0.0f ? viewScale : 1.0f);
    const float wy = viewTop + y / (viewScale > 0.0f ? viewScale : 1.0f);
    walkTo(wx, wy);
}

void Game::beginHudPinch() {}
void Game::hudPinch(float ratio) { (void)ratio; }
void Game::endHudPinch() {}
bool Game::shiftClickLink(float x, float y) { (void)x, (void)y; return false; }

void Game::stopMoveInput() { resetMoveState(); }

}  // namespace qz
