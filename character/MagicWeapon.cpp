// The magic weapon's window: one entry point for its three views (the
// information and technique dialogs in the shared modal, the washing
// document), one action handler and the handling of its call results.
#include "character/CharacterState.h"
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "character/WeaponViews.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "util/Json.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

const char* const kDefaultWeaponName = "Arma Celestial";

// A number member truncated toward zero (0 when missing).
long long truncatedMember(const nlohmann::json& obj, const char* key) {
    return jsonAsInt64(nlohmann::json(jsonNumOr(obj, key, 0.0)), 0);
}

// Only an explicit boolean false is a refusal; a missing member or another type passes as
// accepted.
bool refused(const nlohmann::json& result, const char* key) {
    const nlohmann::json* m = jsonFind(result, key);
    return m && m->is_boolean() && !jsonAsBool(*m);
}

const char* const kCloseFooter = "<button class=\"btn\" data-act=\"close\">Fechar</button>";

}  // namespace

std::string statValueText(const nlohmann::json& value) {
    if (value.is_string()) return jsonAsString(value);
    if (!value.is_number()) return {};
    const double v = jsonAsDouble(value, 0.0);
    char buf[64];
    // Fractions get one decimal and whole numbers none: 12.5 stays "12.5", 12.0 becomes "12".
    if (v != std::trunc(v)) std::snprintf(buf, sizeof buf, "%.1f", v);
    else std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(jsonAsInt64(value, 0)));
    return buf;
}

// Gives an empty header for a null item, which makes mwRender leave the message line out.
std::string mwInfoHeader(const nlohmann::json* item) {
    if (!item || !item->is_object()) return {};
    // The larger of the two members counts: starLevel 3 with upgradeNum 5 shows "Crescimento
    // 5/20".
    const double growth = std::max(jsonNumOr(*item, "starLevel", 0.0), jsonNumOr(*item, "upgradeNum", 0.0));
    std::string header = "Crescimento " + std::to_string(jsonAsInt64(nlohmann::json(growth), 0)) + "/20";
    // The stage appears only when the item states a positive maximum.
    if (jsonNumOr(*item, "mwStageMax", 0.0) > 0.0)
        header += "  ·  Estágio " + std::to_string(truncatedMember(*item, "mwStage")) + "/" +
                  std::to_string(truncatedMember(*item, "mwStageMax"));
    const nlohmann::json& lines = jsonMember(*item, "statLines");
    if (lines.is_array())
        for (const nlohmann::json& line : lines) {
            if (!line.is_object()) continue;
            const std::string label = jsonString(line, "label");
            // The labels are matched as exact texts, so other stat lines are skipped and a renamed
            // label would drop out of the header.
            if (label != "HP" && label != "Velocidade") continue;
            header += "  ·  " + label + " " + statValueText(jsonMember(line, "value"));
        }
    return header;
}

std::string mwTechniqueRows(const nlohmann::json& techniques, int resetStones) {
    std::string rows;
    if (techniques.is_array())
        for (const nlohmann::json& t : techniques) {
            // Entries whose redefinable member is missing or 0 get no row; if none is left, the
            // placeholder row below is used.
            if (!t.is_object() || jsonNumOr(t, "redefinable", 0.0) == 0.0) continue;
            // The name falls back from curName to name and then to the skill's number, such as
            // "#42".
            std::string name = jsonString(t, "curName");
            if (name.empty()) name = jsonString(t, "name");
            if (name.empty()) name = "#" + std::to_string(truncatedMember(t, "skillId"));
            const long long level = truncatedMember(t, "level");
            // The level is drawn as that many strokes, not as a true Roman numeral: 3 gives
            // "(III)" and 4 gives "(IIII)". It stops at nine strokes, and a level below 1 reads as
            // blocked.
            const std::string levelText =
                level < 1 ? " (bloqueada)" : " (" + std::string(static_cast<std::size_t>(std::clamp(level, 1LL, 9LL)), 'I') + ")";
            // The "off" class only changes the look without stones; mwAction checks the count
            // again. The row's data-id is the technique's position, not its skill id, and comes
            // back as text in the click.
            rows += "<div class=\"opt row\"><span>Técnica: <span style=\"font-weight: bold; color: #7cf3ff;\">" +
                    escapeRml(name) + "</span><small style=\"opacity: 0.6;\">" + escapeRml(levelText) +
                    "</small></span><button class=\"" + std::string(resetStones < 1 ? "btn off" : "btn") +
                    "\" data-act=\"tech-reset\" data-id=\"" + std::to_string(truncatedMember(t, "position")) +
                    "\">Redefinir</button></div>";
        }
    if (rows.empty())
        rows = "<div class=\"dim\" style=\"font-size: 10dp; padding: 4dp;\">Nenhuma tecnica crescente.</div>";
    return rows;
}

