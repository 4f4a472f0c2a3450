// The HUD's per-frame refresh and its toast line.
#include "panels/SystemsWindow.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "panels/vip/VipState.h"
#include "panels/SystemsState.h"
#include "social/SocialState.h"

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
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "hud/Hud.h"
#include "hud/settings/Settings.h"
#include "hud/QuestGuide.h"
#include "hud/chat/Chat.h"
#include "world/scene/HudEditing.h"

namespace qz {

void Game::refreshHud() {
    showIf(*ui, hudDoc, screenState == kScreenMap);
    showIf(*ui, labelsDoc, screenState == kScreenMap);
    hudPlayerLevel = screenState == kScreenMap ? playerLevel : 0;
    if (hudDoc && screenState == kScreenMap) {
        setTextById(hudDoc, "pname", player.name);
        setTextById(hudDoc, "lvl", std::to_string(playerLevel));
        setTextById(hudDoc, "loctext", world->mapName);
        char ping[32];
        std::snprintf(ping, sizeof ping, "%d ms", pingMs);
        setTextById(hudDoc, "ping", ping);
        setTextById(hudDoc, "fps", std::to_string(start->fps) + " FPS");
    }
    // The editor never outlives the map screen; a battle ends it without saving.
    if (hud->hudEditorOpen && (screenState != kScreenMap || battle->battleActive)) {
        const bool inMap = screenState == kScreenMap;
        editorAction("cancel", "");
        if (inMap) showToast("Editor de HUD fechado: começou uma luta.");
    }
    battle->hotbarDirty = false;
    world->layout.hudRefreshPending = false;
    hudLayoutSizeChanged(*this);
    if (hud->hudLayoutDirty) applyHudLayout(*this);
    refreshQuestGuideView(*this);
    if (hud->mailPlacePending) placeMailButtons(*this);
    // The systems window and the favourites bar show the mail and time-card
    // badges: a change of either redraws them.
    const int badges = (socialState->mailUnread > 0 ? 1 : 0) | (gameTime < vipState->timeCardHintUntil ? 2 : 0);
    if (badges != hud->hudBadgeState) {
        hud->hudBadgeState = badges;
        systemsState->systemsDirty = true;
        systemsState->favBarSignature.clear();
    }
    syncConfig(*this);
    refreshChatPanel(*this);
    syncSysPanels();
    if (hudDoc) {
        syncFlyToBag();
        syncSystemsMenu(*this);
    }
}

void buildHud(Game& game) { bindChatPanel(game); }

}  // namespace qz
