// The fairy list panel's state, the dispatch of its clicks, the calls it
// sends, and what it does with their answers and with the fairy pushes.
#include "panels/fairies/ElfPanel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelText.h"
#include "panels/fairies/FairyRecords.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The calls whose answers rpc() treats as results of a player's action. A new action call has to
// be added here, or rpc() drops its answer without a notice or a reload.
constexpr const char* kActionMethods[] = {"changeFairyState", "fairyGrowUp", "addFairyExp", "setFairyRes",
                                          "onSkill",          "upFairySkill", "fairySkillConfigChange"};
constexpr const char* kRefused = "O servidor recusou a ação.";

bool isActionMethod(const std::string& m) {
    return std::any_of(std::begin(kActionMethods), std::end(kActionMethods), [&](const char* k) { return m == k; });
}

// A record without an id gives 0, which the panel uses to mean that there is no fairy.
std::int64_t idOf(const json& record) { return jsonInt64(record, "id", 0, kJsonLoose); }

// A leading, optionally signed, decimal number; nothing readable gives 0.
std::int64_t leading64(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }
// Reading stops at the first character that is not a digit, so "3:10" gives 3, and the "food"
// action relies on that. The value is clamped because a long long can exceed what an int holds.
int leading32(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

// Runs a dialog's answer on the panel only while it still exists.
template <class F>
auto onPanel(Game* game, F f) {
    // The closure keeps the game pointer and finds the panel again by key at the moment of the
    // answer, since a captured panel pointer could dangle if the panel were gone by then. The
    // dialog's arguments are passed on after the panel.
    return [game, f](auto... args) {
        if (!game) return;
        auto it = game->sysPanels.find("elfo");
        if (it == game->sysPanels.end()) return;
        if (auto* p = dynamic_cast<ElfPanel*>(it->second.get())) f(*p, args...);
    };
}

}  // namespace

ElfPanel::ElfPanel() = default;
ElfPanel::~ElfPanel() = default;

// Without a game the clock stands at 0, so a reload or repaint scheduled from it never falls due.
double ElfPanel::now() const { return game ? game->gameTime : 0.0; }

void ElfPanel::toast(const std::string& text) {
    if (!game) return;
    game->showToast(text);
    if (testHooks().sayLog.get()) std::fprintf(stderr, "[say] %s\n", text.c_str());
}

// Returns copies of the list's objects in fairyOrder. The sort is stable, so fairies that compare
// equal keep the order in which the list arrived and rows do not swap places between drawings.
std::vector<json> ElfPanel::sortedFairies() const {
    std::vector<json> out;
    if (fairies.is_array())
        for (const json& f : fairies)
            if (f.is_object()) out.push_back(f);
    std::stable_sort(out.begin(), out.end(), fairyOrder);
    return out;
}

// Returns the selected fairy and repairs the selection on the way, which is why it is not const.
// If selectedId is no longer listed, the active fairy is taken, or else the first one, and
// listPage turns to its page: index 7 opens page 1, counted from 0. An empty list resets
// selectedId to 0 and gives an empty object.
json ElfPanel::currentFairy() {
    const std::vector<json> list = sortedFairies();
    if (list.empty()) {
        selectedId = 0;
        return json::object();
    }
    for (const json& f : list)
        if (idOf(f) == selectedId) return f;
    std::size_t index = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (idOf(list[i]) == activeId) {
            index = i;
            break;
        }
    selectedId = idOf(list[index]);
    listPage = static_cast<int>(index / 5);
    return list[index];
}

// A payload without a "list" array keeps the fairies already held, while activeId is always taken
// anew and falls to 0 when absent.
void ElfPanel::adoptFairyList(const json& payload) {
    if (!payload.is_object()) return;
    if (auto it = payload.find("list"); it != payload.end() && it->is_array()) fairies = *it;
    activeId = jsonInt64(payload, "activeId", 0, kJsonLoose);
    dirty = true;
}

// The answer comes back through rpc() under the same method name and replaces the list there.
void ElfPanel::reloadFairies() { sendRpc("initCharFairy", json::array({nullptr})); }