// Mode 1 is the information dialog, 2 the washing document and 3 the technique dialog. State left
// from an earlier weapon is cleared first, then the data is requested and the view drawn.
void Game::mwOpen(int mode, std::int64_t instanceId, const std::string& name, const std::string& icon, int quality) {
    if (instanceId < 1) return;
    CharacterState& cs = *characterState;
    WeaponState& w = cs.weapon;
    w.mwInstanceId = instanceId;
    w.mwName = name;
    w.mwIcon = icon;
    w.mwQuality = quality;
    if (mode == 2) w.mwInfo = nullptr;
    w.mwPending = nullptr;
    w.mwBatch = nullptr;
    // Slots, locks, ranges and payment choice belong to one washing session, so opening the other
    // views leaves them alone.
    if (mode == 2) {
        for (json& slot : w.mwSlots) slot = nullptr;
        w.mwLocks = {false, false, false};
        w.mwRanges = json::object();
        w.mwActivateGold = 20;
        w.mwPayGold = false;
    }
    // Emptied so the first drawing cannot show another weapon's techniques; the getMWSkills result
    // fills the list and draws again.
    if (mode == 3) {
        w.mwTechniques = json::array();
        w.mwResetStones = 0;
    }
    cs.modalAction = [this](const std::string& act, const std::string& id) { mwAction(act, id); };
    cs.mwMode = mode;
    w.mwForward = nullptr;
    // The washing view keeps its own copy of the handler, apart from the shared modal's action;
    // magicWeaponRpcResult also takes it as the sign that a washing session is set up.
    if (mode == 2) w.mwForward = cs.modalAction;
    if (mode == 2) sendRpc("showMWInfo", json::array({nullptr, instanceId}));
    else if (mode == 3) sendRpc("getMWSkills", json::array({nullptr, instanceId}));
    // The handler and the mode are put back after drawing, so they hold even if showing the view
    // resets them. Without them clicks would not reach the right branch of mwAction.
    const CharacterState::Action keep = cs.modalAction;
    mwRender();
    cs.modalAction = keep;
    cs.mwMode = mode;
}

void Game::mwRender() {
    CharacterState& cs = *characterState;
    const WeaponState& w = cs.weapon;
    const std::string weaponName = w.mwName.empty() ? kDefaultWeaponName : w.mwName;
    if (cs.mwMode == 1) {
        // The item is looked up on each drawing, so the header follows the equipment as it is now;
        // in this mode only the instance id and name come from the stored state.
        const std::string header = mwInfoHeader(findEquippedById(w.mwInstanceId));
        const std::string message =
            header.empty() ? std::string() : "<span style=\"color: #ffcf66;\">" + escapeRml(header) + "</span>";
        const std::string body =
            "<div class=\"list\">"
            "<button class=\"opt\" data-act=\"grow\">Crescer <small>(sobe upgradeNum, gasta Santidade)</small></button>"
            "<button class=\"opt\" data-act=\"stage\">Ascender <small>(sobe estagio, gasta Santidade + Cristais)</small></button>"
            "<button class=\"opt\" data-act=\"tech\">Tecnicas da arma <small>(magias desenvolvidas)</small></button>"
            "</div>";
        modalShow(weaponName, message, body, kCloseFooter, cs.modalAction, 214.0f, 11.0f, false, "close");
    } else if (cs.mwMode == 3) {
        const std::string message =
            "Redefinir troca a técnica por uma nova nível 1 aleatória do mesmo grupo (1 Estrela do Vermelho "
            "Profundo). Na bolsa: <span style=\"font-weight: bold;\">" +
            std::to_string(w.mwResetStones) + "</span>";
        const std::string body = "<div class=\"list\">" + mwTechniqueRows(w.mwTechniques, w.mwResetStones) + "</div>";
        modalShow("Redefinir técnicas: " + weaponName, message, body, kCloseFooter, cs.modalAction, 214.0f, 11.0f,
                  false, "close");
    } else if (cs.mwMode == 2) {
        lavRender();
    }
}

