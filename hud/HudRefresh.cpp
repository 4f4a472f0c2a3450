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
    battle->hotbarDirty = false;
    world->layout.hudRefreshPending = false;
    if (hud->hudLayoutDirty) applyHudLayout(*this);
    if (hud->mailPlacePending) placeMailButtons(*this);
    // The systems window and the favourites bar show the mail and time-card
    // badges: a change of either redraws them.
    const int badges = (socialState->mailUnread > 0 ? 1 : 0) | (gameTime < vipState->timeCardHintUntil ? 2 : 0);
    if (badges != hud->hudBadgeState) {
        hud->hudBadgeState = badges;
        systemsState->systemsDirty = true;
        systemsState->favBarSignature.clear();
    }
    refreshChatPanel(*this);
    syncSysPanels();
    if (hudDoc) {
        syncFlyToBag();
        syncSystemsMenu(*this);
    }
}

void buildHud(Game& game) { bindChatPanel(game); }

void Game::showToast(const std::string& text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) plain += c;
    }
    hud->toastText = plain;
    hud->toastUntil = gameTime + 2.5;
}

}  // namespace qz
