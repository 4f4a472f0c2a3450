// The dialog balloons' catalogue, its preview and card grid, and the buy
// (behind the gold question when it costs gold) and equip requests.
#include "panels/appearance/Balloons.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

// Keeps the last catalogue the service sent and draws the preview and cards from it whenever dirty
// is set. Opening requests the catalogue; replies and pushes pass through applyCatalog, which
// replaces it whole and repairs the selection. Clicks only select a card or send a request, so
// ownership and the equipped mark change when the service answers. Themes are compared in the form
// balloonThemeId gives them, which is also used in image names and button ids.
QZ_PANEL_FILE(BalloonsPanel)

namespace qz {

namespace {

using json = nlohmann::json;

// Distance from one card row to the next: 97.1 for the card and 5.5 for the gap.
constexpr float kBalloonRowStep = 102.6f;

std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

std::string image(const std::string& src, float x, float y, float w, float h) {
    return "<img src=\"" + escRml(src) + "\" style=\"" + box(x, y, w, h) + "\"/>";
}

// Labels the player reads are held at 11 dp, the smallest size legible at every window size.
std::string balloonLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  const char* align, bool bold, const char* extra = "") {
    return textDiv(x, y, w, h, std::max(size, 11.0f), colour, text, align, bold, 1.0f, false, extra);
}

}  // namespace

// Lower-cases the name and turns underscores into hyphens, so "Dark_Blue" becomes "dark-blue"; an
// empty name means "wood".
std::string balloonThemeId(const std::string& theme) {
    if (theme.empty()) return "wood";
    std::string out = theme;
    for (char& c : out) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes outside ASCII can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '_') c = '-';
    }
    return out;
}

Balloons::~Balloons() = default;

// Expects a theme already in balloonThemeId form. The pointer leads into catalog and is invalid
// once applyCatalog replaces it.
const json* Balloons::findBalloon(const std::string& theme) const {
    if (!catalog.is_object()) return nullptr;
    const auto items = catalog.find("items");
    if (items == catalog.end() || !items->is_array()) return nullptr;
    for (const json& item : *items)
        if (balloonThemeId(jsonStr(item, "theme")) == theme) return &item;
    return nullptr;
}

// Ignores a payload without "items" and keeps the old catalogue, so a reply that carries only a
// message does not empty the panel.
void Balloons::applyCatalog(const json& payload) {
    const json& r = unwrapResult(payload);
    if (!r.is_object() || !r.contains("items")) {
        SDL_Log("[baloes] catálogo ignorado: sem \"items\"");
        return;
    }
    catalog = r;
    // Keeps the player's selection across updates while its theme is still listed, else moves to
    // the active one.
    if (!findBalloon(selectedTheme)) selectedTheme = balloonThemeId(jsonStr(catalog, "activeTheme"));
    dirty = true;
}

void Balloons::opened() {
    sendRpc("getDialogBalloons", json::array({nullptr}));
    scroll = 0.0f;
}

void Balloons::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (dragMoved) return;  // the click that ends a drag
    if (act == "sel") {
        if (findBalloon(id)) selectedTheme = id;
    } else if (act == "go") {
        const json* record = findBalloon(id);
        // Repeats the check behind the hidden button, since a click may come from markup drawn
        // before the last update.
        if (!record || id == balloonThemeId(jsonStr(catalog, "activeTheme")) || jsonNumFlag(*record, "equipped"))
            return;
        selectedTheme = id;
        const json args = json::array({{{"theme", id}}});
        // An owned balloon is equipped, a priced one is bought after the gold question, and a free
        // one is bought at once.
        const bool owned = jsonNumFlag(*record, "owned");
        const double price = jsonNumOr(*record, "price", 0.0);
        if (!owned && price > 0) {
            // args is captured by value because the answer comes after this method has returned.
            goldConfirm(price, [this, args] { sendRpc("buyDialogBalloon", args); });
            return;
        }
        sendRpc(owned ? "equipDialogBalloon" : "buyDialogBalloon", args);
    }
}

void Balloons::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getDialogBalloons") {
        if (ok) applyCatalog(result);
    } else if (method == "buyDialogBalloon" || method == "equipDialogBalloon") {
        const json& r = unwrapResult(result);
        const std::string message = jsonStr(r, "message");
        // A refusal can come as a failed call or as "ok": false in the result; a missing "ok"
        // counts as success.
        if (!ok || !jsonBool(r, "ok", true)) {
            say(message.empty() ? "O servidor recusou a operacao." : message);
            return;
        }
        applyCatalog(r);
        if (!message.empty()) say(message);
    }
}

void Balloons::event(const std::string& name, const json& payload) {
    if (name != "onDialogBalloons") return;
    // A push may come as an argument list; its last element is then the catalogue.
    applyCatalog(payload.is_array() && !payload.empty() ? payload.back() : payload);
}

