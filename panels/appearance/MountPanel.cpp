// The mount window's state: its clicks and the checks made before each call,
// the results of its six calls, the pushes of a new list and of mounting,
// and the mount list it shares with the character window, whose ridden
// appearance the player's own figure follows.
#include "panels/appearance/MountPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/appearance/AppearanceState.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Indexed by the "rules" action, which clamps its id to 0..2; a change in the number of texts must
// change that clamp too.
constexpr const char* kRules[3] = {
    "Crescimento da montaria:\n1. Quando a montaria sobe de nível, os atributos de base aumentam.\n"
    "2. Cada Poção de Crescimento dá de 1 a 3 pontos de experiência, com chance de dar 10.\n"
    "3. A ordem de evolução limita o nível máximo.",
    "Evolução da montaria:\n1. Evoluir gasta Poções de Evolução (da ordem 8 em diante, a avançada).\n"
    "2. O sucesso aumenta o bônus percentual; a falha aumenta o valor da sorte.\n"
    "3. O valor da sorte aumenta a chance de sucesso.\n4. O valor da sorte zera de um dia para o outro.",
    "Aparências:\n1. Comprando uma aparência você ganha essa imagem de montaria.\n"
    "2. Cada aparência tem bônus próprios, e os bônus de todas as que você tem se somam.\n"
    "3. As de prazo podem ser renovadas na aba Informações.\n4. Trocar a imagem montada não muda os atributos."};

// The gate at the top of rpc(): a call missing from this list has its reply ignored, so a new
// sendRpc in this panel needs its name here.
bool isMountMethod(const std::string& m) {
    return m == "getMountList" || m == "beginMounting" || m == "stopMounting" || m == "addMountExp" ||
           m == "addMountUpExp" || m == "renewMount";
}

std::int64_t idOf(const json& record) { return clampToInt<std::int64_t>(jsonNumOr(record, "id", 0.0)); }

// The digits of an id; anything else reads as 0 (a huge number saturates).
std::int64_t idText(const std::string& text) {
    if (text.empty()) return 0;
    const json parsed = jsonParse(text);
    return jsonAsInt64(parsed);
}

// Takes a long long so that an id from idText is clamped before it is narrowed: 9 gives 3, -1
// gives 0.
int clampTab(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 3)); }

double clockOf(const Game* game) { return game ? game->gameTime : 0.0; }

// The ridden mount's resource code in decimal: a positive number, or a
// text of digits as some services send it; empty for anything else.
std::string mountCodeOf(const json& list) {
    const json* code = jsonFind(list, "resCode");
    if (!code) return {};
    if (code->is_number()) {
        const double v = jsonAsDouble(*code);
        // Testing for at least 1 also turns away NaN, zero and negative numbers.
        return v >= 1.0 ? std::to_string(clampToInt<std::int64_t>(v)) : std::string();
    }
    if (!code->is_string()) return {};
    const std::string text = jsonAsString(*code);
    // Eighteen digits always fit a signed 64-bit integer; longer texts are refused rather than
    // cut.
    const bool digits = !text.empty() && text.size() <= 18 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A text of zeros alone counts as no code, in line with the number case; leading zeros before
    // another digit are kept.
    return digits && text.find_first_not_of('0') != std::string::npos ? text : std::string();
}

}  // namespace

std::string fmtStat(double x) {
    char buf[48];
    const double r = std::round(x);
    // The bound on r keeps the cast within long long. 2.996 is 0.004 from 3 and prints "3"; 2.99
    // is 0.01 away and goes on to the two-decimal form.
    if (std::isfinite(x) && std::fabs(x - r) < 0.005 && std::fabs(r) < 9.2e18)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(r));
    else if (std::isfinite(x) && std::fabs(x) < 1e15)
        std::snprintf(buf, sizeof buf, "%.2f", x);
    else
        std::snprintf(buf, sizeof buf, "%s", std::isnan(x) ? "0" : x > 0 ? "999999999999999" : "-999999999999999");
    return buf;
}

double jsonArrayNumAt(const json& object, const char* key, int index) {
    const json* list = jsonFind(object, key);
    // The sign is checked before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (!list || !list->is_array() || index < 0 || static_cast<std::size_t>(index) >= list->size()) return 0.0;
    const json& v = (*list)[static_cast<std::size_t>(index)];
    return jsonAsDouble(v);
}

std::string mountExpiryText(double epochSeconds) {
    // 3.2e11 seconds is a little over ten thousand years, so the cast below gets a finite,
    // moderate value and the year stays short enough for the buffer.
    if (!std::isfinite(epochSeconds) || std::fabs(epochSeconds) > 3.2e11) return {};
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    // localtime_r fills the caller's own struct and returns null on failure. Its months count from
    // 0 and its years from 1900, hence the additions below.
    if (!localtime_r(&t, &local)) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "Válido até: %02d/%02d/%04d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return buf;
}

float MountPanel::panelScale() {
    // The smallest labels are 9 dp: 9 px on a small window, 11 px on a larger one.
    return readablePanelScale(*this, 9.0f);
}

