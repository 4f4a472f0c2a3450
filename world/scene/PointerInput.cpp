// Pointer input on the world: clicks walk, the cursor follows what it is over.
#include "game/Game.h"

#include <SDL.h>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "world/WorldState.h"
#include "world/World.h"

namespace qz {

void updateCustomCursor(Game&) {}

void Game::onMouseDown(float x, float y) { (void)x, (void)y; }

void Game::onMouseMove(float x, float y) {
    world->frame.pointerX = x;
    world->frame.pointerY = y;
}

void Game::onMouseUp(float x, float y) {
    if (screenState != kScreenMap) return;
    // A click on the map walks there.
    const float wx = world->viewLeft + x / (world->viewScale > 0.0f ? world->viewScale : 1.0f);
    const float wy = world->viewTop + y / (world->viewScale > 0.0f ? world->viewScale : 1.0f);
    walkTo(*this, wx, wy);
}

void Game::stopMoveInput() { resetMoveState(*this); }

}  // namespace qz
