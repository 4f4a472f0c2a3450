// Sign-in, world list and character select: the client events of the lobby
// and the bindings of the start documents.
#include "game/Game.h"
#include "hud/settings/LanguagePack.h"
#include "game/StartState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <string_view>

#include "app/BenchScene.h"
#include "app/render/BitmapFont.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "net/NetThread.h"
#include "hud/HudState.h"
#include "hud/Hud.h"
#include "hud/menus/Menus.h"
#include "world/World.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// True when either hook is set. The handlers below use it to pass the world and character screens
// without a click.
bool botRun() { return testHooks().botUser.get() || testHooks().botSaved.get(); }

}  // namespace

// Opening with "wb" empties the file first, so a shorter name leaves no tail of a longer one. The
// bytes are written without a line end, and a file that cannot be opened is skipped silently.
void Game::writeRememberedUser() {
    SDL_RWops* out = SDL_RWFromFile((cacheDir + "usuario.txt").c_str(), "wb");
    if (!out) return;
    SDL_RWwrite(out, userName.data(), 1, userName.size());
    SDL_RWclose(out);
}

namespace {

// Like the other handlers in the table, returns true to report the event as handled.
bool qzStatus(Game& game, const std::string&, const json& data) {
    game.statusText = jsonString(data, "text");
    game.statusIsError = jsonFlag(data, "error");
    // An error while connecting goes back to the screen recorded in lastScreenState; on any other
    // screen only the text changes.
    if (game.statusIsError && game.screenState == kScreenConnecting) game.screenState = game.start->lastScreenState;
    return true;
}

bool qzLines(Game& game, const std::string&, const json& data) {
    game.readWorldList(data);
    game.hud->hudDirty = true;
    game.hud->menus.worldListDirty = true;
    return true;
}

bool qzLine(Game& game, const std::string&, const json& data) {
    // A payload that is not an object becomes an empty one, so the defaults below apply: the world
    // is kept, the line stays the same and no toast appears.
    const json obj = data.is_object() ? data : json::object();
    // The world is cleared only when the reply says outright that the character is not the same
    // one.
    if (!jsonFlagOr(obj, "sameChar", true)) game.clearWorld();
    const int old = game.start->currentLine;
    game.start->currentLine = jsonIntField(obj, "lineId", old);
    if (jsonFlagOr(obj, "ok", true)) {
        // Compared with the line held before the reply: moving from 3 to 5 announces world 5,
        // while a repeat of the current line stays quiet.
        if (game.start->currentLine != old) game.showToast("Você está no MUNDO " + std::to_string(game.start->currentLine) + ".");
    } else {
        game.showToast("Não foi possível entrar neste mundo.");
    }
    game.hud->hudDirty = true;
    game.hud->menus.worldListDirty = true;
    return true;
}

// The world list ends a sign-in and also follows leaving the map, so anything left from the world
// is cleared before the list is read.
bool qzWorlds(Game& game, const std::string&, const json& data) {
    if (game.start->inWorld) clearChatLog(game);
    game.clearWorld();
    game.readWorldList(data);
    game.statusText.clear();
    game.statusIsError = false;
    // Written here, not when the form is sent, so a name is stored only after the server has
    // answered with the worlds.
    game.writeRememberedUser();
    // clear() changes the length but may leave the characters in the buffer, so they are
    // overwritten first.
    std::fill(game.password.begin(), game.password.end(), '\0');
    game.password.clear();
    if (game.worldsDoc) {
        game.renderWorldList();
        game.setScreenState(kScreenWorlds);
        // A player stops here and picks from the list. A bot run goes on to the automatic choice
        // below unless a hook holds it on this screen or the leave hook has already fired.
        if (!botRun() || testHooks().stayWorlds.get() || game.start->leaveHookFired) return true;
    }
    // Reached by bot runs, and by everyone when the worlds document is not loaded: the first world
    // is chosen for them.
    if (!game.start->worlds.empty() && game.net) {
        game.lineId = game.start->worlds.front().id;
        game.net->chooseWorld(game.lineId);
    }
    return true;
}

bool qzRegistered(Game& game, const std::string&, const json&) {
    game.setRegisterMode(false);
    game.statusText = "CONTA CRIADA! ENTRANDO...";
    return true;
}

// Either hands over a token to store for the account, or reports that the stored one was refused.
bool qzDevicetoken(Game& game, const std::string&, const json& data) {
    const std::string user = jsonString(data, "username");
    const bool rejected = jsonFlag(data, "rejected");
    // The refused token is dropped so it is not tried again, and the form comes back with the user
    // name filled in, leaving only the password to type.
    if (rejected) {
        game.savedAccounts.dropToken(user);
        game.renderSavedAccounts();
        game.setSavedAccountsShown(false);
        game.setRememberLogin(true);
        game.userName = user;
        if (game.loginDoc) setValueById(game.loginDoc, "user", user);
        game.statusText = "Login salvo expirou. Digite a senha para entrar de novo.";
    } else {
        game.savedAccounts.remember(user, jsonString(data, "token"));
        game.renderSavedAccounts();
    }
    return true;
}

// Puts the player back on the login screen with the server's text, after clearing the chat log and
// the movement state.
bool qzFailed(Game& game, const std::string&, const json& data) {
    clearChatLog(game);
    resetMoveState(game);
    game.statusText = jsonString(data, "text");
    // A ban notice that came earlier overrides the server's text. The flag is reset right after,
    // so it affects one failure and not the next.
    if (game.start->bannedNotice) game.statusText = "Conta banida. Repense seus atos.";
    game.start->bannedNotice = false;
    game.statusIsError = true;
    game.setScreenState(kScreenLogin);
    return true;
}

bool qzBanned(Game& game, const std::string&, const json& data) {
    // Remembered for qzFailed, which replaces its own text with the ban message when this is set.
    game.start->bannedNotice = true;
    const std::string account = jsonString(data, "account");
    const std::string character = jsonString(data, "characterName");
    const std::string reason = jsonString(data, "reason");
    std::string message = jsonString(data, "message");
    if (message.empty())
        message = "Você foi banido, repense seus atos, a comunidade não aceita esse tipo de comportamento.";
    // The label and the name switch together: with a character name the notice shows "PERSONAGEM"
    // and that name, without one "CONTA" and the account.
    game.securityNotice({{"banned", true},
                    {"who", "BANIMENTO"},
                    {"message", message},
                    {"detail", "Motivo: " + (reason.empty() ? std::string("não informado") : reason)},
                    {"statLabel", character.empty() ? "CONTA" : "PERSONAGEM"},
                    {"characterName", character.empty() ? account : character},
                    {"banUntil", jsonString(data, "banUntil")},
                    {"noChat", true}});
    return true;
}

bool qzDisconnected(Game& game, const std::string&, const json&) {
    game.start->offline = false;
    game.statusText.clear();
    game.showDisconnectPopup();
    return true;
}

// An id written as text counts only when all of it is digits: "1e308" or
// "12abc" name no character.
std::int64_t wholeIdText(const json& value) {
    const std::string text = jsonAsString(value);
    // Eighteen digits are the limit because the largest such number, 999999999999999999, still
    // fits in 64 bits, so strtoll below cannot overflow. A result of 0 stands for no usable id.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Rebuilds the character list from scratch, corrects the selection to match it and opens the
// character screen.
bool qzCharacters(Game& game, const std::string&, const json& data) {
    if (game.start->inWorld) clearChatLog(game);
    game.clearWorld();
    game.characters.clear();
    json list = data;
    // The characters may come as a bare array or under "list" in an object. An object without that
    // key counts as an empty list.
    if (data.is_object()) list = data.contains("list") ? data["list"] : json::array();
    if (list.is_array()) {
        for (const json& c : list) {
            LobbyCharacter ch;
            // A numeric "cid" first, then "id"; without either, a "cid" sent
            // as its decimal text.
            const nlohmann::json& cid = jsonMember(c, "cid");
            // For example, a "cid" of 42 wins over any "id"; a "cid" of "42" next to an "id" of 7
            // gives 7; and "42" alone gives 42.
            if (cid.is_number()) ch.id = jsonAsId(cid);
            else if (jsonFind(c, "id")) ch.id = jsonAsId(jsonMember(c, "id"));
            else ch.id = wholeIdText(cid);
            ch.name = jsonString(c, "name");
            ch.classLabel = foldToAscii(jsonString(c, "className"));
            // The label falls back step by step: "className", then "profession", then a text made
            // from the class number, such as "CLASSE 3". Each test runs on the folded text.
            if (ch.classLabel.empty()) ch.classLabel = foldToAscii(jsonString(c, "profession"));
            if (ch.classLabel.empty())
                ch.classLabel = "CLASSE " + std::to_string(jsonInt(c, "classId", 0, kJsonDecimalText));
            // "level" wins, "lv" is used when it gives no number, and 0 is the last resort.
            ch.level = jsonInt(c, "level", jsonInt(c, "lv", 0, kJsonDecimalText), kJsonDecimalText);
            ch.classId = jsonInt(c, "classId", 0, kJsonDecimalText);
            ch.gender = jsonInt(c, "gender", 0, kJsonDecimalText);
            game.characters.push_back(std::move(ch));
        }
    }
    game.start->currentLine = jsonIntField(data, "lineId", game.start->currentLine);
    // An error message stays readable on the new screen; ordinary progress text is removed.
    if (!game.statusIsError) game.statusText.clear();
    // With three characters, an old selection of 4 goes back to 0. A negative selection is left
    // alone, which is why the next line tests for it before indexing.
    if (game.selectedCharacter >= static_cast<int>(game.characters.size())) game.selectedCharacter = 0;
    if (!game.characters.empty() && game.selectedCharacter >= 0) game.selectedClass = game.characters[static_cast<std::size_t>(game.selectedCharacter)].classId;
    game.setScreenState(kScreenCharacters);
    game.renderCharacterSelect();
    // A bot run enters the map at once, with the id given by the hook or else the first character,
    // unless a hook keeps it in the lobby or the leave hook has fired.
    if (botRun() && !testHooks().stayLobby && !game.start->leaveHookFired && !game.characters.empty() && game.net) {
        game.screenState = kScreenConnecting;
        const char* chosen = testHooks().botChar.get();
        game.net->playCharacter(chosen ? std::atoll(chosen) : game.characters.front().id);
    }
    return true;
}

using PushHandler = bool (*)(Game&, const std::string&, const json&);
// The keys are views of string literals, which last as long as the program. A new event needs a
// handler with this signature and an entry here.
const std::unordered_map<std::string_view, PushHandler> kLoginEvents = {
    {"qz:status", qzStatus},
    {"qz:lines", qzLines},
    {"qz:line", qzLine},
    {"qz:worlds", qzWorlds},
    {"qz:registered", qzRegistered},
    {"qz:devicetoken", qzDevicetoken},
    {"qz:failed", qzFailed},
    {"qz:banned", qzBanned},
    {"qz:disconnected", qzDisconnected},
    {"qz:characters", qzCharacters},
};

}  // namespace

// False means the name is not in the table and nothing was changed, so the caller can tell the
// event was not handled.
bool Game::handleLoginEvent(const std::string& name, const json& data) {
    const auto it = kLoginEvents.find(name);
    if (it != kLoginEvents.end()) return it->second(*this, name, data);
    return false;
}

// ---- bindings of the start documents ---------------------------------------

void Game::bindLoginDocument() {
    // The callbacks below capture this object by pointer, so it must outlive the document's
    // bindings. Most of them test screenState first, so a click outside the login screen has no
    // effect.
    Rml::ElementDocument* doc = loginDoc;
    bindClick(doc, "enter", [this] { loginButton(); });
    setClassById(doc, "reg", "off", true);
    bindClick(doc, "reg", [this] {
        if (screenState != kScreenLogin) return;
        statusText = "CADASTRO DE CONTAS FECHADO NO MOMENTO";
        statusIsError = true;
    });
    bindClick(doc, "remember", [this] { setRememberLogin(!rememberLogin); });
    bindClick(doc, "savedbtn", [this] {
        if (screenState == kScreenLogin && !savedAccounts.accounts().empty()) setSavedAccountsShown(true);
    });
    bindClick(doc, "other", [this] {
        if (screenState == kScreenLogin) setSavedAccountsShown(false);
    });
    bindClick(doc, "flag-br", [this] {
        // Also leaves when the language is already active, so the pack is not loaded again for
        // nothing.
        if (screenState != kScreenLogin || !english) return;
        english = false;
        useLanguagePack(false, ui->uiDir);
        refreshLoginTexts();
    });
    bindClick(doc, "flag-us", [this] {
        if (screenState != kScreenLogin || english) return;
        english = true;
        useLanguagePack(true, ui->uiDir);
        refreshLoginTexts();
    });
    bindActions(doc, "slist", [this](const std::string& act, const std::string& id) { savedAccountAction(*this, act, id); });
    // Sets the starting value: on for mobile, off elsewhere. The "remember" click then toggles it.
    setRememberLogin(mobile);
    renderSavedAccounts();
    // With stored accounts the list is shown before the form, except when a bot user is given.
    if (!savedAccounts.accounts().empty() && !testHooks().botUser) setSavedAccountsShown(true);
    for (const char* field : {"user", "email", "pass", "conf"}) {
        // Enter in a field clicks the button itself, so keyboard and mouse share one path. The
        // document is looked up again at that moment through loginDoc, which may be null by then.
        bindEnter(doc, field, [this] {
            if (!loginDoc) return;
            if (Rml::Element* enter = loginDoc->GetElementById("enter")) enter->Click();
        });
    }
    bindClick(doc, "bench", [this] { startBenchmark(); });
}

// The new scene is built before the old one is deleted, so bench never points to a deleted scene,
// and a constructor that throws leaves the old one in place.
void Game::startBenchmark() {
    BenchScene* fresh = new BenchScene(*renderer, serverUrl, cacheDir, platform);
    BenchScene* old = bench;
    bench = fresh;
    delete old;
    screenState = kScreenBenchmark;
}

// Only the "world" action counts. The screen does not change here; the character screen opens when
// qzCharacters receives the list.
void Game::bindWorldsDocument() {
    bindActions(worldsDoc, "grid", [this](const std::string& act, const std::string& id) {
        if (act != "world") return;
        statusText = "Carregando personagens...";
        statusIsError = false;
        lineId = std::atoi(id.c_str());
        if (net) net->chooseWorld(lineId);
    });
}

// The index is checked again because the roster callback stores whatever number the clicked
// element carries. With no valid choice the player is asked to create a character.
void Game::playSelectedCharacter() {
    if (selectedCharacter >= 0 && selectedCharacter < static_cast<int>(characters.size())) {
        statusText = "Entrando no mapa...";
        statusIsError = false;
        // Assigned before the request goes out, so an error reported through qzStatus finds the
        // connecting state and can lead back.
        screenState = kScreenConnecting;
        if (net) net->playCharacter(characters[static_cast<std::size_t>(selectedCharacter)].id);
    } else {
        statusText = "Crie um personagem para jogar.";
        statusIsError = true;
    }
}

void Game::bindLobbyDocument() {
    Rml::ElementDocument* doc = lobbyDoc;
    bindClick(doc, "back", [this] {
        statusText.clear();
        // Only asks for the worlds again; the move to the other screen is made by qzWorlds when
        // the list comes in.
        if (net) net->refreshWorlds();
    });
    bindClick(doc, "g0", [this] {
        selectedGender = 0;
        renderCharacterSelect();
    });
    bindClick(doc, "g1", [this] {
        selectedGender = 1;
        renderCharacterSelect();
    });
    bindActions(doc, "classes", [this](const std::string&, const std::string& id) {
        selectedClass = std::atoi(id.c_str());
        renderCharacterSelect();
    });
    bindActions(doc, "roster", [this](const std::string&, const std::string& id) {
        selectedCharacter = std::atoi(id.c_str());
        // Selecting a character also selects its class. An index outside the list leaves the class
        // as it was.
        if (selectedCharacter >= 0 && selectedCharacter < static_cast<int>(characters.size()))
            selectedClass = characters[static_cast<std::size_t>(selectedCharacter)].classId;
        renderCharacterSelect();
    });
    bindClick(doc, "create", [this] { createCharacterButton(*this); });
    bindClick(doc, "play", [this] { playSelectedCharacter(); });
    bindClick(doc, "delete", [this] {
        statusText = "Esta funcao entra nas proximas versoes.";
        statusIsError = false;
    });
    bindClick(doc, "reset", [this] {
        statusText = "Esta funcao entra nas proximas versoes.";
        statusIsError = false;
    });
    bindClick(doc, "clear", [this] {
        statusText = "Esta funcao entra nas proximas versoes.";
        statusIsError = false;
    });
}

}  // namespace qz
