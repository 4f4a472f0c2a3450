// The activity exchange: the state the service sends, the choice of
// quantities within the bag and the week's allowance, the delivery, and the
// view with its two tabs of materials and the receipt.
#include "panels/vip/ActivityExchangePanel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

int intOf(const json& object, const char* key, double fallback = 0) {
    return clampToInt<int>(jsonNumOr(object, key, fallback));
}

// Points into the given object, so the result dies when data is replaced by storeState(). Null
// stands for both a missing list and one that is not an array.
const json* materialsOf(const json& data) {
    if (!data.is_object()) return nullptr;
    auto it = data.find("materials");
    return it != data.end() && it->is_array() ? &*it : nullptr;
}

// Bold is the style sheet's matter: the inline style just adds a normal weight when bold is false.
// The text is escaped but not shortened, so callers cut long names first.
std::string exchangeTextDiv(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                            const char* align, bool bold) {
    return "<div class=\"tx\" style=\"" + boxStyle(x, y, w, h, 1) + "line-height:" + fmtFloat2(h) +
           "dp; font-size:" + fmtFloat2(size) + "dp; color:" + colour + "; text-align:" + align + ";" +
           (bold ? "" : " font-weight: normal;") + "\">" + escRml(text) + "</div>";
}

// Three layers: the box, the label and, on top, the hit area that carries the action. A disabled
// button has no hit area, so it cannot reach action(); the enabled flag is therefore a real limit
// and not just a colour.
std::string exchangeButton(const char* cls, float x, float y, float w, float h, float size, const std::string& label,
                           bool enabled, const char* act, const std::string& id) {
    const std::string klass = std::string(cls) + (enabled ? "" : " off");
    const char* colour = !enabled ? "#6f6a52" : std::string(cls) == "gold" ? "#2a1a00" : "#ffe9a6";
    std::string out = exchangeBoxDiv(klass.c_str(), x, y, w, h);
    out += exchangeTextDiv(x, y, w, h, size, colour, label, "center", true);
    if (enabled) out += hitButton(x, y, w, h, act, id, 1);
    return out;
}

}  // namespace

bool isRareMaterial(const json& material) {
    return jsonBool(material, "rare");
}

// A state without the field counts as unlocked.
bool Exchange::isUnlocked() const {
    return jsonBool(data, "unlocked", true);
}

// The first entry with that id wins. The pointer leads into data, so do not hold it across a
// storeState() call.
const json* Exchange::materialById(int id) const {
    if (const json* list = materialsOf(data))
        for (const json& m : *list)
            if (m.is_object() && intOf(m, "id") == id) return &m;
    return nullptr;
}

// The cost of the whole selection, over both tabs. It walks the materials and not the selection,
// so a chosen id that the current state no longer lists adds nothing.
long long Exchange::selectedTotal() const {
    long long total = 0;
    if (const json* list = materialsOf(data))
        for (const json& m : *list) {
            auto it = selection.find(intOf(m, "id"));
            // The cast comes before the product, which would otherwise be computed in int and
            // could overflow.
            if (it != selection.end()) total += static_cast<long long>(intOf(m, "cost")) * it->second;
        }
    return total;
}

// The highest quantity this material may reach with the rest of the selection left as it is. With
// 300 available, a cost of 30, 2 already chosen and 140 selected in total, 160 is free and pays
// for 5 more, so 7; a bag holding 6 lowers that to 6.
int Exchange::maxQuantity(const json& material) const {
    auto it = selection.find(intOf(material, "id"));
    const int current = it == selection.end() ? 0 : it->second;
    const int cost = intOf(material, "cost");
    // A locked exchange or a cost of 0 or less answers with the current quantity, which disables
    // \"+\" and \"Máx\" in the row. It also keeps the division below from meeting a zero.
    if (!isUnlocked() || cost <= 0) return current;
    const long long free = std::max(static_cast<long long>(intOf(data, "available")) - selectedTotal(), 0LL);
    long long candidate = current + free / cost;
    candidate = std::min(candidate, static_cast<long long>(intOf(material, "have")));
    // The result does not drop under the current quantity, even if the bag now holds less, so
    // asking for the maximum does not reduce a choice.
    return clampToInt<int>(static_cast<double>(std::max<long long>(current, candidate)));
}

// Each opening starts with nothing chosen and on the common tab, then asks for a fresh state. data
// is not cleared, so a state already held stays in view until the answer comes.
void Exchange::opened() {
    selection.clear();
    rareTab = false;
    sendRpc("getActivityExchangeState", json::array({nullptr}));
    dirty = true;
}