// Adds up the stacks of one template across the bag. A missing game, inventory or item list counts
// as none.
int ElfPanel::bagCount(int templateId) const {
    if (!game || !game->inventory.is_object()) return 0;
    auto items = game->inventory.find("items");
    if (items == game->inventory.end() || !items->is_array()) return 0;
    // Each stack is clamped, and so is their sum: a hostile list of huge
    // stacks holds at the cap instead of wrapping past what an int holds.
    long long total = 0;
    for (const json& item : *items) {
        // Items may name their template under either key; "itemId" is read only as the fallback
        // for "templateId".
        const int tid = jsonIntField(item, "templateId", jsonIntField(item, "itemId", 0));
        if (tid != templateId) continue;
        // The quantity is looked for under three names in turn, and an item with none of them
        // counts as one.
        const double qty = jsonNumOr(item, "stackNum", jsonNumOr(item, "count", jsonNumOr(item, "num", 1)));
        // The quantity is clamped as a double before the cast. The sum then never goes beyond 3e9
        // in a long long and is cut to 2e9, which fits the int returned.
        total = std::clamp(total + static_cast<long long>(std::clamp(qty, -1e9, 1e9)), -2000000000LL, 2000000000LL);
    }
    return static_cast<int>(total);
}

// An unknown id gives a null value rather than an empty object, so callers must test is_object()
// before reading fields.
json ElfPanel::fairyById(std::int64_t id) const {
    if (fairies.is_array())
        for (const json& f : fairies)
            if (f.is_object() && idOf(f) == id) return f;
    return nullptr;
}

// A disabled button only gains the "off" class and keeps its data-act, so the markup alone does
// not stop the click; action() makes its own check, as "cfgsave" and "grow" do. Label and id are
// escaped, but act and style are inserted as given.
std::string ElfPanel::pageButton(const std::string& label, const std::string& act, const std::string& id, bool enabled,
                                 bool mini, const std::string& style) {
    std::string out = "<button class=\"btn" + std::string(mini ? " mini" : "") + (enabled ? "" : " off") +
                      "\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\"";
    if (!style.empty()) out += " style=\"" + style + "\"";
    return out + ">" + escRml(label) + "</button>";
}

std::string ElfPanel::qualitySpan(int quality, const std::string& text) {
    return std::string("<span style=\"color:") + qualityColour(quality) + ";\">" + escRml(text) + "</span>";
}

std::string ElfPanel::iconPathOf(const json& record) {
    const std::string code = jsonStrOr(record, "iconCode", "");
    return code.empty() ? std::string() : iconPath(code);
}

// The list already held stays on view until the reload is answered.
void ElfPanel::opened() {
    subPage.clear();
    sideScroll = 0.0f;
    reloadFairies();
}

// Neither rpc() nor event() handles the inventory's arrival, so a repaint is scheduled 0.6 later
// to show the new amounts.
void ElfPanel::refreshInventory() {
    requestApi("/api/bootstrap/inventory", "qz:inventory");
    repaintAt = now() + 0.6;
}

// Switches the side page and clears the old notice and scroll position. "detail" works as a
// toggle, so a second click closes it; the other keys open their page again.
void ElfPanel::openSub(const std::string& key) {
    if (key == "detail" && subPage == "detail") {
        subPage.clear();
        noticeText.clear();
        sideScroll = 0.0f;
        dirty = true;
        return;
    }
    subPage = key;
    noticeText.clear();
    sideScroll = 0.0f;
    if (key == "skin") {
        // The styles are emptied first, so that an earlier list does not show while the new one is
        // being fetched.
        looks = json::array();
        sendRpc("getFairyResAndList", json::array({nullptr}));
    }
    if (key == "feed" || key == "skills") refreshInventory();
    dirty = true;
}

