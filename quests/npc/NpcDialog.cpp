// Opening the NPC dialog from the server's NPC info: the NPC's quests in
// dialog order, its function buttons and teleport destinations, the quiz
// NPC's question, and the NPCs whose only service runs without a window.
#include "game/Game.h"

#include <SDL.h>

#include <string>

#include <nlohmann/json.hpp>

#include "market/MarketState.h"
#include "net/NetThread.h"
#include "quests/QuestsState.h"
#include "quests/npc/NpcDialogRules.h"
#include "quests/record/QuestRecord.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Held as a double so it compares directly with the number jsonNumOr returns; an integer of this
// size is exact in a double, so == works. npcQuizAnswersRml counts its answer ids up from the same
// 990620, so both places have to change together.
constexpr double kNpcQuizQid = 990620.0;

// The NPC id of an info: "npcId", else "id", truncated (0 when both are absent).
std::int64_t npcDialogInfoId(const json& info) {
    return jsonInt64(info, jsonHas(info, "npcId") ? "npcId" : "id", 0, kJsonLoose);
}

// Quests and teleports both need map names, so one info can reach this twice. The flag is set
// before the request goes out, which stops the second call from asking again while the first reply
// is pending.
void npcDialogAskMapNames(Game& game) {
    QuestsState& q = *game.questsState;
    if (q.mapNamesRequested) return;
    q.mapNamesRequested = true;
    SDL_Log("[npc] nomes dos mapas pedidos");
    if (game.net) game.net->apiRequest("/api/world-map/manifest", "qz:mapnames", nullptr);
}

}  // namespace

