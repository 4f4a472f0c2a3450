// The knock-out skins' catalogue, its cards and the buy and equip requests.
// The service answers a change with the whole new catalogue; four built-in
// skins are listed even when the catalogue leaves them out.
#include "panels/appearance/KoSkins.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

QZ_PANEL_FILE(KoSkinsPanel)

namespace qz {

namespace {

using json = nlohmann::json;

struct BuiltInSkin {
    const char* theme;
    const char* name;
    const char* description;
};

// The theme is the key compared with the catalogue's entries, and it also forms the card's image
// name.
constexpr BuiltInSkin kBuiltIns[] = {
    {"buma", "Genio da Capsula", "Deserto rochoso, raios dourados e a tecnologia da Capsula no golpe final."},
    {"sakura", "Flor de Cerejeira", "Petalas de cerejeira, chakra verde e um soco que racha o chao."},
    {"maki", "Lamina Amaldicoada", "Cidade em ruinas, chuva e a lamina de energia rubra cortando o ar."},
    {"madara", "Tengai Shinsei", "Um meteoro em chamas despenca do ceu vermelho e esmaga o campo de batalha."},
};

// Two rows of four cards. Items beyond these get no card but stay in the catalogue, where findSkin
// still finds them.
constexpr int kShownCards = 8;

}  // namespace

KoSkins::~KoSkins() = default;

double KoSkins::clock() const { return game ? game->gameTime : 0.0; }

// Returns a pointer into the catalogue, valid until applyCatalog replaces it or appends to its
// items, so it must not be kept across replies. If a theme occurs twice, the first entry wins.
const json* KoSkins::findSkin(const std::string& theme) const {
    if (!catalog.is_object()) return nullptr;
    const auto items = catalog.find("items");
    if (items == catalog.end() || !items->is_array()) return nullptr;
    for (const json& item : *items)
        if (item.is_object() && jsonStr(item, "theme") == theme) return &item;
    return nullptr;
}

// Replies and pushed events both end here. A value without "items" is logged and dropped, which
// keeps the previous catalogue and selection.
void KoSkins::applyCatalog(const json& value) {
    const json& r = unwrapResult(value);
    if (!r.is_object() || !r.contains("items")) {
        SDL_Log("[telas-ko] catálogo ignorado: sem \"items\"");
        return;
    }
    // A copy is taken because the built-in skins are added to it below, while the received value
    // is const.
    catalog = r;
    json& items = catalog["items"];
    // A null list becomes an empty array so that the built-in skins can be added. Any other type
    // that is not an array is left alone, and then findSkin finds nothing and no cards are drawn.
    if (items.is_null()) items = json::array();
    // An entry from the service takes precedence over the built-in one of the same theme. Only
    // missing themes are appended, after the received items, as neither owned nor equipped and
    // priced at 1500.
    if (items.is_array())
        for (const BuiltInSkin& b : kBuiltIns)
            if (!findSkin(b.theme))
                items.push_back({{"theme", b.theme},
                                 {"name", b.name},
                                 {"price", 1500},
                                 {"description", b.description},
                                 {"owned", false},
                                 {"equipped", false}});
    // The player's selection survives a new catalogue as long as its theme is still listed.
    // Otherwise it falls back to the active theme, and the selection time starts again.
    if (!findSkin(selectedTheme)) {
        selectedTheme = jsonStr(catalog, "activeTheme");
        selectTime = clock();
    }
    dirty = true;
}

// A catalogue from an earlier opening is not cleared, so its cards can be shown until the reply
// replaces them.
void KoSkins::opened() {
    sendRpc("getKoSkins", json::array({nullptr}));
    selectTime = clock();
    shownTheme.clear();
    dirty = true;
    std::string parts;
    // Creates the elements pt0 to pt21 inside the preview's container.
    for (int i = 0; i < 22; ++i) parts += "<div class=\"pt\" id=\"pt" + std::to_string(i) + "\"></div>";
    if (document) setRmlById(document, "pv-parts", parts);
}

void KoSkins::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "sel") {
        // Clicking the selected card again does nothing, so its selection time is not restarted.
        if (findSkin(id) && id != selectedTheme) {
            selectedTheme = id;
            selectTime = clock();
            dirty = true;
        }
    } else if (act == "do") {
        const json* skin = findSkin(id);
        // The card of an equipped skin has no such button, but the state is checked again here
        // because the catalogue may have changed since the cards were built.
        if (!skin || jsonNumFlag(*skin, "equipped")) return;
        selectedTheme = id;
        dirty = true;
        // Built before the confirmation and captured by value, since the skin pointer may be stale
        // by the time the player confirms. The result has the form [{"theme":"maki"}].
        const json args = json::array({{{"theme", id}}});
        if (jsonNumFlag(*skin, "owned")) {
            sendRpc("equipKoSkin", args);
            return;
        }
        // The price is used for the confirmation alone; the purchase request names just the theme.
        goldConfirm(jsonNumOr(*skin, "price", 0.0), [this, args] { sendRpc("buyKoSkin", args); });
    }
}