// Writes the same shape loadSkillConfig reads: keys "0" to "2" with five ids each, 0 for an empty
// position, plus "select". configChanged is left alone here; rpc() clears it once the server
// accepts, so a refused save keeps the edits.
void ElfPanel::saveSkillConfig() {
    json config = json::object();
    for (int row = 0; row < 3; ++row) {
        json ids = json::array();
        for (int pos = 0; pos < 5; ++pos) ids.push_back(skillSlots[row][pos]);
        config[std::to_string(row)] = std::move(ids);
    }
    config["select"] = selectedRow;
    // The edits belong to the fairy they were loaded for, so configFairyId is sent here and must
    // not have been reset yet.
    sendRpc("fairySkillConfigChange", json::array({nullptr, configFairyId, config}));
}

// The way out of the sequence page: runs the given step at once when nothing is unsaved, otherwise
// after the dialog is answered. Yes saves first and no discards the edits, but both answers go on
// to the step, so the second button does not keep the page open.
void ElfPanel::leaveConfig(std::function<void(ElfPanel&)> then) {
    if (subPage == "config" && configChanged) {
        confirmBox("Configuração de habilidades", "A configuração mudou, mas não Salvar, é agora Salvar?", "Salvar",
                   onPanel(game, [then](ElfPanel& p, bool yes) {
                       // Saving has to come before the reset below, because the call takes its
                       // fairy id from configFairyId.
                       if (yes) p.saveSkillConfig();
                       p.configFairyId = 0;
                       p.configChanged = false;
                       if (then) then(p);
                   }),
                   false, "Cancelar");
        return;
    }
    // With the id at 0, the next drawing of the page loads the sequences from the fairy's record
    // again.
    configFairyId = 0;
    configChanged = false;
    if (then) then(*this);
}

// A click on a filled position empties it; a click on an empty one puts the picked skill there, or
// does nothing if none is picked. The id "1:2" means the third position of the second sequence.
void ElfPanel::placeSkill(const std::string& id) {
    const std::size_t colon = id.find(':');
    int row = leading32(id), pos = leading32(id);
    if (colon != std::string::npos) row = leading32(id.substr(0, colon)), pos = leading32(id.substr(colon + 1));
    // Both numbers come from the markup as text and index a fixed 3 by 5 array, so they are forced
    // into range before use.
    row = std::clamp(row, 0, 2);
    pos = std::clamp(pos, 0, 4);
    std::int64_t& slot = skillSlots[row][pos];
    if (slot != 0) {
        slot = 0;
    } else {
        if (pickedSkill == 0) return;
        // A skill may stand only once within a sequence, though other sequences may hold it too. A
        // refusal returns before the slot or configChanged is touched.
        for (int p = 0; p < 5; ++p)
            if (p != pos && skillSlots[row][p] == pickedSkill) {
                noticeText = "As habilidades de um-like não podem ser colocadas na mesma fila Um！";
                noticeKind = "error";
                dirty = true;
                return;
            }
        slot = pickedSkill;
    }
    configChanged = true;
    noticeText.clear();
    dirty = true;
}

