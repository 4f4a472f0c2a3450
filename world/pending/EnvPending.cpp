/*
 * Passes on light values stored in the world frame and draws a soft shadow by stretching the
 * shadow texture over a box centred on the given point.
 */
#include "world/pending/EnvPending.h"

#include <algorithm>

#include "app/render/Renderer.h"
#include "game/Game.h"
#include "world/WorldState.h"

namespace qz {

float sceneObjectLight(Game& game) { return game.world->frame.objectLight; }
float sceneObjectBlue(Game& game) { return game.world->frame.objectBlue; }
bool sceneNightLit(Game& game) { return game.world->frame.nightLit; }

void drawSoftShadow(Game& game, float x, float y, float w, float h, float opacity) {
    if (!game.renderer || opacity <= 0.004f) return;
    // Alpha alone is set and the colour stays black.
    const auto a = static_cast<unsigned>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
    game.renderer->drawQuad(game.shadowTexture, x - w * 0.5f, y - h * 0.5f, w, h, 0, 0, 1, 1, a << 24);
}

}  // namespace qz