void KoSkins::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getKoSkins") {
        if (ok) applyCatalog(result);
    } else if (method == "buyKoSkin" || method == "equipKoSkin") {
        const json& r = unwrapResult(result);
        // A reply with no "ok" field counts as accepted, provided the call itself succeeded.
        const bool refused = !ok || !jsonBool(r, "ok", true);
        if (refused) {
            const std::string message = jsonStr(r, "message");
            say(message.empty() ? "O servidor recusou a operacao." : message);
        } else {
            // Ownership and the equipped mark are not changed locally; they come from the
            // catalogue in the reply. A refusal therefore leaves the cards as they were.
            applyCatalog(r);
        }
    }
}

void KoSkins::event(const std::string& name, const json& payload) {
    if (name != "onKoSkins") return;
    // The catalogue may arrive bare or as the first element of an argument array. An empty array
    // is passed on as it is and dropped by applyCatalog.
    applyCatalog(payload.is_array() && !payload.empty() ? payload[0] : payload);
}

// The preview is animated on every call that has a document, whereas the texts and cards are
// rebuilt only after a change.
void KoSkins::render() {
    if (!document) return;
    animatePreview();
    if (!dirty) return;
    dirty = false;
    // Static, so the reference below can bind to it without copying the catalogue's items.
    static const json kNone = json::array();
    const json& items = catalog.is_object() && catalog.contains("items") ? catalog["items"] : kNone;
    // Covers a catalogue whose active theme was empty. If it still is, no skin is found and the
    // loading text stays.
    if (selectedTheme.empty() && items.is_array() && !items.empty()) selectedTheme = jsonStr(catalog, "activeTheme");
    const json* s = findSkin(selectedTheme);
    setTextById(document, "desc", s ? jsonStr(*s, "description") : "Carregando o catalogo de telas de K.O....");
    setTextById(document, "pv-tag", s ? "Previa: " + jsonStr(*s, "name") : "Previa");

    std::string cards;
    if (items.is_array()) {
        int i = 0;
        for (const json& item : items) {
            if (i >= kShownCards) break;
            const std::string theme = jsonStr(item, "theme");
            const bool owned = jsonNumFlag(item, "owned"), equipped = jsonNumFlag(item, "equipped");
            const double price = jsonNumOr(item, "price", 0.0);
            // Equipped is tested before owned, so an equipped skin reads "Equipado" whatever its
            // owned flag says. The price matters only for a skin that is neither.
            const std::string status = equipped ? "Equipado"
                                       : owned  ? "Comprado"
                                       : price > 0 ? fmtThousands(price) + " de ouro"
                                                   : "Gratis";
            const std::string label = equipped ? "Equipado" : owned ? "Equipar" : "Comprar " + fmtThousands(price);
            // Card 5 falls in column 1 of the second row, at left 148 and top 408.
            const float left = 12.0f + 136.0f * static_cast<float>(i % 4);
            const float top = 296.0f + 112.0f * static_cast<float>(i / 4);
            cards += "<div class=\"card" + std::string(theme == selectedTheme ? " sel" : "") + "\" style=\"left:" +
                     fmtFloat2(left) + "dp; top:" + fmtFloat2(top) + "dp;\">";
            // The theme and name come from the service, so they are escaped before going into
            // attributes and text.
            cards += "<img src=\"web/ko/" + escRml(theme) + "-card.jpg\"/>";
            cards += "<div class=\"nm\">" + escRml(jsonStr(item, "name")) + "</div><div class=\"st\">" +
                     escRml(status) + "</div>";
            cards += "<div class=\"bt" + std::string(equipped ? " on" : owned ? " own" : "") + "\">" + escRml(label) +
                     "</div>";
            // The selecting area covers the top 80 dp and the buy or equip area starts at 83 dp,
            // so one click cannot hit both.
            cards += "<button class=\"hit\" data-act=\"sel\" data-id=\"" + escRml(theme) +
                     "\" style=\"left:0; top:0; width:128dp; height:80dp;\"/>";
            if (!equipped)
                cards += "<button class=\"hit\" data-act=\"do\" data-id=\"" + escRml(theme) +
                         "\" style=\"left:4dp; top:83dp; width:120dp; height:19dp;\"/>";
            cards += "</div>";
            ++i;
        }
    }
    setRmlById(document, "cards", cards);
}

const PanelRegistrar kKoSkinsRegistrar("ko-skins", [] { return std::make_shared<KoSkins>(); });

}  // namespace qz