// Dispatches a click by its data-act. Closing, picking and paging work without a fairy; everything
// after the id test below needs one. Server calls are only sent here, and their results arrive in
// rpc().
void ElfPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        leaveConfig([](ElfPanel& p) {
            p.subPage.clear();
            p.open = false;
        });
        return;
    }
    const json fairy = currentFairy();
    if (act == "pick") {
        selectedId = leading64(id);
        // Resetting the id makes loadSkillConfig read the newly picked fairy's sequences.
        configFairyId = 0;
        configChanged = false;
        dirty = true;
        return;
    }
    if (act == "page") {
        // The page may leave its range here; mainView clamps it before drawing.
        listPage += leading32(id);
        dirty = true;
        return;
    }
    const std::int64_t fairyId = idOf(fairy);
    if (fairyId == 0) return;
    if (act == "state") {
        const int state = jsonIntField(fairy, "state", 0);
        const int bound = jsonIntField(fairy, "binded", 0);
        // Only activating a fairy that is not yet bound needs the player's consent, since that
        // binds it. Sending a guarding fairy to rest, or activating a bound one, goes out at once.
        if (state == 1 || bound != 0) {
            sendRpc("changeFairyState", json::array({nullptr, fairyId, state == 1 ? 0 : 1}));
        } else {
            // The dialogs capture the fairy's id by value, so the answer applies to the fairy that
            // was asked about even if another is selected meanwhile.
            confirmBox("Elfo", "A ativação do elf será automaticamente vinculada para se certificar de ativar?",
                       "Confirmar", onPanel(game, [fairyId](ElfPanel& p, bool yes) {
                           if (yes) p.sendRpc("changeFairyState", json::array({nullptr, fairyId, 1}));
                       }),
                       false, "Cancelar");
        }
    } else if (act == "sub") {
        // Leaving the sequence page for another one goes through leaveConfig, so unsaved edits
        // raise the question first. Clicking "config" again while on it skips that and keeps the
        // edits.
        if (subPage == "config" && id != "config")
            leaveConfig([id](ElfPanel& p) { p.openSub(id); });
        else
            openSub(id);
    } else if (act == "subclose") {
        leaveConfig([](ElfPanel& p) {
            p.subPage.clear();
            p.noticeText.clear();
            p.sideScroll = 0.0f;
            p.dirty = true;
        });
    } else if (act == "grow") {
        const int mode = leading32(id);
        // Checked before the dialog for mode 2, so the player is not asked to confirm a training
        // the purse cannot pay for.
        if (const double missing = growShortfall(mode); missing > 0) {
            // The button already reads that the purse is short; nothing is sent.
            SDL_Log("ELFO: treino %d recusado: faltam %.0f de %s", mode, missing, mode == 0 ? "prata" : "ouro");
            return;
        }
        if (mode == 2) {
            confirmBox("Crescendo", "Você tem certeza de que deseja usar o treinamento avançado? (200 vezes 20 do ouro)",
                       "Confirmar", onPanel(game, [fairyId](ElfPanel& p, bool yes) {
                           if (yes) p.sendRpc("fairyGrowUp", json::array({nullptr, fairyId, 2}));
                       }),
                       false, "Cancelar");
        } else {
            sendRpc("fairyGrowUp", json::array({nullptr, fairyId, mode}));
        }
    } else if (act == "food") {
        // The id is "fruit:count": "3:10" feeds ten of fruit 3, and a bare "3" feeds one. A count
        // below 1 is raised to 1. The call takes the two the other way round, count before fruit.
        const std::size_t colon = id.find(':');
        const int fruit = leading32(id);
        const int count = colon == std::string::npos ? 1 : std::max(1, leading32(id.substr(colon + 1)));
        sendRpc("addFairyExp", json::array({nullptr, fairyId, count, fruit}));
    } else if (act == "skinon") {
        // The three style actions share setFairyRes and differ in the last argument: 1 activates a
        // style for gold after a confirmation, 0 shows one and 2 hides it. None of them sends a
        // fairy id.
        const int style = leading32(id);
        confirmBox("Elfo Vestir", "Certifique-se de gastar 188OuroAtivar esse estilo genial？", "Ativar",
                   onPanel(game, [style](ElfPanel& p, bool yes) {
                       if (yes) p.sendRpc("setFairyRes", json::array({nullptr, style, 1}));
                   }),
                   false, "Cancelar");
    } else if (act == "skinshow") {
        sendRpc("setFairyRes", json::array({nullptr, leading32(id), 0}));
    } else if (act == "skinhide") {
        sendRpc("setFairyRes", json::array({nullptr, 0, 2}));
    } else if (act == "learn") {
        sendRpc("onSkill", json::array({nullptr, fairyId, leading32(id)}));
    } else if (act == "skillup") {
        sendRpc("upFairySkill", json::array({nullptr, fairyId, leading32(id)}));
    } else if (act == "cfgpick") {
        const std::int64_t skill = leading64(id);
        // Picking the same skill a second time drops it again.
        pickedSkill = pickedSkill == skill ? 0 : skill;
        dirty = true;
    } else if (act == "cfgslot") {
        placeSkill(id);
    } else if (act == "cfguse") {
        selectedRow = leading32(id);
        configChanged = true;
        dirty = true;
    } else if (act == "cfgnouse") {
        // Works as a toggle: a second click on "Sem uso" puts the first sequence back in use.
        selectedRow = selectedRow != -1 ? -1 : 0;
        configChanged = true;
        dirty = true;
    } else if (act == "cfgsave") {
        if (configChanged) saveSkillConfig();
    }
}

