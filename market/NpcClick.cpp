// Opening an NPC for the player: the one place where a click on an NPC (at
// once when near, or on arrival) asks the service what the NPC offers, or
// opens a window of the client's own for the NPCs that have one.
#include "game/Game.h"

#include <string>

#include <nlohmann/json.hpp>

#include "market/MarketState.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "panels/minigames/MysteryMerchant.h"
#include "quests/QuestsState.h"
#include "world/WorldState.h"
#include "world/scene/SceneDrawing.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Opens a system panel and, when it is open, runs one of its actions.
void openPanelAction(Game& game, const std::string& key, const std::string& act, const std::string& id) {
    if (!game.openSysPanel(key)) return;
    const auto it = game.sysPanels.find(key);
    if (it == game.sysPanels.end() || !it->second || !it->second->open) return;
    it->second->action(act, id);
    it->second->dirty = true;
}

// The NPCs whose window is the client's own.
bool hasLocalNpcWindow(std::int64_t npcId) {
    switch (npcId) {
    case 244: case 951: case 9303: case 9310: case 9341: case 9900: case 9920: return true;
    default: return false;
    }
}

void openLocalNpcWindow(Game& game, std::int64_t npcId) {
    switch (npcId) {
    case 244: game.openSysPanel("brotherhood"); break;
    case 951: game.openCasino(false); break;
    case 9303: game.openSysPanel("nucleus"); break;
    case 9310: game.openSysPanel("marriage"); break;
    case 9341: openPanelAction(game, "fazenda", "open", "anel"); break;
    case 9900: game.openSysPanel("natal"); break;
    case 9920: game.openSysPanel("cartas"); break;
    default: break;
    }
}

}  // namespace

void Game::clickNpc(std::int64_t npcId) {
    QuestsState& q = *questsState;
    NpcTravelState& t = marketState->travel;
    t.npcGoalId = 0;
    const auto it = world->sceneNpcs.find(npcId);
    const Npc* npc = it == world->sceneNpcs.end() ? nullptr : &it->second;
    const int kind = npc ? npc->npcType : 0;
    if (npc && (kind == 10 || kind == 19 || kind == 20)) {
        // These keep an open NPC dialog and need no fallback service.
        q.npcId = npcId;
        q.npcName = npc->name;
        t.npcGoalName = npc->name;
        q.npcClickTime = gameTime;
        q.npcClickAnswered = true;
        faceNpcAndPlayer(*this, npcId);
        if (net) net->rpc("clickNpc", json::array({nullptr, npcId}));
        return;
    }
    q.npcId = npcId;
    q.npcClickTime = gameTime;
    q.npcClickAnswered = npc && (kind == 9 || kind == 21 || kind == 22 || kind == 23);
    q.npcOpen = false;
    // The name is read before anything below may change the scene's table.
    const std::string name = npc ? npc->name : t.npcGoalName;
    q.npcName = name;
    faceNpcAndPlayer(*this, npcId);
    if (hasLocalNpcWindow(npcId)) {
        q.npcId = 0;
        openLocalNpcWindow(*this, npcId);
        return;
    }
    if (!isMysteryMerchantName(npcId, name)) {
        sendRpc("clickNpc", json::array({nullptr, npcId}));
        return;
    }
    q.npcId = 0;
    sendRpc("clickNpc", json::array({nullptr, npcId}));
    openPanelAction(*this, "roleta", "menu", std::to_string(npcId));
}

}  // namespace qz