// Spends the allowance greedily in list order, across both tabs. With 100 available, 2 pieces at
// 40 and then 5 at 30 in the bag, it takes 2 of the first (80) and none of the second, as 20 does
// not pay for one. The old selection is dropped first, so the budget is the full allowance.
void Exchange::fill() {
    selection.clear();
    long long budget = intOf(data, "available");
    const json* list = materialsOf(data);
    if (!list || !isUnlocked()) return;
    for (const json& m : *list) {
        const int cost = intOf(m, "cost");
        // Skips the entry and does not stop the loop; a cost of 0 would divide by zero in the next
        // line.
        if (cost <= 0 || budget <= 0) continue;
        const long long n = std::min(budget / cost, static_cast<long long>(intOf(m, "have")));
        if (n <= 0) continue;
        // Adds to the entry and does not overwrite it, so two list entries with the same id sum
        // up.
        selection[intOf(m, "id")] += clampToInt<int>(static_cast<double>(n));
        budget -= cost * n;
    }
}

// Sends the choice as one list of id and quantity pairs, the call's single parameter. The
// selection stays until rpc() sees a success. Nothing is sent for an empty choice.
void Exchange::deliver() {
    json list = json::array();
    for (const auto& [id, qty] : selection)
        if (qty > 0) list.push_back({{"id", id}, {"qty", qty}});
    if (list.empty()) return;
    sendRpc("activityExchange", json::array({list}));
}

void Exchange::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        rareTab = id == "rare";
        dirty = true;
    } else if (act == "inc" || act == "dec" || act == "max") {
        // Set before the lookup, so the view is rebuilt even when the id is unknown and nothing
        // changes.
        dirty = true;
        const int materialId = std::atoi(id.c_str());
        const json* m = materialById(materialId);
        if (!m) return;
        auto it = selection.find(materialId);
        const int current = it == selection.end() ? 0 : it->second;
        int next = current;
        // The limits are checked again here against the current data, apart from the enabling of
        // the buttons, since the state may have changed after the markup was built.
        if (act == "inc") next = current < maxQuantity(*m) ? current + 1 : current;
        else if (act == "dec") next = std::max(current - 1, 0);
        else next = maxQuantity(*m);
        // A quantity of zero is removed and not stored, so the selection holds just what is really
        // chosen.
        if (next > 0) selection[materialId] = next;
        else selection.erase(materialId);
    } else if (act == "fill") {
        fill();
        dirty = true;
    } else if (act == "clear") {
        selection.clear();
        dirty = true;
    } else if (act == "confirm") {
        deliver();
    }
}

// The one place where data is replaced. A value without "materials" is ignored and the last good
// state stays. The selection is not touched, so it can outlast a change of state.
void Exchange::storeState(const json& value) {
    if (!value.is_object() || !value.contains("materials")) return;
    data = value;
    dirty = true;
}

void Exchange::rpc(const std::string& method, bool ok, const json& reply) {
    const json& result = unwrapResult(reply);
    if (method == "getActivityExchangeState") {
        if (ok) storeState(result);
    } else if (method == "activityExchange") {
        // The state is taken before success is judged, because a refusal may carry a current state
        // as well.
        storeState(result);
        // Both the call and the result's own "ok" must hold. After a refusal the selection is
        // kept, so the player can adjust it and try again.
        const bool success = ok && jsonBool(result, "ok");
        if (success) selection.clear();
        std::string message = result.is_object() ? jsonStr(result, "message") : std::string();
        // The service's own message has precedence; these texts fill in when it sent none.
        if (message.empty()) message = success ? "Troca feita." : "Nao foi possivel trocar.";
        say(message);
        dirty = true;
    }
}

void Exchange::event(const std::string& name, const json& payload) {
    if (name != "onGetActivityExchangeState" && name != "onActivityExchange") return;
    // The state may arrive bare or as the first element of an argument list; both forms are
    // accepted.
    const json& value = payload.is_array() && !payload.empty() ? payload[0] : payload;
    if (!value.is_object() || !value.contains("materials")) {
        SDL_Log("TROCA: estado sem \"materials\" ignorado (%s)", name.c_str());
        return;
    }
    storeState(value);
}