// How much money (mode 0) or gold (other modes) is missing for a training, or 0 when it can be
// paid. Mode 1 costs 10 gold, so with 4 held the result is 6. If the purse is unknown it reads as
// -1 and the result is 0, which leaves the decision to the server.
double ElfPanel::growShortfall(int mode) const {
    const double price = mode == 0 ? 100000.0 : mode == 1 ? 10.0 : 200.0;
    const double held = game ? jsonDouble(jsonMember(game->inventory, "currencies"), mode == 0 ? "money" : "gold", -1.0)
                             : -1.0;
    return held >= 0.0 && held < price ? price - held : 0.0;
}

// Puts the growth notice together and reports through critical whether there was a crit of either
// kind. Counts in brackets appear only for two or more rolls: 20 rolls with 2 small crits and 1
// big one add "(x2)" and "(x1)", while a single roll shows the texts alone.
std::string ElfPanel::growthMessage(const json& result, bool& critical) {
    const double gained = jsonNumOr(result, "gexpGained", 0);
    const double rolls = jsonNumOr(result, "rolls", 1);
    // Clamping each count to 1e9 keeps the casts defined and lets the sum of both fit in an int.
    const int small = static_cast<int>(std::clamp(jsonNumOr(result, "smallCrits", 0), -1e9, 1e9));
    const int big = static_cast<int>(std::clamp(jsonNumOr(result, "bigCrits", 0), -1e9, 1e9));
    const std::string sep = " \xC2\xB7 ";
    std::string text = "+" + numText(gained) + " Ponto de Crescimento";
    if (small >= 1) {
        text += sep + "small crit, desta vez para obter dez vezes o ponto de crescimento";
        if (rolls >= 2) text += " (x" + std::to_string(small) + ")";
    }
    if (big > 0) {
        text += sep + "Great crit, elf level +1";
        if (rolls >= 2) text += " (x" + std::to_string(big) + ")";
    }
    critical = small + big >= 1;
    return text;
}

// Handles the answers to the panel's calls. The two loading calls return early; action calls go on
// to set a notice or a message, and end by reloading the fairies whether they succeeded or not.
void ElfPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initCharFairy") {
        // A failed load leaves the list as it was.
        if (ok) adoptFairyList(unwrapResultCopy(result));
        return;
    }
    if (method == "getFairyResAndList") {
        const json value = unwrapResultCopy(result);
        if (ok && value.is_object() && value.contains("list")) {
            looks = value["list"];
        } else if (!ok) {
            noticeText = "Falha ao carregar estilos.";
            noticeKind = "error";
        }
        dirty = true;
        return;
    }
    if (!isActionMethod(method)) return;
    const json value = unwrapResultCopy(result);
    const std::string msg = jsonStrOr(value, "message", "");
    // An action fails either because the call itself failed or because the answer carries a false
    // "flag"; an answer without the flag counts as success.
    const bool failed = !ok || !jsonBool(value, "flag", true);
    // Changing the state reports through say() or toast() and leaves the side page's notice
    // untouched.
    if (method == "changeFairyState") {
        if (failed) say(msg.empty() ? kRefused : msg);
        else if (!msg.empty()) toast(msg);
    } else if (failed) {
        noticeKind = "error";
        // The server's own message comes first; without one, the text tells a refusal (ok is true)
        // from a failed call.
        noticeText = !msg.empty() ? msg : ok ? kRefused : "Falha ao comunicar com o servidor.";
        dirty = true;
    } else if (method == "fairyGrowUp") {
        bool critical = false;
        noticeText = growthMessage(value, critical);
        noticeKind = critical ? "crit" : "ok";
        dirty = true;
        toast(noticeText);
    } else {
        noticeText = msg;
        noticeKind = "ok";
        dirty = true;
        if (!msg.empty()) toast(msg);
        if (method == "fairySkillConfigChange") {
            configChanged = false;
            configFairyId = 0;
        }
    }
    // These calls concern items in the bag. The failure branches above do not return, so the
    // inventory is refreshed after a refusal too.
    if (method == "addFairyExp" || method == "onSkill" || method == "upFairySkill") refreshInventory();
    if (subPage == "skin") sendRpc("getFairyResAndList", json::array({nullptr}));
    reloadFairies();
    dirty = true;
}

