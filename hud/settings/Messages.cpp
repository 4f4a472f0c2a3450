// What the player is told about small outcomes and about the connection: the
// toast line, the connection-lost popup with its way back to the login, and
// the reactions to a remote call that got no answer at all.
#include <SDL.h>

#include <string>

#include "battle/Battle.h"
#include "character/CharacterState.h"
#include "game/BadData.h"
#include "game/Game.h"
#include "market/MarketState.h"
#include "game/StartState.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "world/World.h"

namespace qz {

namespace {

// Calls the client makes by itself: their failure is not the player's news.
bool quietMethod(const std::string& method) {
    for (const char* quiet : {"udcr", "createNpcs", "createChars", "initQuestManager", "destinyEncounter", "syncMyLongBuffs"})
        if (method == quiet) return true;
    return false;
}

}  // namespace

void Game::showToast(const std::string& text) {
    // Tags go, and so does a stray '>'; entities stay as written.
    std::string plain;
    plain.reserve(text.size());
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) plain += c;
    }
    // Logged as it comes up, not again while the same text stays shown: what
    // the player was told, for a run read from its log.
    if (plain != hud->toastText || gameTime >= hud->toastUntil) SDL_Log("AVISO NA TELA: %s", plain.c_str());
    if (plain == kBadDataText) ++hud->badDataToasts;
    hud->toastText = std::move(plain);
    hud->toastUntil = gameTime + 2.5;
    ++hud->toastsShown;
}

void Game::showDisconnectPopup() {
    // Logged when it first appears; the frame brings it back while it lasts.
    if (!start->connectionLost) SDL_Log("SESSAO: conexao perdida; aviso de desconexao na tela");
    start->connectionLost = true;
    modalShow("Conexão perdida",
              "<div class=\"dcico\">!</div><div class=\"dcpill\">DESCONECTADO</div><div class=\"dctxt\">Você saiu do "
              "servidor no meio do jogo. Entre de novo para continuar.</div>",
              "<div class=\"dchint\"><b>Ao voltar</b>, o jogo confere se há atualização antes do login.</div>"
              "<button class=\"btn primary dcbtn\" data-act=\"dc-ok\">Voltar ao login</button>",
              "", [this](const std::string& act, const std::string& id) { disconnectPopupAction(act, id); }, 240.0f,
              11.0f, true, "");
    if (characterState->modalDoc)
        if (Rml::Element* box = characterState->modalDoc->GetElementById("box")) box->SetClass("dc", true);
}

void Game::disconnectPopupAction(const std::string& act, const std::string&) {
    if (act != "dc-ok") return;
    start->connectionLost = false;
    modalClose();
    clearChatLog(*this);
    resetMoveState(*this);
    statusText = "Conexão perdida. Entre novamente para continuar.";
    statusIsError = true;
    setScreenState(kScreenLogin);
    SDL_Log("SESSAO: de volta ao login depois da conexao perdida");
    // The application checks for an update on its next frame, as the popup says.
    start->updateCheckRequested = true;
}

void Game::onRpcNetFail(const std::string& method) {
    // Owners that take a lost answer as a refusal (the move handler retries).
    if (method == "casinoSlotSpin") casinoRpcResult(method, false, json());
    if ((method == "takeQuest" || method == "finishQuest" || method == "giveUpQuest") && questsState->npcBusy) {
        // The NPC dialog's request is lost: the player may try again, no message.
        questsState->npcBusy = false;
        questsState->npcDirty = true;
        clearPanelRpcPending(method);
        return;
    }
    if (method == "battleUpdateCmd" || method == "reliveUseItem" || method == "reliveUseGold" || method == "toSafe")
        battleRpcResult(method, false, json());
    if (method == "udcr") onMoveRpcResult(method, false, json());
    if ((method == "buySystemItemClient" || method == "buyLimitTimeItem") && marketState->buyPending) {
        // A later answer finds nothing pending and is ignored; the player may buy again.
        marketState->buyPending = false;
        marketState->marketDirty = true;
        marketState->buyPassStage = 0;
    }
    // Nothing here watches a battle yet, so a failed request to watch is always news.
    if (method == "watchBattle") showToast("Falha ao pedir para assistir.");
    if (method == "replayWatch") showToast("Falha ao abrir o replay.");
    // The player may repeat the action at once.
    clearPanelRpcPending(method);
    // For the rest the player hears of it, at most once every 4 s whatever the method.
    if (quietMethod(method) || gameTime - start->noAnswerToastAt < 4.0) return;
    start->noAnswerToastAt = gameTime;
    showToast("Sem resposta do servidor: a acao nao foi confirmada. Tente de novo.");
    SDL_Log("REDE: %s sem resposta; jogador avisado", method.c_str());
}

}  // namespace qz
