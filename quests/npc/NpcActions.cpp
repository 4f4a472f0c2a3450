// What a click in the NPC dialog does: page changes, function buttons, the
// NPC's built-in services, travel and walks to quest NPCs; and the drags
// that scroll the dialog's lists (a drag is never also a click).
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "hud/chat/Links.h"
#include "quests/QuestsState.h"
#include "quests/npc/NpcDialogRules.h"
#include "quests/record/QuestRecord.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// Beyond this many dp (teleport list) or dp-scaled pixels a press becomes a drag.
constexpr float kNpcDragSlop = 6.0f;

// Clamps before narrowing, so an oversized id ends at the limit instead of wrapping: 3000000000
// becomes 2147483647.
int npcActsIdInt(const std::string& id) {
    return static_cast<int>(std::clamp<long long>(npcActIdNumber(id), INT_MIN, INT_MAX));
}

// The type of the scene NPC `npcId`, 0 when it is not in the scene.
int npcActsSceneType(const Game& game, std::int64_t npcId) {
    // Needs game.world to be set; it is not checked here.
    const auto it = game.world->sceneNpcs.find(npcId);
    return it == game.world->sceneNpcs.end() ? 0 : it->second.npcType;
}

// Puts the dialog on one quest's page from a fresh state: no reward chosen (-1), page mode 0 and
// the scroll at the top. The index is stored unchecked; npcAction tests it against the list before
// using it.
void npcActsOpenQuest(QuestsState& q, int index) {
    q.npcQuestSel = index;
    q.npcRewardChoice = -1;
    q.npcMode = 0;
    q.npcOpen = true;
    q.npcDirty = true;
    q.npcScroll = 0.0f;
}

}  // namespace

// Dispatches on `act`; the meaning of `id` depends on it: a function key, a number, a quest id or
// a side. The dialog is marked for redraw up front, so every branch, including the early returns,
// leaves it dirty.
void Game::npcAction(const std::string& act, const std::string& id) {
    QuestsState& q = *questsState;
    q.npcDirty = true;
    if (act == "close") {
        q.npcOpen = false;
    } else if (act == "func") {
        runNpcFunc(id);
    } else if (act == "mob") {
        // npcDragging stays set after the release until the next press, so the click that ends a
        // drag still finds it true and is ignored here.
        if (!q.npcDragging) requestMonsterCard(*this, npcActIdNumber(id));
    } else if (act == "open") {
        if (!q.npcDragging) npcActsOpenQuest(q, npcActsIdInt(id));
    } else if (act == "hq") {
        // The id is a quest id and not a position, so the list is searched for it. The first match
        // opens; with no match the dialog stays as it was.
        for (std::size_t i = 0; i < q.npcQuests.size(); ++i) {
            if (questQidText(q.npcQuests[i]) == id) {
                npcActsOpenQuest(q, static_cast<int>(i));
                break;
            }
        }
    } else if (act == "go") {
        // Besides the end of a drag, a busy dialog also blocks the trip.
        if (q.npcDragging || q.npcBusy) return;
        q.npcOpen = false;
        showToast(jsonNumberOr(q.npcInfo, "plant", 0.0) > 0.0 ? "Plantando..." : "Viajando...");
        SDL_Log("[npc] viagem ao destino %s do NPC %lld", id.c_str(), static_cast<long long>(q.npcId));
        sendRpc("npcFuncOther", json::array({nullptr, q.npcId, npcActsIdInt(id)}));
    } else if (q.npcQuestSel >= 0 && q.npcQuestSel < static_cast<int>(q.npcQuests.size())) {
        const json& quest = q.npcQuests[static_cast<std::size_t>(q.npcQuestSel)];
        const int rawState = jsonInt(quest, "state", 0, kJsonLoose);
        if (act == "pick") {
            // A reward can be picked only when "at" is 2 and the quest can be finished. A missing
            // "at" reads as 1, so the click is then ignored.
            if (jsonNumberOr(quest, "at", 1.0) == 2.0 && questCanFinish(rawState))
                q.npcRewardChoice = npcActIdNumber(id);
        } else if (act == "walk") {
            if (q.npcDragging) return;
            // Any id other than "finish" walks to the start NPC. A missing map or NPC id reads as
            // 0 and ends the act before the dialog is closed.
            const bool finish = id == "finish";
            const int mapId = jsonInt(quest, finish ? "finishNpcMap" : "startNpcMap", 0, kJsonLoose);
            const std::int64_t npcId = jsonInt64(quest, finish ? "finishNpc" : "startNpc", 0, kJsonLoose);
            if (mapId <= 0 || npcId <= 0) return;
            q.npcOpen = false;
            questGoToNpc(mapId, npcId, jsonFloat(quest, finish ? "finishNpcX" : "startNpcX", 0.0f, kJsonLoose),
                         jsonFloat(quest, finish ? "finishNpcY" : "startNpcY", 0.0f, kJsonLoose));
        } else if (act == "run") {
            npcQuestRun();
        } else if (act == "cancel") {
            npcQuestCancel();
        }
    }
}

