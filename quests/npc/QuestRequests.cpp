// Taking, handing in and giving up a quest from the NPC dialog, and what the
// service's answers do: the outcome message, the busy flag, the refreshed
// quest list, the NPC's completion speech and the re-click that brings the
// NPC's new info back into the dialog.
#include "game/Game.h"

#include <SDL.h>

#include <string>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "net/NetThread.h"
#include "quests/QuestsState.h"
#include "quests/record/QuestRecord.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

// Seconds a click on an NPC may wait for an answer before its built-in
// service is no longer opened for it.
constexpr double kNpcClickAnswerWindow = 10.0;
// Seconds the completion speech shows over the NPC.
constexpr double kNpcBalloonSeconds = 6.5;

}  // namespace

void Game::npcQuestRun() {
    QuestsState& q = *questsState;
    if (q.npcBusy) return;
    if (q.npcQuestSel < 0 || q.npcQuestSel >= static_cast<int>(q.npcQuests.size())) return;
    const json& quest = q.npcQuests[static_cast<std::size_t>(q.npcQuestSel)];
    const int rawState = jsonInt(quest, "state", 0, kJsonLoose);
    const std::string qid = questQidText(quest);
    const json& rewards = jsonMember(quest, "rewardItems");
    if (questCanFinish(rawState) && jsonNumberOr(quest, "at", 1.0) == 2.0 && rewards.is_array() &&
        rewards.size() > 1 && q.npcRewardChoice < 1) {
        showToast("Por favor, selecione uma recompensa!");
        return;
    }
    if (q.npcId == 929) {
        if (qid == "16") {
            // The Santidade series offers this quest through its own window.
            q.npcOpen = false;
            santAutoOffer();
            return;
        }
        if (qid == "7") q.npcOpen = false;
    }
    if (rawState == 102 || rawState == 1) {
        q.npcBusy = true;
        q.npcFocusQid = qid;
        SDL_Log("[npc] aceitando a missao %s do NPC %lld", qid.c_str(), static_cast<long long>(q.npcId));
        sendRpc("takeQuest", json::array({nullptr, qid, q.npcId}));
    } else if (questCanFinish(rawState)) {
        q.npcBusy = true;
        q.npcFocusQid = qid;
        const std::int64_t choice = q.npcRewardChoice > 0 ? q.npcRewardChoice : -1;
        SDL_Log("[npc] entregando a missao %s ao NPC %lld", qid.c_str(), static_cast<long long>(q.npcId));
        sendRpc("finishQuest", json::array({nullptr, {{"s", choice}, {"n", q.npcId}, {"i", qid}}}));
    }
}

void Game::npcQuestCancel() {
    QuestsState& q = *questsState;
    if (q.npcQuestSel < 0 || q.npcQuestSel >= static_cast<int>(q.npcQuests.size())) return;
    const json& quest = q.npcQuests[static_cast<std::size_t>(q.npcQuestSel)];
    if (jsonNumberOr(quest, "type", 0.0) == 1.0) return;  // novice quests cannot be given up
    q.npcGiveUpQid = questQidText(quest);
    std::string name = jsonText(quest, "name");
    if (name.empty()) name = "Missao #" + q.npcGiveUpQid;
    confirmModal("Cancelar missao", escapeRml("Desistir da missao \"" + name + "\"? O progresso sera perdido."),
                 "Confirmar", "Cancelar",
                 [this](const std::string& act, const std::string&) {
                     // The shared dialog names its confirm button "go" and a
                     // click beside it "close".
                     giveUpAnswer(act == "go" ? "ok" : act == "close" ? "outside" : act);
                 },
                 "");
}

void Game::giveUpAnswer(const std::string& act) {
    QuestsState& q = *questsState;
    if (act == "cancel" || act == "outside") {
        modalClose();
    } else if (act == "ok") {
        modalClose();
        q.npcBusy = true;
        SDL_Log("[npc] desistindo da missao %s", q.npcGiveUpQid.c_str());
        sendRpc("giveUpQuest", json::array({nullptr, q.npcGiveUpQid}));
    }
}

void Game::questRpcResult(const std::string& method, bool ok, const json& result) {
    QuestsState& q = *questsState;
    const std::string msg = characterState->lastSayText;
    if (method == "clickNpc") {
        if (q.npcFocusQid.empty()) {
            if (!q.npcClickAnswered && q.npcId > 0 && gameTime - q.npcClickTime < kNpcClickAnswerWindow)
                openNpcService();
        } else {
            SDL_Log("[npc] o NPC %lld nao reenviou suas missoes", static_cast<long long>(q.npcId));
            q.npcFocusQid.clear();
            q.npcOpen = false;
        }
    } else if (method == "npcFuncClick" || method == "npcFuncOther") {
        if (!msg.empty()) showToast(msg);
        characterState->lastSayText.clear();
    } else if (method == "takeQuest" || method == "finishQuest" || method == "giveUpQuest") {
        npcQuestResult(method, ok, result);
    }
}

void Game::npcQuestResult(const std::string& method, bool ok, const json& result) {
    QuestsState& q = *questsState;
    if (!q.npcBusy) return;  // sent by another window
    const std::string msg = characterState->lastSayText;
    q.npcBusy = false;
    characterState->lastSayText.clear();
    q.npcDirty = true;
    const json& flag = jsonMember(result, "flag");
    // A call the service failed (an error reply, a broken body) is a refusal
    // too, never a quest taken or handed in.
    const bool failed = !ok || (result.is_object() && flag.is_boolean() && !jsonAsBool(flag));
    if (method == "giveUpQuest") {
        if (!failed && !(result.is_boolean() && !jsonAsBool(result))) {
            SDL_Log("[npc] desistencia da missao %s aceita", q.npcGiveUpQid.c_str());
            if (!msg.empty()) showToast(msg);
            q.npcOpen = false;
            if (net) net->rpc("initQuestManager", json::array({nullptr}));
        } else {
            SDL_Log("[npc] desistencia da missao %s recusada", q.npcGiveUpQid.c_str());
            showToast(msg.empty() ? "Nao foi possivel cancelar a missao." : msg);
        }
        return;
    }
    if (failed) {
        SDL_Log("[npc] %s da missao %s recusado", method.c_str(), q.npcFocusQid.c_str());
        q.npcFocusQid.clear();
        showToast(msg.empty() ? "O servidor recusou a acao da missao." : msg);
        return;
    }
    SDL_Log("[npc] %s da missao %s aceito", method.c_str(), q.npcFocusQid.c_str());
    if (!msg.empty()) showToast(msg);
    if (net) net->rpc("initQuestManager", json::array({nullptr}));
    q.npcSpeech.clear();
    if (method == "finishQuest" && q.npcId > 0) {
        if (q.npcQuestSel >= 0 && q.npcQuestSel < static_cast<int>(q.npcQuests.size()))
            q.npcSpeech = jsonText(q.npcQuests[static_cast<std::size_t>(q.npcQuestSel)], "completeText");
        if (q.npcSpeech.empty()) q.npcSpeech = "Muito bem! Obrigado pela ajuda.";
        q.npcBalloonNpcId = q.npcId;
        q.npcBalloonText = q.npcSpeech;
        q.npcBalloonUntil = gameTime + kNpcBalloonSeconds;
    }
    if (q.npcOpen && q.npcId > 0) {
        q.npcClickAnswered = true;
        if (net) net->rpc("clickNpc", json::array({nullptr, q.npcId}));
    } else {
        q.npcFocusQid.clear();
        q.npcOpen = false;
    }
}

}  // namespace qz
