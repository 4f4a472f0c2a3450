// Sign-in, world list and character select: the client events of the lobby
// and the bindings of the start documents.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/BenchScene.h"
#include "app/render/BitmapFont.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

bool botRun() { return testHooks().botUser.get() || testHooks().botSaved.get(); }

}  // namespace

void Game::writeRememberedUser() {
    SDL_RWops* out = SDL_RWFromFile((cacheDir + "usuario.txt").c_str(), "wb");
    if (!out) return;
    SDL_RWwrite(out, userName.data(), 1, userName.size());
    SDL_RWclose(out);
}

bool Game::handleLoginEvent(const std::string& name, const json& data) {
    if (name == "qz:status") {
        statusText = jsonString(data, "text");
        statusIsError = data.is_object() ? data.value("error", false) : false;
        if (statusIsError && screenState == 1) screenState = lastScreenState;
        return true;
    }
    if (name == "qz:lines") {
        readWorldList(data);
        hudDirty = true;
        return true;
    }
    if (name == "qz:line") {
        const json obj = data.is_object() ? data : json::object();
        if (!obj.value("sameChar", true)) clearWorld();
        const int old = currentLine;
        currentLine = obj.value("lineId", old);
        if (obj.value("ok", true)) {
            if (currentLine != old) showToast("Você está no MUNDO " + std::to_string(currentLine) + ".");
        } else {
            showToast("Não foi possível entrar neste mundo.");
        }
        hudDirty = true;
        return true;
    }
    if (name == "qz:worlds") {
        if (inWorld) clearChatLog();
        clearWorld();
        readWorldList(data);
        statusText.clear();
        statusIsError = false;
        writeRememberedUser();
        std::fill(password.begin(), password.end(), '\0');
        password.clear();
        if (worldsDoc) {
            renderWorldList();
            setScreenState(2);
            if (!botRun() || testHooks().stayWorlds.get() || leaveHookFired) return true;
        }
        if (!worlds.empty() && net) {
            lineId = worlds.front().id;
            net->chooseWorld(lineId);
        }
        return true;
    }
    if (name == "qz:registered") {
        setRegisterMode(false);
        statusText = "CONTA CRIADA! ENTRANDO...";
        return true;
    }
    if (name == "qz:devicetoken") {
        const std::string user = jsonString(data, "username");
        const bool rejected = data.is_object() ? data.value("rejected", false) : false;
        if (rejected) {
            savedAccounts.dropToken(user);
            renderSavedAccounts();
            setSavedAccountsShown(false);
            setRememberLogin(true);
            userName = user;
            if (loginDoc) setValueById(loginDoc, "user", user);
            statusText = "Login salvo expirou. Digite a senha para entrar de novo.";
        } else {
            savedAccounts.remember(user, jsonString(data, "token"));
            renderSavedAccounts();
        }
        return true;
    }
    if (name == "qz:failed") {
        clearChatLog();
        resetMoveState();
        statusText = jsonString(data, "text");
        if (bannedNotice) statusText = "Conta banida. Repense seus atos.";
        bannedNotice = false;
        statusIsError = true;
        setScreenState(0);
        return true;
    }
    if (name == "qz:banned") {
        bannedNotice = true;
        const std::string account = jsonString(data, "account");
        const std::string character = jsonString(data, "characterName");
        const std::string reason = jsonString(data, "reason");
        std::string message = jsonString(data, "message");
        if (message.empty())
            message = "Você foi banido, repense seus atos, a comunidade não aceita esse tipo de comportamento.";
        securityNotice({{"banned", true},
                        {"who", "BANIMENTO"},
                        {"message", message},
                        {"detail", "Motivo: " + (reason.empty() ? std::string("não informado") : reason)},
                        {"statLabel", character.empty() ? "CONTA" : "PERSONAGEM"},
                        {"characterName", character.empty() ? account : character},
                        {"banUntil", jsonString(data, "banUntil")},
                        {"noChat", true}});
        return true;
    }
    if (name == "qz:disconnected") {
        offline = false;
        statusText.clear();
        showDisconnectPopup();
        return true;
    }
    if (name == "qz:characters") {
        if (inWorld) clearChatLog();
        clearWorld();
        characters.clear();
        json list = data;
        if (data.is_object()) list = data.contains("list") ? data["list"] : json::array();
        if (list.is_array()) {
            for (const json& c : list) {
                LobbyCharacter ch;
                if (c.is_object() && c.contains("cid") && c["cid"].is_number()) ch.id = jsonAsId(c["cid"]);
                else if (c.is_object() && c.contains("id")) ch.id = jsonAsId(c["id"]);
                ch.name = jsonString(c, "name");
                ch.classLabel = foldToAscii(jsonString(c, "className"));
                if (ch.classLabel.empty()) ch.classLabel = foldToAscii(jsonString(c, "profession"));
                if (ch.classLabel.empty())
                    ch.classLabel = "CLASSE " + std::to_string(jsonInt(c, "classId", 0, kJsonDecimalText));
                ch.level = jsonInt(c, "level", jsonInt(c, "lv", 0, kJsonDecimalText), kJsonDecimalText);
                ch.classId = jsonInt(c, "classId", 0, kJsonDecimalText);
                ch.gender = jsonInt(c, "gender", 0, kJsonDecimalText);
                characters.push_back(std::move(ch));
            }
        }
        if (data.is_object()) currentLine = data.value("lineId", currentLine);
        if (!statusIsError) statusText.clear();
        if (selectedCharacter >= static_cast<int>(characters.size())) selectedCharacter = 0;
        if (!characters.empty() && selectedCharacter >= 0) selectedClass = characters[static_cast<std::size_t>(selectedCharacter)].classId;
        setScreenState(3);
        renderCharacterSelect();
        if (botRun() && !testHooks().stayLobby && !leaveHookFired && !characters.empty() && net) {
            screenState = 1;
            const char* chosen = testHooks().botChar.get();
            net->playCharacter(chosen ? std::atoll(chosen) : characters.front().id);
        }
        return true;
    }
    return false;
}