// Every key except "transport" closes the dialog before opening what it stands for. An unknown key
// falls through to the service given by the NPC's type.
void Game::runNpcFunc(const std::string& key) {
    QuestsState& q = *questsState;
    if (key == "shop") {
        const int shopId = jsonInt(q.npcInfo, "shopId", 0, kJsonLoose);
        q.npcOpen = false;
        // A shop entry without a shopId of at least 1 is served by the NPC's type instead.
        if (shopId < 1) openNpcService();
        else openNpcShop(shopId, q.npcName);
    } else if (key == "transport") {
        // Mode 1 is the destination list. The dialog stays open and the scroll returns to the top,
        // since the other pages share the same npcScroll.
        q.npcMode = 1;
        q.npcOpen = true;
        q.npcDirty = true;
        q.npcScroll = 0.0f;
    } else if (key == "casino-prata") {
        q.npcOpen = false;
        openCasino(true);
    } else if (key == "wing-func" || key == "crystal-shop") {
        q.npcOpen = false;
        openSysPanel(key);
    } else if (key == "service") {
        q.npcOpen = false;
        showToast(q.npcName + ": este serviço entra numa próxima etapa.");
    } else {
        q.npcOpen = false;
        openNpcService();
    }
}

// Picks the service from the type of the NPC in the scene. An NPC that is not there has type 0,
// which matches no case, so nothing opens.
void Game::openNpcService() {
    const int type = npcActsSceneType(*this, questsState->npcId);
    switch (type) {
    case 8: healChoice(); break;
    case 3: openSysPanel("mail"); break;
    case 7: openSysPanel("bank"); break;
    case 13: openSysPanel("callboard"); break;
    case 5: showToast("Leilao: este painel entra numa próxima etapa."); break;
    case 6: showToast("Habilidades: este painel entra numa próxima etapa."); break;
    case 16: showToast("Assistente: este painel entra numa próxima etapa."); break;
    case 17: showToast("Cla: este painel entra numa próxima etapa."); break;
    default: break;
    }
}

