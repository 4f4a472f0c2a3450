// The harness's one call into the game's frame, and its registration.
#include "harness/Harness.h"

#include "game/Game.h"
#include "panels/SystemsWindow.h"
#include "util/TestHooks.h"

namespace qz {

bool harnessFrame(Game& game, HarnessPoint point) {
    switch (point) {
    case HarnessPoint::EnteredMap:
        runEnterHooks(game);
        break;
    case HarnessPoint::Movement:
        runMoveTestHooks(game);
        break;
    case HarnessPoint::Scene:
        runSceneTestHooks(game);
        break;
    case HarnessPoint::ChatLinks:
        runChatPointerHooks(game);
        break;
    case HarnessPoint::CasinoView:
        // Without the service the window may show outside the map, and the
        // script makes up the replies.
        casinoViewHooks(game, testHooks().panelOffline.set);
        break;
    case HarnessPoint::CasinoShown:
        casinoViewShots(game);
        break;
    case HarnessPoint::SystemsWindow:
        runScriptedSequence(game);
        break;
    case HarnessPoint::BattleTurn:
        return scriptedStepAimsAtBattle();
    }
    return false;
}

void startHarness() { registerHarness(&harnessFrame); }

}  // namespace qz