// ---- bindings of the start documents ---------------------------------------

void Game::loginButton() {
    if (!loginDoc) return;
    userName = getValueById(loginDoc, "user");
    password = getValueById(loginDoc, "pass");
    if (registerMode) {
        // Accounts are created on the web site; the button only tells so.
        statusText = "CADASTRO DE CONTAS FECHADO NO MOMENTO";
        statusIsError = true;
        return;
    }
    submitLogin();
}

void Game::bindLoginDocument() {
    Rml::ElementDocument* doc = loginDoc;
    bindClick(doc, "enter", [this] { loginButton(); });
    setClassById(doc, "reg", "off", true);
    bindClick(doc, "reg", [this] {
        if (screenState != 0) return;
        statusText = "CADASTRO DE CONTAS FECHADO NO MOMENTO";
        statusIsError = true;
    });
    bindClick(doc, "remember", [this] { setRememberLogin(!rememberLogin); });
    bindClick(doc, "savedbtn", [this] {
        if (screenState == 0 && !savedAccounts.accounts().empty()) setSavedAccountsShown(true);
    });
    bindClick(doc, "other", [this] {
        if (screenState == 0) setSavedAccountsShown(false);
    });
    bindClick(doc, "flag-br", [this] {
        if (screenState != 0 || !english) return;
        english = false;
        useLanguagePack(false, ui->uiDir);
        refreshLoginTexts();
    });
    bindClick(doc, "flag-us", [this] {
        if (screenState != 0 || english) return;
        english = true;
        useLanguagePack(true, ui->uiDir);
        refreshLoginTexts();
    });
    bindActions(doc, "slist", [this](const std::string& act, const std::string& id) {
        if (screenState != 0) return;
        const int index = std::atoi(id.c_str());
        if (index < 0 || index >= static_cast<int>(savedAccounts.accounts().size())) return;
        if (act == "go") {
            loginWithSavedAccount(index);
        } else if (act == "del") {
            const std::string token = savedAccounts.take(savedAccounts.accounts()[static_cast<std::size_t>(index)].username);
            if (!token.empty() && net) net->forgetDeviceToken(token);
            renderSavedAccounts();
        }
    });
    setRememberLogin(mobile);
    renderSavedAccounts();
    if (!savedAccounts.accounts().empty() && !testHooks().botUser) setSavedAccountsShown(true);
    for (const char* field : {"user", "email", "pass", "conf"}) {
        bindEnter(doc, field, [this] {
            if (!loginDoc) return;
            if (Rml::Element* enter = loginDoc->GetElementById("enter")) enter->Click();
        });
    }
    bindClick(doc, "bench", [this] { startBenchmark(); });
}