// Steps 3 to 9 fill the shared state and the rest picks an outcome: the quiz modal, a reopened
// quest, the menu, a closed window, or a single service run directly. The info's own id is used
// just for the scene check; the buttons depend on q.npcId, which has to be set before this runs.
void Game::npcDialog(const json& info) {
    QuestsState& q = *questsState;
    // 1-2. A refreshed info for an NPC that is no longer here is dropped.
    const std::int64_t infoId = npcDialogInfoId(info);
    // A pending focus marks the info as a refresh. Without one, or when the info carries no id
    // (0), the check is passed over and the dialog proceeds.
    if (!q.npcFocusQid.empty() && infoId >= 1 && !world->sceneNpcs.count(infoId)) {
        SDL_Log("[npc] informacao do NPC %lld fora da cena ignorada", static_cast<long long>(infoId));
        q.npcFocusQid.clear();
        q.npcOpen = false;
        q.npcDirty = true;
        return;
    }
    // 3.
    q.npcClickAnswered = true;
    // Kept whole because the view later reads "plant" and "onServiceText" from it. The name is
    // replaced only by a non-empty one, so an info without "npcName" leaves the previous name
    // standing.
    q.npcInfo = info;
    if (std::string name = jsonText(info, "npcName"); !name.empty()) q.npcName = std::move(name);
    const int shopId = jsonInt(info, "shopId", 0, kJsonLoose);
    // 4.
    q.npcQuests.clear();
    const json& list = jsonMember(jsonMember(info, "npcQuest"), "list");
    if (list.is_object()) {
        for (const auto& [key, quest] : list.items()) {
            if (!quest.is_object()) continue;
            q.npcQuests.push_back(quest);
            // Translation works on the copy in npcQuests, so npcInfo keeps the server's text. The
            // reference is good only until the next push_back, which may move the elements.
            json& added = q.npcQuests.back();
            localizeFields("tbl_quest", questQidText(added), added, {"name", "info"});
        }
    }
    // 5.
    sortNpcQuests(q.npcQuests);
    // 6.
    if (q.npcQuests.size() == 4 && jsonNumOr(q.npcQuests.front(), "qid", 0.0) == kNpcQuizQid &&
        !jsonText(q.npcQuests.front(), "question").empty()) {
        npcQuizModal();
        return;
    }
    // 7.
    if (!q.npcQuests.empty()) npcDialogAskMapNames(*this);
    // 8.
    q.npcTeleports.clear();
    const std::string funcInfo = jsonText(info, "funcInfo");
    // "0" would give no destination anyway, but this flag also decides on the "service" button
    // below, so it has to count as empty here.
    const bool hasFuncInfo = !funcInfo.empty() && funcInfo != "0";
    if (hasFuncInfo) q.npcTeleports = parseNpcTeleports(funcInfo);
    if (!q.npcTeleports.empty()) npcDialogAskMapNames(*this);
    // 9.
    q.npcFuncs.clear();
    if (q.npcId == 1571) q.npcFuncs.emplace_back("wing-func", "Remodelar asas");
    if (q.npcId == 237) q.npcFuncs.emplace_back("crystal-shop", "Loja de Cristal");
    if (q.npcId == 9302) q.npcFuncs.emplace_back("casino-prata", "Pets da Prata");
    if (shopId > 0) q.npcFuncs.emplace_back("shop", "Loja");
    if (!q.npcTeleports.empty()) q.npcFuncs.emplace_back("transport", "Teletransporte");
    else if (shopId < 1 && hasFuncInfo) q.npcFuncs.emplace_back("service", "Servico");
    // The type known to the scene wins; the info's "npcType" serves only when the NPC is not in
    // the scene.
    const auto sceneNpc = world->sceneNpcs.find(q.npcId);
    const int npcType =
        sceneNpc != world->sceneNpcs.end() ? sceneNpc->second.npcType : jsonInt(info, "npcType", 0, kJsonLoose);
    if (auto typeFunc = npcTypeFunc(npcType); !typeFunc.first.empty()) q.npcFuncs.push_back(std::move(typeFunc));
    // A type 2 NPC gets a shop button even without a shop id. The shopId test prevents a second
    // "shop" entry when the earlier line has already added one.
    if (npcType == 2 && shopId < 1) q.npcFuncs.emplace_back("shop", "Loja");
    // 10.
    q.npcRewardChoice = -1;
    q.npcQuestSel = 0;
    q.npcScroll = 0.0f;
    marketState->npcShopMode = false;
    // 11.
    const std::string focus = std::move(q.npcFocusQid);
    q.npcFocusQid.clear();
    if (focus.empty()) q.npcSpeech.clear();
    // 12. Back on the quest just taken or handed in.
    if (!focus.empty() && q.npcOpen) {
        for (std::size_t i = 0; i < q.npcQuests.size(); ++i) {
            if (questQidText(q.npcQuests[i]) != focus) continue;
            q.npcQuestSel = static_cast<int>(i);
            q.npcMode = 0;
            q.npcScroll = 0.0f;
            q.npcOpen = true;
            q.npcDirty = true;
            SDL_Log("[npc] dialogo reaberto na missao %s (estado %d)", focus.c_str(), questStateOf(q.npcQuests[i]));
            return;
        }
        if (q.npcQuests.empty()) {
            q.npcOpen = false;
            q.npcDirty = true;
            SDL_Log("[npc] dialogo fechado: o NPC nao tem mais missoes");
            return;
        }
        q.npcScroll = 0.0f;
        q.npcOpen = true;
        q.npcDirty = true;
        q.npcMode = 2;
        SDL_Log("[npc] dialogo reaberto no menu: a missao %s saiu da lista", focus.c_str());
        return;
    }
    // 13.
    if (!q.npcQuests.empty() || q.npcFuncs.size() > 1) {
        q.npcScroll = 0.0f;
        q.npcOpen = true;
        q.npcDirty = true;
        q.npcMode = 2;
        SDL_Log("[npc] dialogo aberto: NPC %lld, %zu missoes, %zu funcoes, %zu destinos",
                static_cast<long long>(q.npcId), q.npcQuests.size(), q.npcFuncs.size(), q.npcTeleports.size());
        return;
    }
    q.npcOpen = false;
    q.npcDirty = true;
    if (q.npcFuncs.empty()) {
        if (const std::string text = jsonText(info, "onServiceText"); !text.empty())
            showToast(q.npcName + ": " + text);
        openNpcService();
    } else {
        // A copy, so the key stays valid even if npcFuncs changes while the function runs.
        const std::string key = q.npcFuncs.front().first;
        runNpcFunc(key);
    }
}

// Needs a non-empty npcQuests, which npcDialog has checked. Answers and question are turned into
// markup first because the list is cleared right after.
void Game::npcQuizModal() {
    QuestsState& q = *questsState;
    const std::string answers = npcQuizAnswersRml(q.npcQuests);
    const std::string message = escapeRml(jsonText(q.npcQuests.front(), "question"));
    q.npcQuests.clear();
    q.npcOpen = false;
    q.npcDirty = true;
    // Captured by value, so the answer names the NPC that asked even if q.npcId changes while the
    // modal is open.
    const std::int64_t npcId = q.npcId;
    SDL_Log("[npc] pergunta do NPC %lld aberta", static_cast<long long>(npcId));
    buttonModal(
        message, {{"cancel", "Fechar"}},
        [this, npcId](const std::string& act, const std::string& id) {
            // The pressed button's id is the quest to take: answer C sends "990622".
            if (act == "quiz") {
                sendRpc("takeQuest", json::array({nullptr, id, npcId}));
                modalClose();
            } else if (act == "cancel") {
                modalClose();
            }
        },
        340.0f, answers, q.npcName);
}

// Leaves the loaded document alone; syncNpc finds npcOpen false on its next call and hides it.
void Game::forgetNpcDialog() {
    QuestsState& q = *questsState;
    q.npcOpen = false;
    q.npcDirty = true;
    q.npcId = 0;
    q.npcInfo = nullptr;
    q.npcQuests.clear();
    q.npcItemTips.clear();
    marketState->npcShopMode = false;
}

}  // namespace qz
