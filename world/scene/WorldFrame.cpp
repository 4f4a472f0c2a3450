// The world frame: the view, the background tiles and the figures.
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
#include "world/scene/WorldFrame.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "battle/BattleState.h"

namespace qz {

void Game::drawWorld() {
    requestWeather(*this);
    const WorldView view = worldView(*this);
    world->viewLeft = view.left, world->viewTop = view.top, world->viewScale = view.scale;
    renderer->setCamera(view.left, view.top, view.scale);
    for (const BackgroundTile& t : world->backgroundTiles)
        renderer->drawQuad(t.texture, t.x, t.y, t.width, t.height, 0, 0, 1, 1, 0xffffffffu);
    const bool ambient = prefEnabled("ambientFx") && !battle->battleActive;
    if (ambient) drawGroundHeat(*this);
    if (ambient) drawGroundLayer(*this);
    drawFestiveLogo(*this);
    // The player's shadow marks where the figure stands until its body sheets arrive.
    renderer->drawQuad(shadowTexture, player.x - 32.0f, player.y - 16.0f, 64.0f, 32.0f, 0, 0, 1, 1, 0xffffffffu);
    if (ambient) {
        renderer->setScreenView();
        drawAmbientParticles(*this);
        renderer->setCamera(view.left, view.top, view.scale);
    }
    drawPanelOverlays();
}

}  // namespace qz
