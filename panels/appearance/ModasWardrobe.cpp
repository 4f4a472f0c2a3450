// The fashion wardrobe's document and what keeps it current: the request on
// opening, the pushes of a new document and of a change of the worn dresses,
// the results of the wardrobe's own calls, drag scrolling, and the frame the
// tab bodies are drawn in.
#include "panels/appearance/Modas.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include <SDL.h>

namespace qz {
namespace {

using json = nlohmann::json;

// A push's document: the payload itself, or the last element of a non-empty
// array, as an object (empty when it is none).
json payloadObject(const json& payload) {
    const json& value = payload.is_array() && !payload.empty() ? payload.back() : payload;
    return jsonAsObject(value);
}

// A flag of an entry that must be a JSON boolean: anything else reads as the
// default and is counted, so that one bad entry does not stop the others.
bool entryFlag(const json& entry, const char* key, bool fallback, int& malformed) {
    const json* value = jsonFind(entry, key);
    if (!value) return fallback;
    if (value->is_boolean()) return jsonAsBool(*value, fallback);
    ++malformed;
    return fallback;
}

}  // namespace

const char* Modas::documentFile() { return "modas.rml"; }

void Modas::requestWardrobe() { sendRpc("getModasWardrobe", json::array({nullptr})); }

void Modas::opened() {
    requestWardrobe();
    tabSwitchTime = game ? game->gameTime : 0.0;
    openFade = true;
    overlayOpen = false;
}

void Modas::event(const std::string& name, const json& payload) {
    if (name == "onModasWardrobe") {
        json doc = payloadObject(payload);
        if (doc.empty()) {
            SDL_Log("[modas] guarda-roupa vazio ou ilegivel: mantido o anterior");
            return;
        }
        data = std::move(doc);
        dirty = true;
    } else if (name == "onModasActiveChanged") {
        applyActiveChange(payloadObject(payload));
    }
}

void Modas::applyActiveChange(const json& change) {
    if (!data.is_object()) return;
    const double worn = jsonNumOr(change, "activeDress", 0.0);
    const double wornFlying = jsonNumOr(change, "activeFlyDress", 0.0);
    data["activeDress"] = worn;
    data["activeFlyDress"] = wornFlying;
    int malformed = 0;
    for (const char* key : {"normal", "fly", "items"}) {
        auto it = data.find(key);
        if (it == data.end() || !it->is_array()) continue;
        for (json& entry : *it) {
            if (!entry.is_object()) continue;
            const double id = jsonNumOr(entry, "id", jsonNumOr(entry, "dressId", 0.0));
            const bool flying = jsonNumOr(entry, "type", 1.0) == 2.0;
            const bool active = id > 0.0 && id == (flying ? wornFlying : worn);
            const bool owned = entryFlag(entry, "owned", false, malformed);
            const bool available = entryFlag(entry, "assetAvailable", true, malformed);
            entry["active"] = active;
            entry["canRemove"] = active;
            entry["canApply"] = owned && !active && available;
        }
    }
    if (malformed > 0)
        SDL_Log("[modas] %d marca(s) \"owned\"/\"assetAvailable\" sem valor booleano: lidas pelo padrao", malformed);
    dirty = true;
}

void Modas::rpc(const std::string& method, bool ok, const json& result) {
    static const std::set<std::string> kActions = {"neoExtract", "neoReceive", "neoComposeFragments", "neoTransform",
                                                   "neoExchange", "neoActivate", "applyModa", "removeModa"};
    const json r = jsonAsObject(unwrapResult(result));
    if (method == "getModasWardrobe") {
        if (ok && !r.empty() && (r.contains("items") || r.contains("normal"))) {
            data = r;
            dirty = true;
        } else {
            SDL_Log("[modas] guarda-roupa recusado ou sem entradas: mantido o anterior");
        }
        return;
    }
    // Only the wardrobe's own calls: another window's results are not ours.
    if (!kActions.count(method) || !replyIsOwn) return;
    const bool accepted = ok && jsonAsBool(jsonMemberOr(r, "ok", true), true);
    if (const std::string message = jsonStr(r, "message"); !message.empty())
        say(message);
    else if (!accepted)
        say("O servidor recusou a acao.");
    if (method == "neoExtract" && accepted && r.contains("extract")) {
        json e = jsonAsObject(r["extract"]);
        if (!jsonArrayOrEmpty(jsonMemberOr(e, "items", json::array())).empty() || jsonNumOr(e, "points", 0.0) != 0.0) {
            extractResult = std::move(e);
            extractTime = game ? game->gameTime : 0.0;
            overlayOpen = true;
        }
    }
    if (method == "neoActivate" && accepted) say("Parabéns pela sua aquisição");
    if (!ok) {
        requestWardrobe();
        return;
    }
    if (method == "neoTransform" && jsonAsBool(jsonMemberOr(r, "all", false), false)) chosenRecipes.clear();
    if (method == "applyModa" || method == "removeModa" || method == "neoReceive") {
        refreshEquipment();
        if (game) game->scheduleInventoryReload(0.3);
    }
    if (accepted && (method == "applyModa" || method == "removeModa")) {
        dirty = true;
        return;
    }
    requestWardrobe();
}

void Modas::pointer(int phase, float x, float y) {
    float& scroll = exchangeOpen ? exchangeScroll : listScroll;
    if (phase == 0) {
        drag.press(y, scroll, x >= dragZone[0] && x <= dragZone[1] && y >= dragZone[2] && y <= dragZone[3]);
        return;
    }
    if (drag.move(y, scroll)) dirty = true;
    if (phase == 2) drag.release();
}

void Modas::render() {
    animate();
    if (!dirty) return;
    dirty = false;
    static constexpr const char* kBacks[4] = {"qzg", "qza", "qze", "qzc"};
    const int shown = tab >= 0 && tab <= 3 ? tab : 3;
    std::string out = styledImgBox(std::string("web/") + kBacks[shown] + ".png", 0, 0, 700, 410, "");
    // The tab strip of the backgrounds lights the current tab; the names are text.
    static constexpr const char* kTabs[4] = {"Guarda-roupa", "Ativação", "Extração", "Conversão"};
    for (int i = 0; i < 4; ++i) {
        const float x = static_cast<float>(i) * 171.9f + 7.0f;
        out += textDiv(x, 30, 169.9f, 23.9f, 13, i == shown ? "#3a2400" : "#f3e2b8", kTabs[i], "center", true, 1.0f,
                       false, "");
        out += hitButton(x, 30, 169.9f, 23.9f, "tab", std::to_string(i), 1.0f);
    }
    dragZone[0] = dragZone[1] = dragZone[2] = dragZone[3] = 0.0f;
    if (tab == 0)
        out += galleryView();
    else if (tab == 1)
        out += activationView();
    else if (tab == 2)
        out += extractView();
    else
        out += conversionView();
    out += hitButton(668, 2, 29, 28, "close", "", 1.0f);
    setRmlById(document, "dyn", out);
}

}  // namespace qz
