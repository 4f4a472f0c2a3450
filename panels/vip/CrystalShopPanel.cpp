// The crystal shop: the catalogue the service sends, its tabs and pages of
// six cards, and the one-item purchase with its question and result.
#include "panels/vip/CrystalShopPanel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Opening the panel requests the catalogue, the reply replaces data, and render rebuilds the
// markup of "dyn" whenever dirty is set. The buttons in that markup carry an act and an id, which
// come back through action to change the tab, step the page or start a purchase. The handlers only
// hold tab and page at 1 or more; markup applies the upper limits, because they depend on the
// catalogue held at drawing time. A purchase runs from the question to "exchangeItem" and then
// purchaseResult, which updates the balance and requests the catalogue again.
constexpr const char* kShadow = " font-effect: shadow(1dp 1dp #000000);";
constexpr const char* kQualityColours[7] = {"#FFFFFF", "#00FF00", "#0066FF", "#CC00FF",
                                            "#FF6600", "#FF0000", "#FFFFFF"};

int crystalShopIntOf(const json& object, const char* key) { return clampToInt<int>(jsonNumOr(object, key, 0)); }

// The entry's item, or an empty object.
const json& itemOf(const json& entry) { return jsonObjectAt(entry, "item"); }

// An empty text gets the fallback just as a missing one does.
std::string orDefault(const json& object, const char* key, const char* fallback) {
    std::string text = jsonStr(object, key);
    return text.empty() ? fallback : text;
}

// Null means there is no usable catalogue, while an empty array still counts as one. The pointer
// leads into the object passed in, so it must not be kept across a replacement of data.
const json* itemsOf(const json& data) {
    if (!data.is_object()) return nullptr;
    auto it = data.find("items");
    return it != data.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

// Equal positions fall back to creditId: (position 2, id 9), (2, 4), (1, 20) sort as 20, 4, 9.
// Full ties compare false both ways, as the sort requires.
bool crystalItemLess(const json& a, const json& b) {
    const double pa = jsonNumOr(a, "position", 0), pb = jsonNumOr(b, "position", 0);
    if (pa != pb) return pa < pb;
    return jsonNumOr(a, "creditId", 0) < jsonNumOr(b, "creditId", 0);
}

// The catalogue, tab and pages of an earlier opening are kept and shown until the reply comes.
void CrystalShop::opened() {
    sendRpc("getCrystalShopData", json::array({nullptr}));
    dirty = true;
}

void CrystalShop::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = std::max(std::atoi(id.c_str()), 1);
        dirty = true;
    } else if (act == "page") {
        // The id is a step, "-1" or "1", not a page number. Each tab remembers its own page.
        int& page = pages[tab];
        // The sum is made in double so that it cannot overflow an int before the clamp. Stepping
        // -1 from page 1 gives 0, which is raised to 1.
        page = std::max(clampToInt<int>(static_cast<double>(page) + std::atoi(id.c_str())), 1);
        dirty = true;
    } else if (act == "howto") {
        confirmBox(orDefault(data, "howToLabel", "Como obter"), jsonStr(data, "howTo"), "OK", [](bool) {}, false,
                   "Fechar");
    } else if (act == "buy") {
        confirmBuy(std::atoi(id.c_str()));
    }
}

// The entry is looked up in the catalogue held at the click, so the question names its current
// price and item. An id that matches nothing asks nothing.
void CrystalShop::confirmBuy(int creditId) {
    const json* items = itemsOf(data);
    if (!items) return;
    for (const json& entry : *items) {
        if (crystalShopIntOf(entry, "creditId") != creditId) continue;
        confirmBox(orDefault(data, "title", "Loja de Cristal"),
                   "Tem certeza de que quer consumir " + std::to_string(crystalShopIntOf(entry, "cost")) +
                       " Pedra de Cristal da Sabedoria por 1 " + jsonStr(itemOf(entry), "name") + "?",
                   "Sim",
                   [this, creditId](bool yes) {
                       // The id is captured by value and not the entry, since a new catalogue may
                       // replace data while the question is open. The 1 is the quantity the
                       // question names.
                       if (yes) sendRpc("exchangeItem", json::array({creditId, 1}));
                   },
                   false, "Não");
        return;
    }
}

// A reply without an "items" array leaves the previous catalogue on screen. An accepted one
// replaces data whole, and markup then fits tab and page to it.
void CrystalShop::storeData(const json& result) {
    if (!itemsOf(result)) {
        SDL_Log("CRISTAL: catálogo sem \"items\" ignorado");
        return;
    }
    data = result;
    dirty = true;
    SDL_Log("CRISTAL: catálogo com %zu itens, saldo %s", data["items"].size(),
            fmtThousands(jsonNumOr(data, "balance", 0)).c_str());
}

