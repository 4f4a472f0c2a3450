// Manual level-up: from level 20 on the character rises only on request,
// confirmed with the account's security password; the HUD's "lvup" button
// shows when that is possible.
#include "character/LevelUp.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"
#include "world/WorldState.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Length of one blink phase in gameTime units; a full on and off cycle takes twice as long.
constexpr double kBlinkHalfPeriod = 0.8;

// Rounded so that the threshold of 20 and the "next level" text work with whole levels.
float ownLevel(Game& game) {
    return std::round(statByNames(game, {"level", "lev", "lv"}, static_cast<float>(game.playerLevel)));
}

}  // namespace

const json& eventPayload(const json& args) {
    // Static, so the returned reference stays valid after the call. In the other two cases the
    // result points into args and lives only as long as args does.
    static const json none;
    if (args.is_object()) return args;
    if (args.is_array() && !args.empty()) return args[0];
    return none;
}

double jsonNumberAt(const json& obj, std::string_view key, double fallback) {
    const json* v = jsonFind(obj, key);
    if (!v) return fallback;
    if (v->is_number()) return jsonAsDouble(*v, fallback);
    // A text that is no number reads as 0 here, not as the fallback.
    if (v->is_string()) return std::atof(jsonAsString(*v).c_str());
    return fallback;
}

std::string groupedThousands(double amount) {
    const std::string digits = std::to_string(clampToInt<long long>(amount));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever a multiple of three digits remains: 1234567 gets one before index
        // 1 (6 left) and index 4 (3 left), giving 1.234.567. The check for '-' keeps -123 from
        // becoming -.123.
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out += '.';
        out += digits[i];
    }
    return out;
}

// A missing expSpan reads as -1 and so turns manual mode off, whatever the level.
bool Game::manualLevelUpMode() {
    return ownLevel(*this) >= 20.0f && statByNames(*this, {"expSpan"}, -1.0f) > 0.0f;
}

bool Game::canLevelUpNow() {
    if (!manualLevelUpMode()) return false;
    // The canLevelUp stat decides when it is present. Only when it is missing (-1) is the
    // experience compared: expWithin 120 against expSpan 100 allows the level-up, 80 does not.
    const float can = statByNames(*this, {"canLevelUp"}, -1.0f);
    if (can >= 0.0f) return can > 0.5f;
    const float within = statByNames(*this, {"expWithin"}, -1.0f);
    return within >= 0.0f && within >= statByNames(*this, {"expSpan"}, -1.0f);
}

void Game::tryLevelUp() {
    CharacterState& c = *characterState;
    // One request at a time: further clicks are ignored until levelUpRpcResult clears the flag.
    if (c.lvupPending) return;
    if (canLevelUpNow()) {
        // Set once a level was gained, so the next attempt goes out without a prompt;
        // levelUpRpcResult clears it when the server asks for a password.
        if (c.lvupNoPassword) {
            sendManualLevelUp("");
        } else {
            // Zero marks the first prompt of this attempt, the one whose text carries the default
            // password hint.
            c.lvupPrompts = 0;
            levelUpPassModal(false);
        }
        return;
    }
    const int level = clampToInt<int>(ownLevel(*this));
    double missing = -1.0;
    // playerProps is asked before playerData, and the first value not below 0 wins. A 0 also ends
    // the search, but then the general message is shown because there is no amount to name.
    for (const json* source : {&playerProps, &playerData}) {
        const double m = jsonNumberAt(*source, "expMissing", -1.0);
        if (m >= 0.0) {
            missing = m;
            break;
        }
    }
    if (missing > 0.0)
        showToast("Faltam " + groupedThousands(missing) + " de XP para o nivel " + std::to_string(level + 1) + ".");
    else
        showToast("XP insuficiente para subir de nivel.");
}

void Game::levelUpPassModal(bool wrong) {
    const CharacterState& c = *characterState;
    std::string message;
    // lvupPrompts is raised before each repeated prompt, so those take the other branch, where the
    // wrong-password note can appear.
    if (c.lvupPrompts == 0)
        message = "Informe a senha de seguranca para subir de nivel. (Padrao: " + world->layout.securityPasswordDefault + ")";
    else
        message = std::string(wrong ? "Senha incorreta. " : "") + "Informe a senha de seguranca para subir de nivel.";
    // The message is handed over as markup, hence the escaping. The input field goes in as extra
    // body markup, and levelUpPassAction finds it again by its id "m-in".
    confirmModal("Senha de seguranca", escapeRml(message), "Subir nivel", "Cancelar",
                 [this](const std::string& act, const std::string& id) { levelUpPassAction(act, id); },
                 R"(<input id="m-in" class="text" type="password" maxlength="24" style="width: 100%;"/>)");
    // The field exists only once confirmModal has built the document, so the focus is set
    // afterwards.
    if (characterState->modalDoc)
        if (Rml::Element* input = characterState->modalDoc->GetElementById("m-in")) input->Focus();
}

void Game::levelUpPassAction(const std::string& act, const std::string&) {
    if (act == "cancel" || act == "outside") {
        modalClose();
    } else if (act == "go") {
        // Read before modalClose, because the field belongs to the modal's document.
        const std::string password =
            characterState->modalDoc ? getValueById(characterState->modalDoc, "m-in") : std::string();
        // An empty field leaves the dialog open and sends nothing.
        if (password.empty()) return;
        modalClose();
        sendManualLevelUp(password);
    }
}