// Shows the shared list at once, if there is one, and still asks for a fresh one, whose reply
// replaces it through applyMountList. The tab is the one action() last saved in the appearance
// state.
void MountPanel::opened() {
    if (game) {
        tab = clampTab(game->appearanceState->mountPanelTab);
        const json& shared = sharedMountList(*game);
        if (shared.is_object() && !shared.empty()) data = shared;
    }
    requestList();
}

void MountPanel::alertBox(const std::string& text) {
    confirmBox("Montaria", text, "OK", [](bool) {}, false, "Cancelar");
}

void MountPanel::requestList() {
    // Cleared by the reply to getMountList, even a failed one, or by any list that applyMountList
    // accepts.
    loading = true;
    sendRpc("getMountList", json::array({nullptr}));
}

const json& MountPanel::skins() const {
    // Static, because the function returns a reference that must outlive the call.
    static const json kEmpty = json::array();
    const json* list = jsonFind(data, "skins");
    return list && list->is_array() ? *list : kEmpty;
}

// The pointer points into data, so it is valid only until applyMountList replaces the document;
// keep the id, not the pointer, across a call or a dialog.
const json* MountPanel::findSkin(std::int64_t id) const {
    for (const json& s : skins())
        if (s.is_object() && idOf(s) == id) return &s;
    return nullptr;
}

const json* MountPanel::pickRideSkin() {
    const json* pick = findSkin(selectedSkin);
    if (!(pick && jsonIsTrue(*pick, "owned"))) {
        pick = findSkin(clampToInt<std::int64_t>(jsonNumOr(data, "equip", 0.0)));
        if (!(pick && jsonIsTrue(*pick, "owned"))) {
            pick = nullptr;
            for (const json& s : skins())
                if (s.is_object() && jsonIsTrue(s, "owned")) {
                    pick = &s;
                    break;
                }
        }
    }
    // The selection is rewritten even when a fallback was picked, and becomes 0 when no appearance
    // is owned. The "ride" action relies on this: it sends selectedSkin, not the returned record.
    selectedSkin = pick ? idOf(*pick) : 0;
    return pick;
}

bool MountPanel::isRiding() const { return jsonNumOr(data, "on", 0.0) == 1.0; }

// Runs one click. The checks use the last list received and only spare a pointless call; the
// outcome comes back through rpc().
void MountPanel::action(const std::string& act, const std::string& id) {
    if (act.empty()) return;
    // The framework marks a clicked panel dirty; a scripted action gets the same.
    dirty = true;
    const double now = clockOf(game);
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = clampTab(idText(id));
        if (game) game->appearanceState->mountPanelTab = tab;
    } else if (act == "skin") {
        selectedSkin = idText(id);
    } else if (act == "rules") {
        alertBox(kRules[std::clamp<std::int64_t>(idText(id), 0, 2)]);
    } else if (act == "sprev") {
        shopPage = std::max(0, shopPage - 1);
    } else if (act == "snext") {
        // The cap only keeps the counter from overflowing, as the number of pages is not known
        // here.
        if (shopPage < 1000000) ++shopPage;
    } else if (act == "ride") {
        if (!pickRideSkin()) {
            alertBox("Escolha a imagem de montaria para montar.");
            return;
        }
        // Refuses only the mount already being ridden; choosing another while riding goes on to
        // beginMounting.
        if (isRiding() && clampToInt<std::int64_t>(jsonNumOr(data, "equip", 0.0)) == selectedSkin) {
            say("Você já está montado.");
            return;
        }
        // Both times are set together so that the view is rebuilt when the ride and rest buttons
        // become usable again. The reply does not shorten the wait.
        busyUntil = refreshAt = now + 2.5;
        sendRpc("beginMounting", json::array({selectedSkin}));
    } else if (act == "rest") {
        if (!isRiding()) return;
        busyUntil = refreshAt = now + 2.5;
        sendRpc("stopMounting", json::array({nullptr}));
    } else if (act == "feed") {
        const std::int64_t n = idText(id);
        const double level = jsonNumOr(data, "level", 0.0);
        // The final limit is tested before that of the current order, so each gets its own
        // message: level 30 with levelCap 30 and maxLevel 80 reaches the second. With no list
        // loaded all read 0, and 0 >= 0 stops the call here.
        if (level >= jsonNumOr(data, "maxLevel", 0.0)) {
            alertBox("A montaria já está no nível máximo.");
        } else if (level >= jsonNumOr(data, "levelCap", 0.0)) {
            // One feeding needs one potion in stock; any other n needs ten.
            alertBox("O nível atingiu o limite da ordem atual.");
        } else if (jsonNumOr(data, "have3804", 0.0) < (n == 1 ? 1.0 : 10.0)) {
            alertBox("Faltam Poções de Crescimento das Montarias.");
        } else {
            sendRpc("addMountExp", json::array({n}));
        }
    } else if (act == "evolve") {
        if (jsonNumOr(data, "upLv", 0.0) >= jsonNumOr(data, "advMaxLevel", 0.0)) {
            alertBox("Ordem máxima alcançada.");
            return;
        }
        // The list names the potion this step costs, and that choice decides which stock is
        // compared with "cost".
        const double stock = jsonNumOr(data, jsonNumOr(data, "costItem", 0.0) == 6273.0 ? "have6273" : "have3805", 0.0);
        if (stock < jsonNumOr(data, "cost", 0.0)) {
            alertBox("Poções de evolução insuficientes.");
            return;
        }
        sendRpc("addMountUpExp", json::array({nullptr}));
    } else if (act == "buy" || act == "renew") {
        // Buying takes the appearance from the clicked button, renewing takes the selected one.
        const std::int64_t skinId = act == "buy" ? idText(id) : selectedSkin;
        const json* skin = findSkin(skinId);
        // Without a positive price nothing is offered; a missing "gold" reads as 0 and ends here.
        if (!skin || !(jsonNumOr(*skin, "gold", 0.0) > 0.0)) return;
        const std::string question = "Gastar " + fmtNumber(jsonNumOr(*skin, "gold", 0.0)) + " de ouro para " +
                                     (act == "renew" ? "renovar " : "comprar ") + jsonStr(*skin, "name") +
                                     (jsonNumOr(*skin, "effectiveTime", 0.0) > 0.0 ? " por um mês" : "") + "?";
        // The callback holds the id and not the skin pointer, because a new list may replace data
        // while the question is open.
        confirmBox("Montaria", question, "Tenho certeza",
                   [this, skinId](bool yes) {
                       if (yes) sendRpc("renewMount", json::array({skinId}));
                   },
                   false, "Cancelar");
    }
}

void MountPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (!isMountMethod(method)) return;
    const json& r = unwrapResult(result);
    const std::string message = jsonStr(r, "message");
    // A reply can arrive and still be a refusal: "flag" false counts as a failure, a missing flag
    // as success.
    const bool failed = !ok || !jsonBool(r, "flag", true);
    if (method == "getMountList") {
        loading = false;
        if (failed) {
            if (!message.empty()) say(message);
        } else {
            applyMountList(r);
        }
        dirty = true;
        // Must return here: the shared ending below asks for the list again, which would make each
        // list reply cause another request.
        return;
    }
    if (failed) {
        say(message.empty() ? std::string("Não foi possível concluir a ação da montaria.") : message);
    } else {
        // The service's own text wins over the fixed ones; feeding, evolving and renewing have no
        // fixed text and stay silent without it.
        if (!message.empty())
            say(message);
        else if (method == "beginMounting")
            say("Montado.");
        else if (method == "stopMounting")
            say("Você desceu da montaria.");
        // An addExp of 10 shows "+10 de experiência" for two seconds; refreshAt gets the same time
        // so that a rebuild then takes the line away.
        if (method == "addMountExp" && jsonNumOr(r, "addExp", 0.0) > 0.0) {
            expText = "+" + fmtStat(jsonNumOr(r, "addExp", 0.0)) + " de experiência";
            expCrit = jsonNumOr(r, "crits", 0.0) > 0.0;
            expShownUntil = refreshAt = clockOf(game) + 2.0;
        }
    }
    // Done after a refusal too, since a reply that carries "skins" still holds a usable list.
    if (r.is_object() && r.contains("skins")) applyMountList(r);
    // These calls can change the potions or gold held, so the inventory is reloaded whatever the
    // outcome.
    if (game && (method == "addMountExp" || method == "addMountUpExp" || method == "renewMount"))
        game->scheduleInventoryReload(0.2);
    dirty = true;
    requestList();
}

void MountPanel::event(const std::string& name, const json& payload) {
    if (name == "updateMountList") {
        // The list may come bare or as the first element of an argument array.
        applyMountList(payload.is_array() && !payload.empty() ? payload.front() : payload);
    } else if (name == "onMountOn" || name == "onMountOff") {
        // Skipped while the window is closed, as opened() asks for a full list anyway.
        if (!open || !game || !payload.is_array() || payload.empty()) return;
        // The push also names other characters; only the player's own id may change this state.
        if (clampToInt<std::int64_t>(jsonNumOr(payload.front(), "cid", 0.0)) != game->player.id) return;
        // Indexing by key would throw on an array and turn a null document into an object holding
        // nothing but "on".
        if (!data.is_object()) return;
        data["on"] = name == "onMountOn" ? 1.0 : 0.0;
        dirty = true;
    }
}

void MountPanel::applyMountList(const json& list) {
    // Anything without "skins" is dropped whole, so a bad document leaves the previous list
    // standing.
    if (!list.is_object() || !list.contains("skins")) return;
    // Must come before isRiding() below, which reads "on" from data and not from the argument.
    data = list;
    loading = false;
    if (game) {
        sharedMountList(*game) = list;
        markCharacterDirty(*game);
        const std::string code = mountCodeOf(list);
        // A rested mount may still have a code in the list, so the figure gets it only while
        // riding.
        const std::string mount = isRiding() ? code : std::string();
        // The sprite is dropped only when the code changes: a repeated list keeps the current one,
        // while resting or switching clears it so that the former mount is not drawn.
        if (mount != game->player.mountResCode) {
            game->player.mountResCode = mount;
            game->player.mountSprite = nullptr;
        }
    }
    dirty = true;
}

}  // namespace qz
