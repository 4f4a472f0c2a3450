// The world environment: weather, day phase, fireworks, the fake players of
// quiet maps and the seasonal art the city uses when it is present.
#include "game/Game.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/render/TextureAtlas.h"
#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "assets/AssetLoader.h"
#include "assets/AssetResult.h"
#include "assets/BuildNumber.h"
#include "game/GameServices.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "util/Files.h"
#include "world/World.h"
#include "battle/BattleState.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"

namespace qz {

using json = nlohmann::json;

// Asked of the game's own interface folder on every call (a few times a
// visit to the city): an answer kept for the process would hold for a later
// game whose folder differs, or after the art came or went.
bool hasXmasCityBackground(Game& game) { return isRegularFile(game.ui->uiDir + "img/xmas/cidadela-bg.jpg"); }

bool hasXmasSantaArt(Game& game) { return isRegularFile(game.ui->uiDir + "img/xmas/papai-noel.png"); }

bool hasXmasBannerArt(Game& game) { return isRegularFile(game.ui->uiDir + "img/xmas/estandarte-qz.png"); }

void releaseEnvironmentTextures(Game& game) {
    if (!game.renderer) return;
    EnvironmentState& env = game.world->env;
    for (GpuTexture* t : {&env.glowTexture, &env.festiveLogo, &env.koArt, &env.koMeteorArt, &env.koBackdrop,
                          &game.battle->fxStrip, &game.battle->fxFade})
        if (*t) game.renderer->releaseTexture(*t);
}

}  // namespace qz