// One material's row, with y as its top edge. The buttons carry the material's id as text, which
// action() parses back to find the entry.
std::string Exchange::materialRow(const json& m, float y) {
    const int id = intOf(m, "id"), have = intOf(m, "have");
    auto it = selection.find(id);
    const int chosen = it == selection.end() ? 0 : it->second;
    const std::string name = jsonStr(m, "name"), icon = jsonStr(m, "iconCode"), sid = std::to_string(id);
    std::string out = exchangeBoxDiv(chosen > 0 ? "row on" : "row", 8.1f, y, 216.1f, 35.5f);
    out += exchangeBoxDiv("ic", 14.1f, y + 3, 29.6f, 29.6f);
    if (!icon.empty()) {
        // The tooltip gets a small item record made from the material, with the bag's count as the
        // stack size. It hangs on the icon, so a material without an icon code has no tooltip.
        const json tip = {{"templateId", id}, {"name", name}, {"iconCode", icon}, {"color", jsonNumOr(m, "color", 4)},
                          {"stackNum", have}};
        out += withTip(imgBoxStyle(iconImagePath(icon), 17, y + 6.3f, 23.7f, 22.9f, have < 1 ? "opacity: 0.45;" : ""),
                       tip);
    }
    // The name is cut by an estimate of regular letters and drawn bold, a
    // little wider: its two lines start 3 dp nearer the icon and the name's
    // box runs to the "−" button, so that what the cut keeps shows whole.
    constexpr float kNameX = 48.1f, kNameW = 79;
    out += exchangeTextDiv(kNameX, y + 7.4f, kNameW, 10.4f, 8.9f, have > 0 ? "#e7ffff" : "#7f9496",
                           ellipsizeText(name, 74, 8.9f), "left", true);
    out += exchangeTextDiv(kNameX, y + 19.2f, kNameW, 8.9f, 7.4f, have > 0 ? "#b9e4e6" : "#6f8486",
                           "Na bolsa: " + std::to_string(have), "left", false);
    const float yb = y + 8.1f;
    // Computed once for both buttons: "+" and "Máx" go dead together as soon as the choice reaches
    // the limit.
    const int most = maxQuantity(m);
    out += exchangeButton("btn", 128, yb, 19.2f, 19.2f, 11, "\u2212", chosen > 0, "dec", sid);
    out += exchangeTextDiv(149, yb, 21, 19.2f, 9.6f, "#fff3a4", std::to_string(chosen), "center", true);
    out += exchangeButton("btn", 170.9f, yb, 19.2f, 19.2f, 11, "+", chosen < most, "inc", sid);
    out += exchangeButton("btn", 193.1f, yb, 25.2f, 19.2f, 7.4f, "Máx", chosen < most, "max", sid);
    return out;
}

