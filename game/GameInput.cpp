// Pointer, keyboard and lifecycle hooks the application shell calls.
#include "panels/SystemsWindow.h"
#include "game/Game.h"

#include "app/BenchScene.h"
#include "hud/QuestGuide.h"
#include "hud/chat/Chat.h"
#include "hud/HudRefresh.h"
#include "world/WorldState.h"
#include "world/scene/Movement.h"

namespace qz {

bool Game::handlePointer(int phase, float x, float y) {
    if (screenState == kScreenBenchmark && bench) {
        if (phase == 0) bench->pointerDown(x, y);
        else if (phase == 1) bench->pointerMove(x, y);
        else bench->pointerUp(x, y);
        return true;
    }
    if (worldBuffClick(phase)) return true;
    if (handleChatPointer(*this, phase, x, y)) {
        // A drag of the log's lines began as the world's press too: its
        // release is the chat's, and the world's hold ends with it.
        if (phase == 2) {
            endWorldPress(*this);
            world->movement.pressPending = false;
        }
        return true;
    }
    // The quest guide, then the temporary bag's button, just before the mail button.
    if (dragGuidePanel(*this, phase, x, y)) return true;
    if (dragTempBagButton(*this, phase, x, y)) return true;
    if (mailButtonPointer(phase, x, y)) return true;
    hotbarPointer(phase, x, y);
    skillsPointer(phase, x, y);
    combatPointer(phase, x, y);
    // The bag sees every event that reaches the chain; the presses on its
    // own window come to it from its document (inventory/BagPointerRoute.h).
    bagPointer(phase, x, y);
    characterPointer(phase, x, y);
    petSkillDrag(phase, x, y);
    sysPanelsPointer(phase, x, y);
    systemsListDrag(*this, phase, x, y);
    return false;
}

}  // namespace qz