// Handles the server's pushes. Some arrive as an array of arguments and some as a bare value, so
// value is the first argument or the payload itself. Most pushes carry no full record and only
// schedule a reload.
void ElfPanel::event(const std::string& name, const json& payload) {
    const json& value = payload.is_array() && !payload.empty() ? payload.front() : payload;
    if (name == "onInitCharFairy") {
        adoptFairyList(value);
    } else if (name == "onGetFairyResAndList") {
        const json& looksAnswer = unwrapResult(value);
        if (looksAnswer.is_object() && looksAnswer.contains("list")) looks = looksAnswer["list"];
        dirty = true;
    } else if (name == "onAddFairy") {
        const std::string fairyName = jsonStrOr(value, "name", "");
        if (!fairyName.empty()) say("Obter " + fairyName);
        // The reload is delayed a little, and each further push moves the time again, so a burst
        // of pushes ends in one call.
        reloadAt = now() + 0.15;
    } else if (name == "onFairyOn" || name == "onFairyOff" || name == "onDelFairy" || name == "onFairyGrow" ||
               name == "onSetFairyRes") {
        reloadAt = now() + 0.15;
    } else if (name == "onUpdateFairy") {
        // The push is the triple id, field, new value; anything shorter is ignored.
        if (!payload.is_array() || payload.size() < 3) return;
        const std::int64_t id = payload[0].is_number() ? jsonAsInt64(payload[0]) : 0;
        const std::string field = jsonAsString(payload[1]);
        const double v = jsonAsDouble(payload[2], 0, kJsonDecimalText);
        if (field == "exp") {
            const json record = fairyById(id);
            if (record.is_object()) {
                // The push gives the new total, so the gain is measured against the record still
                // held, before the reload replaces it: from 500 to 650 the message says 150. A
                // total that did not rise says nothing.
                const double gain = v - jsonNumOr(record, "exp", 0);
                if (gain > 0) say(jsonStrOr(record, "name", "") + " obter " + numText(gain) + " experiência");
            }
        }
        reloadAt = now() + 0.15;
    } else if (name == "fairyEndureAlert") {
        double tid = 0;
        if (payload.is_array() && !payload.empty() && payload[0].is_number()) tid = jsonAsDouble(payload[0]);
        std::string fairyName;
        // The alert identifies the fairy by tid rather than id, so the name is looked up by that
        // field; with no match the message goes out without a name.
        if (fairies.is_array())
            for (const json& f : fairies)
                if (f.is_object() && jsonInt64(f, "tid", 0, kJsonLoose) == static_cast<std::int64_t>(tid))
                    fairyName = jsonStrOr(f, "name", "");
        say("Seu espírito de guarda" + fairyName + "Saciedade será muito baixa！");
    }
}

// Runs the timers first, as they may set dirty, and then rebuilds the panel only if something
// changed.
void ElfPanel::render() {
    // 0 means that no reload is scheduled; the time is cleared before the call so that it fires
    // once.
    if (reloadAt > 0.0 && reloadAt <= now()) {
        reloadAt = 0.0;
        reloadFairies();
    }
    if (repaintAt > 0.0 && repaintAt <= now()) {
        repaintAt = 0.0;
        dirty = true;
    }
    // While a portrait is missing the panel is drawn again at most every 0.25, and each drawing
    // asks for the image anew.
    if (imagesPending && now() >= imageRetryAt) {
        dirty = true;
        imageRetryAt = now() + 0.25;
    }
    if (!dirty) return;
    dirty = false;
    // Must be cleared before drawing: fairyPortrait sets it again during mainView() for images
    // still missing, and clearing it afterwards would stop the retries.
    imagesPending = false;
    mainView();
    sideWindow();
}

}  // namespace qz