void CrystalShop::purchaseResult(bool ok, const json& result) {
    // Both are needed: the call must go through and the service must report "ok" in its answer.
    const bool success = ok && jsonBool(result, "ok");
    // The new balance goes in at once, so the header is right before the fresh catalogue arrives.
    if (success && result.contains("balance")) data["balance"] = result["balance"];
    std::string message = result.is_object() ? jsonStr(result, "message") : std::string();
    if (message.empty()) message = success ? "Troca feita." : "Não foi possível trocar.";
    say(message);
    if (success && game) game->scheduleInventoryReload(0);
    // Requested after a refusal too, so the cards return to what the service holds.
    sendRpc("getCrystalShopData", json::array({nullptr}));
    dirty = true;
}

void CrystalShop::rpc(const std::string& method, bool ok, const json& reply) {
    const json& result = unwrapResult(reply);
    // A failed catalogue call is dropped, whereas a failed purchase is passed on so that the
    // player gets a message.
    if (method == "getCrystalShopData") {
        if (ok) storeData(result);
    } else if (method == "exchangeItem") {
        purchaseResult(ok, result);
    }
}

std::vector<json> CrystalShop::tabItems() const {
    std::vector<json> out;
    if (const json* items = itemsOf(data))
        for (const json& entry : *items)
            if (entry.is_object() && entry.contains("tab") && crystalShopIntOf(entry, "tab") == tab) out.push_back(entry);
    // Sorting works on the copies and leaves the order in data alone; being stable, it keeps the
    // service's order for full ties.
    std::stable_sort(out.begin(), out.end(), crystalItemLess);
    return out;
}

std::string CrystalShop::itemCard(const json& entry, int slot) {
    // Even slots go in the left column and odd ones in the right, two to a row. Slot 5 lands at x
    // 265, y 105 + 85 * 2 = 275, and its card ends at 355, just above the page buttons at 360.
    const float x0 = slot % 2 == 0 ? 25 : 265;
    const float y0 = 105 + 85.0f * static_cast<float>(slot / 2);
    const json& item = itemOf(entry);
    std::string out = "<div class=\"dark\" style=\"" + boxStyle(x0, y0, 235, 80, 1) + "\"></div>";
    out += "<div class=\"slot\" style=\"left:" + fmtFloat2(x0 + 10) + "dp; top:" + fmtFloat2(y0 + 10) + "dp;\">";
    if (const std::string icon = jsonStr(item, "iconCode"); !icon.empty())
        out += "<img src=\"" + escRml(iconImagePath(icon)) + "\"/>";
    out += "</div>";
    // The tooltip sits on its own layer, placed after the slot so that it lies over the icon and
    // receives the pointer.
    out += "<div class=\"tipz\"" + tipAttr(item) + " style=\"position: absolute; " + boxStyle(x0 + 10, y0 + 10, 34, 34, 1) +
           " pointer-events: auto;\"></div>";
    // The name and price column gives the buy button 12 dp, so that its
    // label fits inside it at a readable size.
    constexpr float kColumn = 104;
    // The clamp keeps the index inside the seven colours; a quality of 9 takes the last one.
    const int quality = std::clamp(crystalShopIntOf(item, "quality"), 0, 6);
    out += textDiv(x0 + 50, y0 + 10, kColumn, 15, 12, kQualityColours[quality],
                   ellipsizeText(jsonStr(item, "name"), kColumn, 12), "left", false, 1, false, kShadow);
    out += textDiv(x0 + 50, y0 + 25, kColumn, 25, 10, "#ffffff",
                   std::to_string(crystalShopIntOf(entry, "cost")) + " Pedra de Cristal da Sabedoria", "left", false, 1, true,
                   (std::string(" line-height:12dp;") + kShadow).c_str());
    out += "<button class=\"go hit\" data-act=\"buy\" data-id=\"" + std::to_string(crystalShopIntOf(entry, "creditId")) +
           "\" style=\"" + boxStyle(x0 + 158, y0 + 15, 72, 23, 1) + "\">Trocar agora</button>";
    out += "<div class=\"rule\" style=\"" + boxStyle(x0 + 5, y0 + 50, 225, 1, 1) + "\"></div>";
    // A missing limitType counts as 0 and so as unlimited. With a positive one the foot of the
    // card stays blank.
    if (jsonNumOr(entry, "limitType", 0) <= 0)
        out += textDiv(x0, y0 + 56, 235, 15, 11, "#ffff00", orDefault(data, "noLimitText", "Sem limite de resgate"),
                       "center", false, 1, false, kShadow);
    return out;
}

