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

namespace qz {

void Game::updateCustomCursor() {}

void Game::onMouseDown(float x, float y) { (void)x, (void)y; }

void Game::onMouseMove(float x, float y) { (void)x, (void)y; }

void Game::onMouseUp(float x, float y) {
    if (screenState != 4) return;
    // A click on the map walks there.
    const float wx = viewLeft + x / (viewScale > 0.0f ? viewScale : 1.0f);
    const float wy = viewTop + y / (viewScale > 0.0f ? viewScale : 1.0f);
    walkTo(wx, wy);
}

void Game::stopMoveInput() { resetMoveState(); }

}  // namespace qz
