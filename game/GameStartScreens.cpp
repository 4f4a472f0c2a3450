// Start-screen views, the status line, the image cache and leaving the world.
#include "game/Game.h"
#include "hud/HudState.h"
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

// Does nothing when the document is already in the wanted state, so the per-frame calls from
// refreshLoginScreen never show or hide it a second time. A null document is skipped.
void showIf(Ui& ui, Rml::ElementDocument* doc, bool shown) {
    if (!doc) return;
    if (shown && !ui.isDocumentVisible(doc)) ui.showDocument(doc);
    else if (!shown && ui.isDocumentVisible(doc)) ui.hideDocument(doc);
}

// Records the state twice. submitLogin writes screenState directly instead, so lastScreenState
// still names the screen the player came from while connecting. Passing kScreenConnecting here
// would overwrite that memory, and refreshLoginScreen would then hide all three documents.
void Game::setScreenState(ScreenState state) {
    screenState = state;
    start->lastScreenState = state;
}

void Game::refreshLoginScreen() {
    // The settled start screen: while connecting, the one it came from.
    const int shown = screenState == kScreenConnecting ? start->lastScreenState : screenState;
    // 0 is the login page, 2 the world list and 3 the lobby. Any other value hides all three and
    // leaves doc null, so the status line is not written.
    showIf(*ui, loginDoc, shown == 0);
    showIf(*ui, worldsDoc, shown == 2);
    showIf(*ui, lobbyDoc, shown == 3);
    Rml::ElementDocument* doc = shown == 0 ? loginDoc : shown == 2 ? worldsDoc : shown == 3 ? lobbyDoc : nullptr;
    if (doc) {
        setTextById(doc, "status", statusText);
        setClassById(doc, "status", "error", statusIsError);
    }
    // Set on every call, so the busy look goes away by itself once the state is no longer
    // kScreenConnecting.
    if (loginDoc) setClassById(loginDoc, "enter", "busy", screenState == kScreenConnecting);
    refreshStartScreenExtras();
}

// Rebuilds the whole grid as one string and replaces the old content, so no row outlives its
// entry. The rows hold only numbers and fixed words, which is why nothing is escaped here.
void Game::renderWorldList() {
    if (!worldsDoc) return;
    std::string rml;
    int top = 0;
    for (const WorldEntry& w : start->worlds) {
        // A missing or negative capacity counts as 1 to keep the division below defined; the
        // printed count still shows the raw w.max.
        const int max = w.max > 0 ? w.max : 1;
        // The bar is 200dp wide when full. The clamp keeps an overfull world inside it: 150 of 200
        // gives 150dp, and 230 of 200 stays at 200dp.
        const float fill = 200.0f * static_cast<float>(std::clamp(w.clients, 0, max)) / static_cast<float>(max);
        // In 64 bits: a population near the int range must not overflow.
        const std::int64_t clients = w.clients;
        // Integer thresholds at 90% and 50%, both inclusive. With max 200, 180 clients give 1800
        // >= 1800 and state 2, 100 give 200 >= 200 and state 1, and 99 give state 0. The result
        // indexes kStates and also picks the s0 to s2 class.
        const int state = clients * 10 >= std::int64_t{max} * 9 ? 2 : (clients * 2 >= max ? 1 : 0);
        static const char* const kStates[] = {"LIVRE", "MOVIMENTADO", "LOTADO"};
        char row[900];
        std::snprintf(row, sizeof row,
                      "<div class=\"world\" data-act=\"world\" data-id=\"%d\" style=\"top:%ddp;\"><div "
                      "class=\"name\">MUNDO %02d</div><div class=\"state s%d\">%s</div><div class=\"track\"/><div "
                      "class=\"fill\" style=\"width:%.1fdp;\"/><div class=\"count\">%d/%d</div><div "
                      "class=\"go\">ENTRAR</div></div>",
                      w.id, top, w.id, state, kStates[state], fill, w.clients, w.max);
        rml += row;
        // Rows are placed by absolute offset, so the step must match the row height in the style
        // sheet: 0, 56, 112 and so on.
        top += 56;
    }
    setRmlById(worldsDoc, "grid", rml);
}

