// Stand-in for the wardrobe's other half until it lands: the opening
// request, the results and pushes that fill the wardrobe document, the
// render step with its tab bar, the drag scrolling, the entry readers, and
// plain gallery and extraction tabs. It keeps the contract the activation,
// recipe, conversion and reveal code relies on; the real half replaces
// this whole file.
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

json payloadObject(const json& payload) {
    const json& value = payload.is_array() && !payload.empty() ? payload.back() : payload;
    return jsonAsObject(value);
}

bool isFlying(const json& entry) {
    return jsonStr(entry, "kind") == "fly" || jsonNumOr(entry, "type", 0.0) == 2.0;
}

std::string smallButton(float x, float y, float w, const std::string& label, const std::string& act,
                        const std::string& id, bool on = true) {
    return "<div class=\"btn" + std::string(on ? "" : " off") + "\" style=\"" + boxStyle(x, y, w, 22, 1.0f) +
           " line-height:20dp; font-size:11dp;\">" + escRml(label) + "</div>" +
           (on ? hitButton(x, y, w, 22, act, id, 1.0f) : std::string());
}

}  // namespace

const char* Modas::documentFile() { return "modas.rml"; }

void Modas::opened() {
    sendRpc("getModasWardrobe", json::array({nullptr}));
    tabSwitchTime = game ? game->gameTime : 0.0;
    openFade = true;
    overlayOpen = false;
}

void Modas::event(const std::string& name, const json& payload) {
    if (name != "onModasWardrobe") return;
    json doc = payloadObject(payload);
    if (doc.empty()) {
        SDL_Log("[modas] guarda-roupa vazio ou ilegivel: mantido o anterior");
        return;
    }
    data = std::move(doc);
    dirty = true;
}

