// When the map is settled enough for scripted steps and opening hooks to
// begin: see SystemsWindow.h.
#include "panels/SystemsWindow.h"

#include "assets/AssetLoader.h"
#include "game/Game.h"
#include "panels/SysPanel.h"
#include "world/WorldState.h"

namespace qz {
namespace {

double settledSince = -1.0;  // game time from which scriptedStepsMayBegin's state has held; -1 not now

}  // namespace

bool mapShownWithoutLoadingScreen(const Game& game) {
    return game.screenState == kScreenMap && game.world && !game.world->panels.loading.active;
}

bool scriptedStepsMayStart(const Game& game) {
    // A picture that keeps failing is fetched again and again: past half a
    // minute of game time the steps start whatever is in flight.
    const bool artIdle = !game.assets || game.assets->inFlight.load() == 0 || game.gameTime > 30.0;
    return mapShownWithoutLoadingScreen(game) && artIdle;
}

bool openPanelsSettled(const Game& game) {
    for (const auto& [key, panel] : game.sysPanels)
        if (panel && panel->open && !panel->callsAwaiting.empty()) return false;
    return true;
}

bool scriptedStepsMayBegin(const Game& game) {
    // A reply that never comes holds the start no longer than a missing picture does.
    const bool settled = scriptedStepsMayStart(game) && (openPanelsSettled(game) || game.gameTime > 30.0);
    if (!settled) {
        settledSince = -1.0;
        return false;
    }
    if (settledSince < 0.0 || game.gameTime < settledSince) settledSince = game.gameTime;
    return game.gameTime >= settledSince + kScriptSettleSeconds;
}

void resetMapSettled() { settledSince = -1.0; }

}  // namespace qz