// Draws the roster from characters and marks the selected card. It must run again after a change
// to the list, the selection or the gender, because nothing here watches them.
void Game::renderCharacterSelect() {
    if (!lobbyDoc) return;
    std::string rml;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const LobbyCharacter& c = characters[i];
        char card[1100];
        // Cards are 180dp wide at a 190dp step, which leaves a 10dp gap: the third starts at 10 +
        // 190 * 2 = 390dp. data-id is the index into characters, not a server id. Name and class
        // are escaped because they are free text inside markup.
        std::snprintf(card, sizeof card,
                      "<div class=\"pcard%s\" data-act=\"char\" data-id=\"%zu\" style=\"left:%.1fdp; width:%.1fdp;\">"
                      "<div class=\"pname\">%s</div><div class=\"psub\">%s &#183; Nível %d</div></div>",
                      static_cast<int>(i) == selectedCharacter ? " on" : "", i, 10.0 + 190.0 * static_cast<double>(i),
                      180.0, escapeRml(c.name).c_str(), escapeRml(c.classLabel).c_str(), c.level);
        rml += card;
    }
    setRmlById(lobbyDoc, "roster", rml);
    setClassById(lobbyDoc, "empty", "on", characters.empty());
    setClassById(lobbyDoc, "g0", "on", selectedGender == 0);
    setClassById(lobbyDoc, "g1", "on", selectedGender == 1);
}

// Both the row and its delete button carry the account's index in the list, so the markup must be
// rebuilt after an account is added or removed, or a click would hit its neighbour.
void Game::renderSavedAccounts() {
    if (!loginDoc) return;
    std::string rml;
    const auto& list = savedAccounts.accounts();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SavedAccount& a = list[i];
        // An account without a character name gets an empty second line rather than a bare level.
        std::string sub = a.charName.empty() ? std::string() : a.charName + " · Nv " + std::to_string(a.level);
        rml += "<div class=\"srow" + std::string(a.hasToken ? "" : " nokey") + "\" data-act=\"go\" data-id=\"" +
               std::to_string(i) + "\"><div class=\"sname\">" + escapeRml(a.username) +
               "</div><div class=\"ssub\">" + escapeRml(sub) + "</div><div class=\"sdel\" data-act=\"del\" data-id=\"" +
               std::to_string(i) + "\">X</div></div>";
    }
    setRmlById(loginDoc, "slist", rml);
}

// The mode is stored before the document check, so it holds even while no login page is loaded.
void Game::setRegisterMode(bool on) {
    start->registerMode = on;
    if (loginDoc) setClassById(loginDoc, "stack", "reg", on);
    refreshLoginTexts();
}

// Going back from the saved list writes userName into the input again, so the field and the value
// submitLogin sends agree.
void Game::setSavedAccountsShown(bool shown) {
    start->savedAccountsShown = shown;
    if (!loginDoc) return;
    setClassById(loginDoc, "stack", "saved", shown);
    if (!shown) setValueById(loginDoc, "user", userName);
}

// The flag is passed to net->login by submitLogin; the class only mirrors it on the page.
void Game::setRememberLogin(bool on) {
    rememberLogin = on;
    if (loginDoc) setClassById(loginDoc, "remember", "on", on);
}

// Setting connectionLost makes update() call this again whenever no modal is open, so closing the
// popup alone does not end it; the flag has to be cleared.
void Game::showDisconnectPopup() {
    // Logged when it first appears; the frame brings it back while it lasts.
    if (!start->connectionLost) SDL_Log("SESSAO: conexao perdida; aviso de desconexao na tela");
    start->connectionLost = true;
    // The action callback captures this, so the popup must not outlive the Game object.
    modalShow("Conexão perdida",
              "<div class=\"dcico\">!</div><div class=\"dcpill\">DESCONECTADO</div><div class=\"dctxt\">Você saiu do "
              "servidor no meio do jogo. Entre de novo para continuar.</div>",
              "<div class=\"dchint\"><b>Ao voltar</b>, o jogo confere se há atualização antes do login.</div>"
              "<button class=\"btn primary dcbtn\" data-act=\"dc-ok\">Voltar ao login</button>",
              "", [this](const std::string& act, const std::string& id) { disconnectPopupAction(act, id); }, 240.0f,
              11.0f, 1, "");
}