void Game::mwAction(const std::string& act, const std::string& id) {
    CharacterState& cs = *characterState;
    WeaponState& w = cs.weapon;
    // Handled before the modes are told apart, so closing and clicking outside work the same in
    // all of them.
    if (act == "close" || act == "outside") {
        modalClose();
        return;
    }
    if (cs.mwMode == 1) {
        if (act == "grow") sendRpc("mWeaponUpgrade", json::array({nullptr, w.mwInstanceId}));
        else if (act == "stage") sendRpc("magicWeaponStage", json::array({nullptr, w.mwInstanceId}));
        else if (act == "tech") {
            // Copied before modalClose, so opening the technique view does not depend on what
            // closing does to the stored state.
            const std::string name = w.mwName;
            const std::int64_t instanceId = w.mwInstanceId;
            modalClose();
            mwOpen(3, instanceId, name, "", 0);
        }
    } else if (cs.mwMode == 2) {
        washAction(*this, act, id);
    } else if (cs.mwMode == 3) {
        // Without stones the click is dropped here. The id is the row's position as text and is
        // turned into a number for the call.
        if (act == "tech-reset" && w.mwResetStones > 0)
            sendRpc("magicWeaponResetSkill",
                    json::array({nullptr, w.mwInstanceId, nullptr, jsonAsInt64(json(id), 0, kJsonIntegerText)}));
    }
}

// Handles the results of all three views. Growth, stage and technique calls are dealt with here,
// and the remaining listed methods go to washRpcResult.
void Game::magicWeaponRpcResult(const std::string& method, bool ok, const json& result) {
    (void)ok;  // refusals are read from the result itself
    static const char* const kMethods[] = {"mWeaponUpgrade", "magicWeaponStage",  "getMWSkills",    "magicWeaponResetSkill",
                                           "showMWInfo",     "activateMWPro",     "succinctMW",     "succinctMWBatch",
                                           "pickSuccinctMW", "onSureSuccinctMW"};
    // Results of other calls leave before the mode or lastSayText is touched.
    if (std::none_of(std::begin(kMethods), std::end(kMethods), [&](const char* m) { return method == m; })) return;
    CharacterState& cs = *characterState;
    WeaponState& w = cs.weapon;
    // The mode can be 0 while the washing document is still on screen. Restoring 2 lets its
    // further clicks reach washAction.
    if (cs.mwMode == 0 && w.lavDoc && w.lavDoc->IsVisible() && w.mwForward) cs.mwMode = 2;
    const std::string message = jsonString(result, "message");
    // The server's own message wins over the built-in text.
    auto toast = [&](const char* fallback) { showToast(message.empty() ? fallback : message); };
    // Asks for an equipment refresh 0.2 after the current gameTime and marks the character data as
    // changed; calling it again before then only moves the moment.
    auto refreshEquipment = [&] {
        cs.equipRefreshAt = gameTime + 0.2;
        cs.charDirty = true;
    };
    if (method == "mWeaponUpgrade" || method == "magicWeaponStage") {
        toast(method == "mWeaponUpgrade" ? "Crescimento aplicado." : "Ascensao aplicada.");
        refreshEquipment();
    } else if (method == "getMWSkills") {
        // An answer that arrives after the technique view was left is not stored or drawn.
        if (cs.mwMode == 3) {
            const json& skills = jsonMember(result, "skills");
            // Anything but an array becomes an empty list, which shows as the placeholder row.
            w.mwTechniques = skills.is_array() ? skills : json::array();
            w.mwResetStones = static_cast<int>(truncatedMember(result, "resetStoneCount"));
            if (!result.is_object()) SDL_Log("[arma] resposta invalida de getMWSkills");
            mwRender();
        }
    } else if (method == "magicWeaponResetSkill") {
        // Either member being false refuses the reset. The early return skips the refresh and
        // keeps lastSayText.
        if (refused(result, "flag") || refused(result, "succ")) {
            toast("Falha ao redefinir.");
            return;
        }
        toast("Técnica redefinida.");
        // The reset changes the technique, so the list and the stone count are fetched anew, but
        // only while their view is open.
        if (cs.mwMode == 3) sendRpc("getMWSkills", json::array({nullptr, w.mwInstanceId}));
        refreshEquipment();
    } else if (!washRpcResult(*this, method, result)) {
        return;  // a refused wash leaves the server's last message in place
    }
    // Reached after growth, stage and technique list results, a successful reset and an accepted
    // wash; the early returns above skip it.
    cs.lastSayText.clear();
}

}  // namespace qz
