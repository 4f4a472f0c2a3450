// Start-screen views, the status line, the image cache and leaving the world.
#include "game/Game.h"
#include "game/StartState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/render/TextureAtlas.h"
#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "assets/AssetLoader.h"
#include "assets/AssetResult.h"
#include "battle/Battle.h"
#include "game/GameServices.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "world/WorldState.h"
#include "util/Escape.h"

namespace qz {

void showIf(Ui& ui, Rml::ElementDocument* doc, bool shown) {
    if (!doc) return;
    if (shown && !ui.isDocumentVisible(doc)) ui.showDocument(doc);
    else if (!shown && ui.isDocumentVisible(doc)) ui.hideDocument(doc);
}

void Game::setScreenState(ScreenState state) {
    screenState = state;
    start->lastScreenState = state;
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
              11.0f, 1, "");
}

void Game::freeRetiredTextures() {
    for (GpuTexture& t : retiredTextures) renderer->releaseTexture(t);
    retiredTextures.clear();
}

const Sprite* Game::fetchImage(const std::string& key, bool urgent) {
    if (key.empty() || !assets) return nullptr;
    SpriteEntry& e = images[key];
    // Prefetches hold the refresh back, so frames nobody draws age out first.
    if (world->sheets.cacheTouchHold <= 0) e.lastUsed = gameTime;
    if (e.state == 2) return &e.sprite;
    if (e.state == 0 || (e.state == 3 && gameTime >= e.retryAt)) {
        const std::size_t cf = key.size() >= 4 ? key.find("#cf=") : std::string::npos;
        const std::string path = cf == std::string::npos ? key : key.substr(0, cf);
        const std::uint64_t id = assets->requestImage(path, key, urgent);
        imageRequests[id] = key;
        e.state = 1;
    }
    return nullptr;
}

void Game::onRpcNetFail(const std::string& method) {
    // Owners that take a lost answer as a refusal (the move handler retries).
    if (method == "casinoSlotSpin") casinoRpcResult(method, false, json());
    if (method == "battleUpdateCmd" || method == "reliveUseItem" || method == "reliveUseGold" || method == "toSafe")
        battleRpcResult(*this, method, false, json());
    if (method == "udcr") onMoveRpcResult(method, false, json());
    // The player may repeat the action at once.
    clearPanelRpcPending(method);
    // Calls the client makes by itself fail quietly; for the rest the player
    // hears of it, at most once every 4 s whatever the method.
    for (const char* quiet :
         {"udcr", "createNpcs", "createChars", "initQuestManager", "destinyEncounter", "syncMyLongBuffs"})
        if (method == quiet) return;
    if (gameTime - start->noAnswerToastAt < 4.0) return;
    start->noAnswerToastAt = gameTime;
    showToast("Sem resposta do servidor: a acao nao foi confirmada. Tente de novo.");
    SDL_Log("REDE: %s sem resposta; jogador avisado", method.c_str());
}

bool Game::prefEnabled(const std::string& name) const {
    auto it = prefs.find(name);
    return it != prefs.end() && it->second;
}

}  // namespace qz