// Checks locally first: with an empty name or password nothing is sent and the screen state stays
// as it was. The status text reaches the page at the next refreshLoginScreen.
void Game::submitLogin() {
    if (userName.empty() || password.empty()) {
        statusText = "DIGITE USUARIO E SENHA";
        statusIsError = true;
        return;
    }
    // Written directly, not through setScreenState, so the page the player is on stays visible
    // while connecting.
    screenState = kScreenConnecting;
    statusText.clear();
    statusIsError = false;
    if (net) net->login(userName, password, rememberLogin);
}

// The list is cleared after the releases so that no texture is released twice.
void Game::freeRetiredTextures() {
    for (GpuTexture& t : retiredTextures) renderer->releaseTexture(t);
    retiredTextures.clear();
}

// Returns the sprite only when it is ready; otherwise null, and the caller simply asks again in a
// later frame. The pointer refers to the cache entry itself, so it must not be kept across
// flushImageAtlas, which empties the cache.
const Sprite* Game::fetchImage(const std::string& key, bool urgent) {
    if (key.empty() || !assets) return nullptr;
    SpriteEntry& e = images[key];
    // Prefetches hold the refresh back, so frames nobody draws age out first.
    if (world->sheets.cacheTouchHold <= 0) e.lastUsed = gameTime;
    if (e.state == 2) return &e.sprite;
    // State 0 has not been asked for, 1 is in flight, 2 is ready, and 3 waits until retryAt.
    // Moving to 1 below keeps later frames from requesting the same image again.
    if (e.state == 0 || (e.state == 3 && gameTime >= e.retryAt)) {
        // A key may carry a "#cf=" suffix that is not part of the file path: "a.png#cf=3" loads
        // "a.png". The full key still goes with the request and names the cache entry, so variants
        // of one file stay apart.
        const std::size_t cf = key.size() >= 4 ? key.find("#cf=") : std::string::npos;
        const std::string path = cf == std::string::npos ? key : key.substr(0, cf);
        const std::uint64_t id = assets->requestImage(path, key, urgent);
        // Ties the request number to its key, so that a result can be matched to its cache entry.
        imageRequests[id] = key;
        e.state = 1;
    }
    return nullptr;
}

// Runs in a fixed order: owners get the failure first, then the panel's pending mark is cleared,
// and only then may the method return without a toast. Quiet and throttled methods therefore still
// have their state released.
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
    // One shared clock for all methods: after a toast at 100.0, a failure at 103.9 is silent and
    // one at 104.0 is shown.
    if (gameTime - start->noAnswerToastAt < 4.0) return;
    start->noAnswerToastAt = gameTime;
    showToast("Sem resposta do servidor: a acao nao foi confirmada. Tente de novo.");
    SDL_Log("REDE: %s sem resposta; jogador avisado", method.c_str());
}

// An unknown name reads as off, and find leaves the map unchanged where operator[] would add an
// entry.
bool Game::prefEnabled(const std::string& name) const {
    auto it = prefs.find(name);
    return it != prefs.end() && it->second;
}

}  // namespace qz

namespace qz {

// The inWorld flag makes a second call harmless: only the first one after entering a world does
// the work.
void Game::clearWorld() {
    if (!start->inWorld) return;
    start->inWorld = false;
    modalClose();
    // The panels' documents belong to the interface context: hide them so no
    // stale window stays on screen once the hub forgets its panels.
    for (auto& [key, panel] : sysPanels) {
        // The map may hold a key whose panel is null.
        if (!panel) continue;
        panel->open = false;
        if (panel->document) {
            ui->hideDocument(panel->document);
            panel->document->Close();
        }
    }
    // Dropped only after the loop has closed the documents, since these entries are the loop's way
    // to reach them.
    sysPanels.clear();
    world->scenePlayers.clear();
    world->sceneNpcs.clear();
    world->sceneObjects.clear();
    player.path.clear();
    player.moving = false;
    releaseBackgroundTiles();
    // An empty mask means no map is loaded: update() then stamps no footprints.
    world->walkMask.clear();
    hud->chat.heldChatLines.clear();  // hints held for a battle of the world left behind
}

}  // namespace qz