// Handles a drag in three phases: 0 is the press, 2 the release, and other values are moves. The
// destination list is drawn from npcScroll, so its drag changes that value; the other pages scroll
// an element of the document directly.
void Game::npcDialogPointer(int phase, float x, float y) {
    QuestsState& q = *questsState;
    // Closing the dialog or opening a modal drops the press, so a later move cannot resume the old
    // drag.
    if (!q.npcOpen || !q.npcDoc || isModalOpen() || !ui || !renderer) {
        q.npcPressed = false;
        return;
    }
    // The lower bound also keeps the divisions by s below away from zero.
    const float s = std::max(ui->dpRatio(), 0.5f);
    if (q.npcMode == 1) {
        const bool plant = jsonNumberOr(q.npcInfo, "plant", 0.0) > 0.0;
        const float w = plant ? 405.5f : 540.0f;
        const float h = plant ? 297.5f : 400.0f;
        // The window is centred, moved by its drag offset and shrunk about its
        // centre on short screens: undo all three to reach its own dp.
        const WindowOffset drag = windowDragOffset(q.npcDoc);
        // A zoom that is unset or close to zero counts as 1, because the position is divided by
        // it.
        const float zoom = q.npcZoom > 0.05f ? q.npcZoom : 1.0f;
        // With s = 2, a window 1920 pixels wide, no drag offset and zoom 1, x = 960 gives 480 -
        // 480 + 270 = 270, the middle of the 540 dp window.
        const float lx =
            (x / s - static_cast<float>(renderer->windowWidth) / s / 2.0f - drag.x) / zoom + w / 2.0f;
        const float ly =
            (y / s - static_cast<float>(renderer->windowHeight) / s / 2.0f - drag.y) / zoom + h / 2.0f;
        if (phase == 0) {
            // Only a press inside the list area, given in the window's own dp, can start a drag. A
            // press elsewhere still clears npcDragging, so the click that follows it is accepted.
            q.npcPressed = plant ? (lx >= 91.0f && lx <= 395.0f && ly >= 45.0f && ly <= 237.5f)
                                 : (lx >= 200.0f && lx <= 518.0f && ly >= 76.0f && ly <= 354.0f);
            q.npcPressY = ly;
            q.npcScrollStart = q.npcScroll;
            q.npcDragging = false;
            return;
        }
        if (q.npcPressed) {
            // Measured in the window's own dp. Multiplying by the zoom turns it back into screen
            // distance: at zoom 0.5 a d of 12 is 6 on screen, just at the limit.
            const float d = ly - q.npcPressY;
            // The slop is measured on screen (a hair of rounding left out).
            if (std::fabs(d) * zoom > kNpcDragSlop + 1.0e-3f) q.npcDragging = true;
            if (q.npcDragging) {
                // Counts from the scroll at the press, not from the last move, so no error builds
                // up: a start of 40 and d = -25 gives 65. npcScrollMax is set when the list is
                // built.
                q.npcScroll = std::min(std::max(q.npcScrollStart - d, 0.0f), q.npcScrollMax);
                q.npcDirty = true;
            }
        }
    } else {
        if (phase == 0) {
            q.npcPressed = false;
            q.npcDragging = false;
            Rml::Context* context = ui->context();
            Rml::Element* element = context ? context->GetElementAtPoint(Rml::Vector2f{x, y}) : nullptr;
            // Climbs from the element under the pointer to the nearest ancestor in this dialog
            // with the "scroll" class. If there is none, npcPressed stays false and the moves are
            // ignored.
            for (; element; element = element->GetParentNode()) {
                if (element->GetOwnerDocument() != q.npcDoc || !element->IsClassSet("scroll")) continue;
                q.npcPressed = true;
                // The id is kept instead of the pointer, because the element may be replaced by
                // new markup between press and move. Each move looks it up again and skips the
                // scroll if it is gone.
                q.npcScrollElemId = element->GetId();
                q.npcPressY = y;
                q.npcScrollStart = element->GetScrollTop();
                break;
            }
            return;
        }
        if (q.npcPressed) {
            // x and y are screen pixels here, so the limit is scaled by s; the list branch above
            // works in dp.
            if (std::fabs(y - q.npcPressY) > kNpcDragSlop * s) q.npcDragging = true;
            if (q.npcDragging) {
                if (Rml::Element* element = q.npcDoc->GetElementById(q.npcScrollElemId))
                    element->SetScrollTop(q.npcScrollStart - (y - q.npcPressY));
            }
        }
    }
    // Only the press ends here. npcDragging is left for npcAction, which uses it to reject the
    // click after a drag.
    if (phase == 2) q.npcPressed = false;
}

}  // namespace qz