// The drag works like this: a press inside the card area arms it, more than 6 units of vertical
// travel starts it, and dragMoved stays set after the release so that action() drops the click
// that follows.
void Balloons::pointer(int phase, float x, float y) {
    if (phase == 0) {
        dragging = x >= 4.1f && x <= 555.9f && y >= 169.2f && y <= 405.0f;
        scrollAtPress = scroll;
        pressY = y;
        dragMoved = false;
        return;
    }
    if ((phase != 1 && phase != 2) || !dragging) return;
    const float dy = y - pressY;
    if (std::fabs(dy) > 6.0f) dragMoved = true;
    if (dragMoved) {
        // May run past either end; render() clamps it before drawing.
        scroll = scrollAtPress - dy;
        dirty = true;
    }
    if (phase == 2) dragging = false;
}

void Balloons::render() {
    if (!dirty || !document) return;
    dirty = false;
    // Static so that items can refer to it when there is no catalogue.
    static const json kNone = json::array();
    const json& items = catalog.is_object() && catalog.contains("items") && catalog["items"].is_array()
                            ? catalog["items"]
                            : kNone;
    const std::string active = balloonThemeId(jsonStr(catalog, "activeTheme"));
    const json* selected = findBalloon(selectedTheme);
    // When neither the selection nor the active theme is listed, the first item is selected so the
    // preview has something to show.
    if (!selected && !items.empty()) {
        selected = &items[0];
        selectedTheme = balloonThemeId(jsonStr(items[0], "theme"));
    }

    std::string top;
    if (selected) {
        top += image("web/bal-prev-" + selectedTheme + ".png", 2.1f, 25.1f, 555.8f, 125);
        top += balloonLabel(4.1f, 151.3f, 551.8f, 14, 10, "#e2f1f3d1", jsonStr(*selected, "description"), "left", false);
    } else {
        top += balloonLabel(4.1f, 80, 551.8f, 14, 12, "#cfe6e6", "Catalogo de baloes ainda nao carregado.", "center", false);
    }
    top += hitButton(527, 1, 30, 30, "close", "", 1.0f);
    setRmlById(document, "dyn", top);

    const int rows = (static_cast<int>(items.size()) + 2) / 3;
    // The last row's 5.5 gap is not scrolled to, and 235.8 is the height of the card area. Ten
    // items make 4 rows and 410.4 - 5.5 - 235.8 = 169.1; six make 2 rows and a negative limit, so
    // no scroll.
    const float limit = static_cast<float>(rows) * kBalloonRowStep - 5.5f - 235.8f;
    scroll = std::clamp(scroll, 0.0f, std::max(limit, 0.0f));

    std::string cards;
    int k = 0;
    for (const json& item : items) {
        const int index = k++;
        const std::string theme = balloonThemeId(jsonStr(item, "theme"));
        const bool owned = jsonNumFlag(item, "owned");
        const bool equipped = theme == active || jsonNumFlag(item, "equipped");
        const bool isSelected = theme == selectedTheme;
        const float x = static_cast<float>(index % 3) * 185.25f;
        const float y = static_cast<float>(index / 3) * kBalloonRowStep - scroll;
        // Leaves out cards beyond the visible area: with no scroll, row 2 at 205.2 is drawn and
        // row 3 at 307.8 is not.
        if (y > 240.0f || y + 97.1f < -4.0f) continue;
        // The first match wins, so an equipped card keeps its frame even while selected.
        const char* state = equipped ? "owned-equipped" : isSelected ? "active" : owned ? "owned" : "normal";
        const std::string price = fmtNumber(jsonNumOr(item, "price", 0.0));
        const std::string name = jsonStr(item, "name");
        cards += image(std::string("web/bal-frame-") + state + ".png", x - 2, y - 2, 183.7f, 101.1f);
        cards += image("web/bal-card-" + theme + ".png", x + 5.7f, y + 5.7f, 168.3f, 37.7f);
        cards += balloonLabel(x + 5.7f, y + 44.2f, 168.3f, 14, 12, "#ffe28a", name.empty() ? theme : name, "left", true);
        cards += balloonLabel(x + 5.7f, y + 57.1f, 168.3f, 12, 9, "#dcf1f2c7",
                       std::string(jsonNumFlag(item, "animated") ? "Animado" : "Estatico") + " | " + price + " Ouros",
                       "left", false);
        cards += image(std::string("web/bal-btn") + (equipped ? "-off" : "") + ".png", x + 3.7f, y + 69, 172.3f, 24.4f);
        cards += balloonLabel(x + 5.7f, y + 71, 168.3f, 20.4f, 10, "#ffe9a6",
                       equipped ? "Equipado" : owned ? "Equipar" : "Comprar " + price + " Ouros", "center", true,
                       equipped ? " opacity:0.55;" : "");
        // Ends at y + 67.1, above the "go" button at y + 71, so the two click areas never overlap.
        cards += hitButton(x + 5.7f, y + 5.7f, 168.3f, 61.4f, "sel", theme, 1.0f);
        if (!equipped) cards += hitButton(x + 5.7f, y + 71, 168.3f, 20.4f, "go", theme, 1.0f);
    }
    setRmlById(document, "cards", cards);
}

// Registers the factory under the key "dialog-balloons" during static initialisation.
const PanelRegistrar kBalloonsRegistrar("dialog-balloons", [] { return std::make_shared<Balloons>(); });

}  // namespace qz