void Game::sendManualLevelUp(const std::string& password) {
    CharacterState& c = *characterState;
    // The flags are reset before the call because levelUpEvent fills them while the request is
    // pending and levelUpRpcResult then judges the outcome by them. Clearing lastSayText makes a
    // text found there later one that arrived after this request.
    c.lvupPending = true;
    c.lvupPasswordAsked = false;
    c.lvupPasswordWrong = false;
    c.lvupLevelSeen = false;
    c.lastSayText.clear();
    // The arguments are a null followed by the options object; without a password the null goes
    // alone.
    json args = json::array({nullptr});
    if (!password.empty()) args.push_back(json{{"securityPassword", password}});
    if (net) net->rpc("manualLevelUp", std::move(args));
}

void Game::levelUpEvent(const std::string& event, const json& args) {
    CharacterState& c = *characterState;
    const json& payload = eventPayload(args);
    if (event == "onLevelUpNeedPassword") {
        // A password request counts only while a level-up of ours is pending.
        if (!c.lvupPending) return;
        c.lvupPasswordAsked = true;
        // "wrong" may come as a boolean, a number or a text; a missing member or another type
        // means the password is merely asked for, not refused.
        const json* wrong = jsonFind(payload, "wrong");
        if (!wrong) c.lvupPasswordWrong = false;
        else if (wrong->is_boolean()) c.lvupPasswordWrong = jsonAsBool(*wrong);
        else if (wrong->is_number()) c.lvupPasswordWrong = jsonAsDouble(*wrong) != 0.0;
        else if (wrong->is_string()) c.lvupPasswordWrong = std::atof(jsonAsString(*wrong).c_str()) != 0.0;
        else c.lvupPasswordWrong = false;
    } else if (event == "onPlayerLevelUp") {
        // The effect plays for every own level-up, but only one during a pending request counts as
        // its success.
        if (c.lvupPending) c.lvupLevelSeen = true;
        startActorFx(player.id, kLevelUpFx);
    } else if (event == "onScenePlayerLevelUp") {
        const std::int64_t id = jsonInt64(payload, "id", 0, kJsonDecimalText);
        // The own character is left out because onPlayerLevelUp already starts its effect.
        if (id > 0 && id != player.id) startActorFx(id, kLevelUpFx);
    } else if (event == "onSceneRecoverEffect") {
        const std::int64_t id = jsonInt64(payload, "id", 0, kJsonDecimalText);
        // A missing "eff" counts as 10013; values other than 10013 and 10014 start nothing.
        const int effect = jsonInt(payload, "eff", 10013, kJsonDecimalText);
        if (id > 0 && id != player.id && (effect == 10013 || effect == 10014)) startActorFx(id, effect);
    }
}

void Game::levelUpRpcResult(const std::string& method, bool, const json&) {
    CharacterState& c = *characterState;
    // The call's own result is not read: success and password requests are known from the events
    // noted in levelUpEvent, so those must have arrived before this runs.
    if (method != "manualLevelUp" || !c.lvupPending) return;
    c.lvupPending = false;
    // Copied before clearing, so the same text is not shown again by a later result.
    const std::string notice = c.lastSayText;
    c.lastSayText.clear();
    if (c.lvupPasswordAsked) {
        c.lvupNoPassword = false;
        // Starting from 0, two refusals each bring the prompt back; the third ends the attempt
        // with the server's text, if there was one.
        if (c.lvupPrompts < 2) {
            ++c.lvupPrompts;
            levelUpPassModal(c.lvupPasswordWrong);
        } else if (!notice.empty()) {
            showToast(notice);
        }
        return;
    }
    if (c.lvupLevelSeen) c.lvupNoPassword = true;
    if (!notice.empty()) showToast(notice);
    hud->statusDirty = true;
}

void Game::syncLevelUpButton() {
    if (!hudDoc) return;
    CharacterState& c = *characterState;
    const bool visible = manualLevelUpMode() && !battle->battleOpen;
    const bool can = canLevelUpNow();
    // The document is touched only when a value differs from the one last shown, which keeps
    // repeated calls cheap. Code that changes the "lvup" element elsewhere would leave these
    // remembered values out of step.
    if (can != c.lvupCanShown) {
        c.lvupCanShown = can;
        setClassById(hudDoc, "lvup", "off", !can);
    }
    if (testHooks().lvupLog.get()) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "LVUP lvl=%.0f lev=%.0f level_=%d within=%.0f span=%.0f exp=%.0f battleShow=%d inBattle=%d show=%d",
                      static_cast<double>(statByNames(*this, {"level"}, -1.0f)),
                      static_cast<double>(statByNames(*this, {"lev"}, -1.0f)), playerLevel,
                      static_cast<double>(statByNames(*this, {"expWithin"}, -1.0f)),
                      static_cast<double>(statByNames(*this, {"expSpan"}, -1.0f)),
                      static_cast<double>(statByNames(*this, {"exp"}, -1.0f)), battle->battleOpen ? 1 : 0,
                      player.inBattle ? 1 : 0, visible ? 1 : 0);
        // Logged only when the text changes, so repeated calls do not flood the log.
        if (c.lvupLogLine != line) {
            c.lvupLogLine = line;
            SDL_Log("%s", line);
        }
    }
    if (visible && can) {
        // Odd phases light the button: gameTime 1.0 falls in phase 1 (on), 2.0 in phase 2 (off).
        const bool phase = clampToInt<long long>(gameTime / kBlinkHalfPeriod) % 2 == 1;
        if (phase != c.lvupBlinkShown) {
            c.lvupBlinkShown = phase;
            setClassById(hudDoc, "lvup", "ov", phase);
        }
    }
    if ((visible ? 1 : 0) != c.lvupVisibleShown) {
        c.lvupVisibleShown = visible ? 1 : 0;
        setPropertyById(hudDoc, "lvup", "display", visible ? "block" : "none");
    }
}

}  // namespace qz