void Modas::rpc(const std::string& method, bool ok, const json& result) {
    static const std::set<std::string> kActions = {"neoExtract", "neoReceive", "neoComposeFragments", "neoTransform",
                                                   "neoExchange", "neoActivate", "applyModa", "removeModa"};
    const json r = jsonAsObject(unwrapResult(result));
    if (method == "getModasWardrobe") {
        if (ok && (r.contains("items") || r.contains("normal"))) {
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
    if (!accepted) {
        sendRpc("getModasWardrobe", json::array({nullptr}));
        return;
    }
    if (method == "neoExtract" && r.contains("extract")) {
        json e = jsonAsObject(r["extract"]);
        if (!jsonArrayOrEmpty(jsonMemberOr(e, "items", json::array())).empty() || jsonNumOr(e, "points", 0.0) != 0.0) {
            extractResult = std::move(e);
            extractTime = game ? game->gameTime : 0.0;
            overlayOpen = true;
        }
    }
    if (method == "neoActivate") say("Parabéns pela sua aquisição");
    if (method == "neoTransform" && jsonAsBool(jsonMemberOr(r, "all", false), false)) chosenRecipes.clear();
    if (method == "applyModa" || method == "removeModa") {
        refreshEquipment();
        dirty = true;
        return;
    }
    sendRpc("getModasWardrobe", json::array({nullptr}));
}

void Modas::pointer(int phase, float x, float y) {
    float& scroll = exchangeOpen ? exchangeScroll : listScroll;
    if (phase == 0) {
        dragging = x >= dragZone[0] && x <= dragZone[1] && y >= dragZone[2] && y <= dragZone[3];
        dragStartY = y;
        dragStartScroll = scroll;
        dragMoved = false;
        return;
    }
    if (!dragging) return;
    const float dy = y - dragStartY;
    if (std::fabs(dy) > 6.0f) dragMoved = true;
    if (dragMoved) {
        scroll = std::max(0.0f, dragStartScroll - dy);
        dirty = true;
    }
    if (phase == 2) dragging = false;
}

std::vector<json> Modas::dressList(int category) {
    std::vector<json> out;
    const char* key = category == 1 ? "fly" : "normal";
    if (const json* list = jsonFind(data, key); list && list->is_array()) {
        for (const json& e : *list)
            if (e.is_object() && dressIdOf(e) > 0) out.push_back(e);
        return out;
    }
    if (const json* items = jsonFind(data, "items"); items && items->is_array())
        for (const json& e : *items)
            if (e.is_object() && dressIdOf(e) > 0 && isFlying(e) == (category == 1)) out.push_back(e);
    return out;
}

json Modas::findDress(std::int64_t id) {
    for (json& e : allEntries())
        if (dressIdOf(e) == id) return e;
    return json::object();
}

std::vector<json> Modas::recipeList(int type) {
    std::vector<json> out;
    if (const json* list = jsonFind(data, "recipes"); list && list->is_array())
        for (const json& element : *list) {
            json item = jsonAsObject(element);
            if (jsonNumOr(item, "type", 0.0) != type) continue;
            const double colour = jsonNumOr(item, "color", 0.0);
            if ((colorFilter == 1 && colour != 3.0) || (colorFilter == 2 && colour < 4.0)) continue;
            out.push_back(std::move(item));
        }
    introsortByCount(out.begin(), out.end());
    return out;
}

std::string Modas::filterBar() {
    static constexpr const char* kNames[3] = {"Todos", "Roxo", "Laranja"};
    std::string out;
    for (int i = 0; i < 3; ++i)
        out += "<div class=\"btn" + std::string(colorFilter == i ? " on" : "") + "\" style=\"" +
               boxStyle(398.7f + 70.0f * static_cast<float>(i), 92, 64, 22, 1.0f) +
               " line-height:20dp; font-size:11dp;\">" + kNames[i] + "</div>" +
               hitButton(398.7f + 70.0f * static_cast<float>(i), 92, 64, 22, "filter", std::to_string(i), 1.0f);
    return out;
}

void Modas::render() {
    animate();
    if (!dirty) return;
    dirty = false;
    dragZone[0] = dragZone[1] = dragZone[2] = dragZone[3] = 0.0f;
    static constexpr const char* kBacks[4] = {"qzg", "qza", "qze", "qzc"};
    const int shown = tab >= 0 && tab <= 3 ? tab : 0;
    std::string out = styledImgBox(std::string("web/") + kBacks[shown] + ".png", 0, 0, 700, 410, "");
    static constexpr const char* kTabs[4] = {"Guarda-roupa", "Ativação", "Extração", "Conversão"};
    for (int i = 0; i < 4; ++i) {
        const float x = static_cast<float>(i) * 171.9f + 7;
        out += textDiv(x, 30, 169.9f, 23.9f, 13, i == shown ? "#3a2400" : "#f3e2b8", kTabs[i], "center", true, 1.0f,
                       false, "");
        out += hitButton(x, 30, 169.9f, 23.9f, "tab", std::to_string(i), 1.0f);
    }
    if (shown == 1) {
        out += activationView();
    } else if (shown == 3) {
        out += conversionView();
    } else if (shown == 2) {
        const json costs = jsonAsObject(jsonMemberOr(data, "extractCosts", json::object()));
        struct Draw {
            const char* kind;
            const char* label;
        };
        static constexpr Draw kDraws[5] = {{"free", "Grátis"}, {"gold", "1x Ouro"}, {"gold10", "10x Ouro"},
                                           {"point", "1x Pontos"}, {"point10", "10x Pontos"}};
        for (int i = 0; i < 5; ++i) {
            const float y = 92.0f + 40.0f * static_cast<float>(i);
            const double cost = extractCostOf(costs, kDraws[i].kind);
            const bool on = i > 0 || jsonTruthy(data, "freeAvailable");
            out += smallButton(40, y, 150, kDraws[i].label, "extract", kDraws[i].kind, on);
            if (cost > 0.0)
                out += textDiv(200, y, 150, 22, 11, "#ffe28a", fmtNumber(cost), "left", false, 1.0f, false, "");
        }
        out += smallButton(40, 300, 100, "Compor", "compose", "");
        out += smallButton(150, 300, 100, "Converter", "goconvert", "");
        out += smallButton(260, 300, 100, "Trocar", "exopen", "");
        out += smallButton(398.7f, 340, 130, "Fragmentos", "bagtab", "frag");
        out += smallButton(540, 340, 130, "Receitas", "bagtab", "recipe");
        out += filterBar();
        out += bagGrid(recipeList(bagShowsFragments ? 2 : 1), bagShowsFragments, 398.7f, 120.5f, 275.9f, 208, false);
        if (exchangeOpen) {
            out += hitButton(0, 0, 700, 410, "noop", "", 1.0f);
            out += "<div class=\"pop\" style=\"" + boxStyle(180, 90, 340, 250, 1.0f) + "\"></div>";
            float y = 100;
            for (const json& element : jsonArrayOrEmpty(jsonMemberOr(data, "exchange", json::array()))) {
                const json offer = jsonAsObject(element);
                if (y > 280) break;
                out += textDiv(195, y, 200, 22, 11, "#f3e2b8",
                               "Receita " + fmtNumber(jsonNumOr(offer, "recipeId", 0.0)) + " · " +
                                   fmtNumber(jsonNumOr(offer, "money", 0.0)) + " pontos",
                               "left", false, 1.0f, false, "");
                out += smallButton(420, y, 80, "Trocar", "exchange", fmtNumber(jsonNumOr(offer, "recipeId", 0.0)));
                y += 28;
            }
            out += smallButton(310, 306, 80, "Fechar", "exclose", "");
        }
    } else {
        const std::vector<json> entries = allEntries();
        float y = 80;
        for (const json& e : entries) {
            if (y > 360) break;
            const std::string id = std::to_string(dressIdOf(e));
            out += textDiv(40, y, 300, 22, 12, "#f3e2b8", jsonStr(e, "name"), "left", false, 1.0f, false, "");
            if (!jsonTruthy(e, "owned"))
                out += smallButton(360, y, 90, "Ativar", "goto-activate", id);
            else if (jsonTruthy(e, "active") ||
                     static_cast<double>(dressIdOf(e)) ==
                         jsonNumOr(data, isFlying(e) ? "activeFlyDress" : "activeDress", 0.0))
                out += smallButton(360, y, 90, "Tirar", "remove", id);
            else
                out += smallButton(360, y, 90, "Vestir", "apply", id);
            y += 28;
        }
    }
    out += "<div class=\"xbtn\" style=\"" + boxStyle(668, 2, 29, 28, 1.0f) + "\"></div>";
    out += hitButton(668, 2, 29, 28, "close", "", 1.0f);
    setRmlById(document, "dyn", out);
}

}  // namespace qz