std::string CrystalShop::markup() {
    std::string out = "<button class=\"xbtn hit\" data-act=\"close\" style=\"left:495dp; top:0dp;\"></button>";
    if (!itemsOf(data))
        return out + textDiv(15, 190, 495, 20, 12, "#d8e4ff", "Carregando a Loja de Cristal...", "center", false, 1,
                             false, "");
    const json& tabs = data.contains("tabs") && data["tabs"].is_array() ? data["tabs"] : json::array();
    // At least 1 even without tabs, because std::clamp needs its upper bound not to be below the
    // lower.
    const int tabCount = std::max(clampToInt<int>(static_cast<double>(tabs.size())), 1);
    // This must come before tabItems, which filters by tab.
    tab = std::clamp(tab, 1, tabCount);
    const std::vector<json> entries = tabItems();
    // Rounds up to whole pages: 13 entries give 18 / 6 = 3, 12 give 17 / 6 = 2, and none gives 0,
    // raised to 1.
    const int pageCount = std::max(clampToInt<int>(static_cast<double>((entries.size() + 5) / 6)), 1);
    auto found = pages.find(tab);
    // A tab not visited yet starts from 0 and becomes page 1. The corrected value is stored back
    // so that the next step counts from the page actually shown.
    const int page = std::clamp(found == pages.end() ? 0 : found->second, 1, pageCount);
    pages[tab] = page;

    for (std::size_t n = 0; n < tabs.size(); ++n) {
        const std::string label = escRml(jsonAsString(tabs[n]));
        out += "<button class=\"tab hit" + std::string(static_cast<int>(n) + 1 == tab ? " on" : "") +
               "\" data-act=\"tab\" data-id=\"" + std::to_string(n + 1) + "\" title=\"" + label + "\" style=\"" +
               boxStyle(25 + 100.0f * static_cast<float>(n), 40, 100, 20, 1) + "\">" + label + "</button>";
    }
    out += "<div class=\"sbox\" style=\"" + boxStyle(15, 60, 495, 330, 1) + "\"></div>";
    out += "<div class=\"dark\" style=\"" + boxStyle(25, 70, 475, 30, 1) + "\"></div>";
    out += textDiv(35, 70, 200, 30, 12, "#ffff00", jsonStr(data, "scoreLabel") + fmtThousands(jsonNumOr(data, "balance", 0)),
                   "left", false, 1, false, kShadow);
    // The note is drawn at 10 dp, the smallest size still readable at 800 x 600.
    out += textDiv(245, 70, 250, 30, 10, "#ffff00", jsonStr(data, "hint"), "right", false, 1, false, kShadow);
    out += "<div class=\"link\" style=\"" + boxStyle(165, 75, 70, 20, 1) + "\">" +
           escRml(orDefault(data, "howToLabel", "Como obter")) + "</div>";
    out += hitButton(165, 75, 70, 20, "howto", "", 1);
    for (int i = 0; i < 6; ++i) {
        // Page 2, slot 3 reads entry 1 * 6 + 3 = 9. A short last page ends the loop early.
        const std::size_t k = static_cast<std::size_t>(page - 1) * 6 + static_cast<std::size_t>(i);
        if (k >= entries.size()) break;
        out += itemCard(entries[k], i);
    }
    // At either end the arrow is drawn "off" and without data-act, so it sends no action.
    const bool first = page <= 1, last = page >= pageCount;
    out += std::string("<button class=\"pg") + (first ? " off\"" : " hit\" data-act=\"page\" data-id=\"-1\"") +
           " style=\"" + boxStyle(212.5f, 360, 22, 20, 1) + "\">&lt;</button>";
    out += textDiv(237.5f, 360, 50, 20, 12, "#ffffff", std::to_string(page) + "/" + std::to_string(pageCount), "center",
                   false, 1, false, "");
    out += std::string("<button class=\"pg") + (last ? " off\"" : " hit\" data-act=\"page\" data-id=\"1\"") +
           " style=\"" + boxStyle(290.5f, 360, 22, 20, 1) + "\">&gt;</button>";
    return out;
}

// Without a document the flag stays set, so the pending change is drawn once there is one.
void CrystalShop::render() {
    if (!document || !dirty) return;
    dirty = false;
    setRmlById(document, "dyn", markup());
}

}  // namespace qz