std::string Exchange::markup() {
    // Placed first so that the window can be closed while the state is still on its way.
    std::string out = "<button class=\"hit\" data-act=\"close\" style=\"" + boxStyle(380, 0, 25, 24, 1) + "\"/>";
    const json* list = materialsOf(data);
    if (!data.is_object() || !data.contains("materials"))
        return out + exchangeTextDiv(9.6f, 130, 386, 16, 11, "#d8ffff", "Sincronizando a troca de ativos...", "center",
                                     false);
    const json none = json::array();
    // A "materials" that is not an array is shown as an empty list; the rest of the view is still
    // built.
    const json& materials = list ? *list : none;
    const bool unlocked = isUnlocked();
    const long long available = intOf(data, "available"), total = selectedTotal();
    const long long remaining = available - total;

    // Each tab is labelled with a single cost, that of the last material of its kind. The starting
    // values show when a kind has no material.
    int tabCost[2] = {30, 40};
    for (const json& m : materials) tabCost[isRareMaterial(m) ? 1 : 0] = intOf(m, "cost");
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? 8.1f : 118.0f;
        const bool shown = (i == 1) == rareTab;
        out += exchangeBoxDiv(shown ? "gold" : "btn", x, 25.2f, 106.2f, 19.2f);
        out += exchangeTextDiv(x, 25.2f, 106.2f, 19.2f, 8.2f, shown ? "#2a1a00" : "#ffe9a6",
                               std::string(i == 0 ? "Comuns" : "Raros") + " · " + std::to_string(tabCost[i]) + " ativos",
                               "center", true);
        out += hitButton(x, 25.2f, 106.2f, 19.2f, "tab", i == 0 ? "normal" : "rare", 1);
    }
    int row = 0;
    for (const json& m : materials) {
        if (isRareMaterial(m) != rareTab) continue;
        // Five rows are what fits: the fifth starts at 48.1 + 4 * 39.2 = 204.9 and ends at 240.4,
        // just above the note at 244.2.
        if (row >= 5) break;
        out += materialRow(m, 48.1f + 39.2f * static_cast<float>(row++));
    }
    out += exchangeTextDiv(8.1f, 244.2f, 216.1f, 8.9f, 7.4f, "#b9e4e6",
                           "Só material laranja. 1 ativo vira 1 Papel de Ouro.", "left", false);
    out += exchangeBoxDiv("rc", 230.1f, 25.2f, 167.2f, 227.9f);
    out += exchangeTextDiv(236.8f, 31.8f, 153.9f, 16.3f, 10.4f, "#ffd96c", "Recibo da Entrega", "center", true);
    out += exchangeBoxDiv("ln", 236.8f, 48.4f, 153.9f, 0.8f);
    float y = 51.5f;
    if (!unlocked) {
        out += exchangeTextDiv(236.8f, 51.5f, 153.9f, 24, 8, "#ffd2c8",
                               "A troca de ativos abre no nível " + fmtNumber(jsonNumOr(data, "minLevel", 40)) + ".",
                               "center", true);
        // Moves the first receipt line under the 24 dp notice, which ends at 75.5.
        y = 77.5f;
    }
    bool anyLine = false;
    for (const json& m : materials) {
        auto it = selection.find(intOf(m, "id"));
        if (it == selection.end() || it->second <= 0) continue;
        // Keeps the lines clear of the box at 156.9. Starting from 51.5 there is room for ten, the
        // last at 141.5; under the locked notice, for seven. Lines left out still count in the
        // total.
        if (y > 143) break;
        const int n = it->second;
        out += exchangeTextDiv(236.8f, y, 96, 10, 8, "#e7ffff",
                               ellipsizeText(std::to_string(n) + " × " + jsonStr(m, "name"), 96, 8), "left", false);
        out += exchangeTextDiv(326.8f, y, 63.9f, 10, 8, "#ffe9a6",
                               std::to_string(static_cast<long long>(intOf(m, "cost")) * n) + " ativos", "right", true);
        y += 10;
        anyLine = true;
    }
    if (!anyLine && unlocked)
        out += exchangeTextDiv(236.8f, 96, 153.9f, 12, 8.2f, "#9fcfd3", "Escolha os materiais ao lado.", "center", false);
    out += exchangeBoxDiv("mt", 236.8f, 156.9f, 153.9f, 40.7f);
    out += exchangeTextDiv(242, 162.1f, 100, 9.6f, 8.2f, "#e7ffff", "Ativos da semana", "left", false);
    out += exchangeTextDiv(300, 162.1f, 85.6f, 9.6f, 8.2f, "#fff3a4",
                           std::to_string(available) + " > " + std::to_string(remaining), "right", true);
    out += exchangeBoxDiv("bar", 242, 174.6f, 143.6f, 6.7f);
    if (available > 0) {
        // The bar splits 143.6 dp between what stays and what is spent: with 300 available and 120
        // chosen, 86.2 and 57.4. A kept selection may cost more than a newly received allowance,
        // hence the floor of 0 on the remainder. Slivers of half a dp or less are not drawn.
        const float keep = static_cast<float>(std::max(remaining, 0LL)) * 143.6f / static_cast<float>(available);
        if (keep > 0.5f) out += exchangeBoxDiv("keep", 242, 174.6f, keep, 6.7f);
        const float spend = 143.6f - keep;
        if (spend > 0.5f) out += exchangeBoxDiv("spend", 242 + keep, 174.6f, spend, 6.7f);
    }
    out += exchangeTextDiv(242, 184.3f, 143.6f, 8.1f, 6.7f, "#9fcfd3", "Os baús do dia não mudam com a troca.", "left",
                           false);
    out += exchangeTextDiv(236.8f, 200.5f, 80, 20.7f, 8.2f, "#ffe9a6", "Você recebe", "left", true);
    // The same total serves as cost and as reward, since one ativo becomes one Papel de Ouro.
    out += exchangeTextDiv(276.8f, 200.5f, 51.9f, 20.7f, 17, "#ffd96c", std::to_string(total), "right", true);
    // Right-aligned after the total: 2 dp wider to the left than the bold
    // words need at every window size.
    out += exchangeTextDiv(329.7f, 202, 61, 20.7f, 7.4f, "#ffe9a6", "Papel de Ouro", "right", true);
    // Filling depends on the allowance, while clearing and delivering depend on the selection's
    // cost, so the last two stay off until something with a cost is chosen.
    out += exchangeButton("btn", 236.8f, 224.2f, 47.4f, 22.2f, 7.4f, "Preencher", unlocked && available > 0, "fill", "");
    out += exchangeButton("btn", 287.9f, 224.2f, 38.5f, 22.2f, 7.4f, "Limpar", total > 0, "clear", "");
    out += exchangeButton("gold", 330, 224.2f, 60.7f, 22.2f, 8.9f, "Entregar", total > 0, "confirm", "");
    return out;
}

// The whole dynamic part is replaced at once, so any change to data, selection or tab has to set
// dirty to become visible.
void Exchange::render() {
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", markup());
}

}  // namespace qz