void Game::startBenchmark() {
    BenchScene* fresh = new BenchScene(*renderer, serverUrl, cacheDir, platform);
    BenchScene* old = bench;
    bench = fresh;
    delete old;
    screenState = 5;
}

void Game::bindWorldsDocument() {
    bindActions(worldsDoc, "grid", [this](const std::string& act, const std::string& id) {
        if (act != "world") return;
        statusText = "Carregando personagens...";
        statusIsError = false;
        lineId = std::atoi(id.c_str());
        if (net) net->chooseWorld(lineId);
    });
}

void Game::playSelectedCharacter() {
    if (selectedCharacter >= 0 && selectedCharacter < static_cast<int>(characters.size())) {
        statusText = "Entrando no mapa...";
        statusIsError = false;
        screenState = 1;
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
        if (selectedCharacter >= 0 && selectedCharacter < static_cast<int>(characters.size()))
            selectedClass = characters[static_cast<std::size_t>(selectedCharacter)].classId;
        renderCharacterSelect();
    });
    bindClick(doc, "create", [this] {
        const std::string name = getValueById(lobbyDoc, "newname");
        if (name.empty()) {
            statusText = "Digite um nome para o personagem.";
            statusIsError = true;
            return;
        }
        if (characters.size() >= 3) {
            statusText = "Limite de 3 personagens por conta.";
            statusIsError = true;
            return;
        }
        setValueById(lobbyDoc, "newname", "");
        if (net) net->createCharacter(selectedClass, selectedGender, name);
    });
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

void Game::disconnectPopupAction(const std::string& act, const std::string& id) {
    (void)id;
    if (act != "dc-ok") return;
    connectionLost = false;
    modalClose();
    clearChatLog();
    resetMoveState();
    statusText = "Conexão perdida. Entre novamente para continuar.";
    statusIsError = true;
    setScreenState(0);
    updateCheckRequested = true;
}

void Game::bindConfigDocument() {
    Rml::ElementDocument* doc = configDoc;
    bindChange(doc, "lname", [this](const std::string& text) { renameEditedLayout(text); });
    bindChange(doc, "r-size", [this](const std::string& text) { hudSizeSliderChanged(text); });
    // A slider row: the value is rounded and kept in range, shown with its
    // suffix and saved; the shell picks up a new frame-rate cap every frame.
    const auto slider = [this, doc](const char* id, const char* label, int* member, int min, int max,
                                    const char* suffix) {
        bindChange(doc, id, [this, label, member, min, max, suffix](const std::string& text) {
            double raw = std::atof(text.c_str());
            if (std::isnan(raw)) raw = 0.0;  // "nan" reads like any other non-number
            const int v = static_cast<int>(std::clamp<double>(std::round(raw), min, max));
            if (v == *member) return;
            *member = v;
            if (configDoc) setTextById(configDoc, label, std::to_string(v) + suffix);
            saveSettings();
        });
    };
    slider("r-fps", "v-fps", &fpsCap, 20, 120, "");
    slider("r-speed", "v-speed", &speed, 1, 10, "");
    bindChange(doc, "r-bzoom", [this](const std::string& text) {
        battleZoom = static_cast<int>(std::lround(std::atof(text.c_str())));
        if (configDoc) setTextById(configDoc, "v-bzoom", std::to_string(battleZoom) + "%");
    });
    slider("r-music", "v-music", &musicVolume, 0, 100, "%");
    slider("r-sfx", "v-sfx", &sfxVolume, 0, 100, "%");
    bindActions(doc, "", [this](const std::string& act, const std::string&) {
        if (act == "close" && configDoc) ui->hideDocument(configDoc);
    });
}

}  // namespace qz
