// The login document's own texts, written for the mode (signing in or
// creating an account) and the language (Portuguese or English), and the
// list of worlds or lines the world choice shows.
#include <algorithm>
#include <string>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

struct LoginText {
    const char* id;
    const char* text[4];  // sign in pt, sign in en, registration pt, registration en
};

constexpr LoginText kLoginTexts[] = {
    {"lbl-user", {"USUARIO OU E-MAIL", "USERNAME OR E-MAIL", "USUARIO", "USERNAME"}},
    {"lbl-pass", {"SENHA", "PASSWORD", "SENHA", "PASSWORD"}},
    {"lbl-conf", {"CONFIRMAR SENHA", "CONFIRM PASSWORD", "CONFIRMAR SENHA", "CONFIRM PASSWORD"}},
    {"reg", {"CRIAR", "CREATE", "VOLTAR", "BACK"}},
    {"other", {"OUTRA CONTA", "OTHER ACCOUNT", "OUTRA CONTA", "OTHER ACCOUNT"}},
    {"saved-title", {"CONTAS SALVAS", "SAVED ACCOUNTS", "CONTAS SALVAS", "SAVED ACCOUNTS"}},
    {"enter", {"LOGIN", "LOGIN", "CRIAR CONTA", "CREATE ACCOUNT"}},
};

}  // namespace

void Game::refreshLoginTexts() {
    if (!loginDoc) return;
    const int column = (start->registerMode ? 2 : 0) + (english ? 1 : 0);
    for (const LoginText& t : kLoginTexts) {
        if (std::string(t.id) == "enter") {
            if (Rml::Element* enter = loginDoc->GetElementById("enter")) enter->SetInnerRML(t.text[column]);
            continue;
        }
        setTextById(loginDoc, t.id, t.text[column]);
    }
    setClassById(loginDoc, "flag-br", "on", !english);
    setClassById(loginDoc, "flag-us", "on", english);
    renderSavedAccounts();
}

void Game::readWorldList(const json& list) {
    start->worlds.clear();
    if (!list.is_array()) return;
    for (const json& w : list) {
        if (!w.is_object()) continue;
        WorldEntry e;
        e.id = jsonInt(w, "id", 0, kJsonDecimalText);
        e.name = jsonString(w, "displayName");
        if (e.name.empty()) e.name = jsonString(w, "name");
        // Population is a count: never below 0; a capacity below 2 is one seat.
        e.clients = std::max(0, jsonInt(w, "clients", 0, kJsonDecimalText));
        e.max = jsonInt(w, "max", 50, kJsonDecimalText);
        if (e.max < 2) e.max = 1;
        start->worlds.push_back(std::move(e));
    }
}

}  // namespace qz
