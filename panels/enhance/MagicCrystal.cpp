// The magic crystal panel: its state from the service's pushes, its calls,
// and the view of four crystal cards, the stocks and the attribute list.
#include "panels/enhance/MagicCrystal.h"

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

using json = nlohmann::json;

// The order is the crystal index: render labels row U of the attribute list with entry U and reads
// crystal U for its value, so moving a name here puts it beside another crystal's bonus.
const char* const crystalStatNames[16] = {"Vida",          "MP",
                                          "Ataque Físico", "Ataque Mágico",
                                          "Defesa Física", "Defesa Mágica",
                                          "Velocidade",    "Crit",
                                          "Anti-Crit",     "Ignorar",
                                          "Anti-Ignorar",  "Acerto",
                                          "Esquivar",      "Acerto de Debuff",
                                          "Resistência ao debuff", "Quebrar"};

namespace {

// The bonus per crystal and level before it is divided by (level + 1) x 100.
int bonusTable(int index, int k) {
    // Both tables are indexed by k without a check here, so k must be 0 to 9; crystalBonus clamps
    // the level before it calls.
    static constexpr int kRatings[10] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 12};
    static constexpr int kPierce[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
    // Cases 0 to 6, 13 and 14 grow with k + 1, which crystalBonus divides out again: crystal 0
    // gives 120 per point at every level. The table cases do change with the level. Crystals 9 and
    // 10 give nothing at level 0, since kPierce[0] is 0.
    switch (index) {
        case 0: return 12000 * (k + 1);
        case 1: return 4000 * (k + 1);
        case 2: return 3000 * (k + 1);
        case 3: return 2400 * (k + 1);
        case 4:
        case 5: return 9600 * (k + 1);
        case 6: return 1200 * (k + 1);
        case 9:
        case 10: return kPierce[k];
        case 13:
        case 14: return k + 1;
        default: return kRatings[k];  // 7, 8, 11, 12, 15
    }
}

constexpr const char* kCrystalRules =
    "Descrição das Regras: 1.A Ativação do conjunto energético é escolhida entre Carregamento de Cristal e Poeira "
    "Mágica. 2.Com poeira da fantasia pode expandir a capacidade do conjunto de energia; 3.Com diferentes cristais o "
    "jogador pode adicionar pontos permanentes ou temporários. 4.Com ambos os cristais os pontos podem ser retirados e "
    "redistribuídos. 5.Após a meia noite de domingo os pontos temporários serão resetados. 6.Os itens podem ser "
    "obtidos no Painel de Bosses e nos Labirintos Automáticos";

// The card and list texts: the panel is shown at about 1.17 at 1280 x 720,
// so 9.4 dp keeps them above 11 px (and the scale keeps them at 9 px on a
// small window).
constexpr float kCardFont = 9.4f;
// The button labels are drawn at 0.734 of the size they are given.
constexpr float kButtonFont = kCardFont / 0.734f + 0.05f;

// The attribute list: each row's name above its value, right-aligned, since
// the longest names and values side by side are wider than the list.
constexpr float kListTop = 4.0f, kRowPitch = 24.0f, kListHeight = 218.0f;
// 4 + 16 x 24 + 2 - 218 = 172. At that offset the last row starts at 192 and its value ends at
// 214.6, inside the 218 high list.
constexpr float kListScrollMax = kListTop + 16 * kRowPitch + 2 - kListHeight;

// The calls whose answers rpc handles. The state request is left out on purpose of the loop it
// would make: rpc asks for the state after each listed answer.
constexpr const char* kActionMethods[] = {"magicCrystalActive", "magicCrystalAddPower", "magicCrystalUp",
                                          "magicCrystalRecovery"};

// Text without leading digits gives 0, and a number too large for the type gives its nearest
// limit, so callers still clamp before they narrow or add.
long long idNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// One crystal's entry as the view reads it.
struct Crystal {
    bool active = false;
    int level = 0;
    // The capacity is kept as the service sent it and may be zero or negative; render raises it to
    // at least 1 before dividing.
    double permanent = 0, temporary = 0, capacity = 1000;
};

// The entries are keyed by decimal text, "0" to "15". A missing entry reads as an empty object, so
// the fallbacks below make it an inactive crystal at level 0 with no points and a capacity of
// 1000.
Crystal crystalAt(const json& crystals, int index) {
    const json& all = crystals;
    // The const operator[] of the JSON library must not be given a missing key, so the contains
    // test has to come first.
    const json e = all.is_object() && all.contains(std::to_string(index)) ? jsonToObject(all[std::to_string(index)])
                                                                           : json::object();
    Crystal c;
    c.active = jsonNumOr(e, "a", 0) > 0;
    // No upper limit is set here: crystalBonus holds the level to 9 itself, and render drops the
    // level button from 9 on.
    c.level = std::max(0, clampToInt<int>(jsonNumOr(e, "lv", 0)));
    const double l = jsonNumOr(e, "l", 0), s = jsonNumOr(e, "s", 0);
    // Written as a comparison so that NaN, like a negative number, ends up as 0.
    c.permanent = l > 0 ? l : 0;
    c.temporary = s > 0 ? s : 0;
    c.capacity = jsonNumOr(e, "max", 1000);
    return c;
}

}  // namespace

double crystalBonus(int index, int level, double points) {
    // The negated comparison also turns away NaN, which "points <= 0" would let through.
    if (index < 0 || index > 15 || !(points > 0)) return 0.0;
    const int k = std::clamp(level, 0, 9);
    // The product is floored at the fourth decimal. Crystal 7 at level 3 with 250 points gives 4 x
    // 250 / 400 = 2.5; crystal 9 at level 2 with 100 points gives 1 x 100 / 300, cut to 0.3333.
    const double v = std::floor(bonusTable(index, k) * points / ((k + 1) * 100.0) * 10000.0) / 10000.0;
    return std::isfinite(v) ? v : 0.0;
}

std::string fmtFloor4(double value) {
    // The largest double has 309 digits before the point, so sign, point and four decimals fit
    // with room to spare.
    char buf[400];
    // Floored first because "%.4f" rounds: 1.23456 would print as 1.2346, while the cut gives
    // 1.2345. A value so large that the product overflows becomes infinite and is shown as 0.
    double v = std::floor(value * 10000.0) / 10000.0;
    if (!std::isfinite(v)) v = 0.0;
    if (v == 0.0) v = 0.0;  // no "-0.0000"
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

std::string fmtInt(double value) { return std::to_string(clampToInt<long long>(value)); }

// ---- state and calls -------------------------------------------------------

MagicCrystal::~MagicCrystal() = default;

// The state does not come back through rpc, which ignores this method's answer; it arrives as the
// "onInitMagicCrystalData" push that event stores.
void MagicCrystal::requestData() { sendRpc("initMagicCrystalData", json::array({nullptr})); }

int MagicCrystal::maxAmount() const {
    // Kind "2" draws on "magiccystallimit", the other kind on "magiccystalpre". A stock that has
    // not been pushed yet counts as 0.
    const double v = jsonNumOr(props, pointKind == "2" ? "magiccystallimit" : "magiccystalpre", 0);
    // A stock outside the int range counts as the most negative int.
    const int n = std::isfinite(v) && v < 2147483648.0 && v >= -2147483648.0 ? static_cast<int>(v) : INT_MIN;
    // A stock of 250 gives 250, 20000 gives 9999 and an empty one still gives 1, so the result can
    // serve as the upper bound of a clamp that starts at 1.
    return std::max(1, std::min(n, 9999));
}

void MagicCrystal::opened() {
    requestData();
    // Bound once per document: a second binding would run the handler twice. documentReloaded
    // clears the flag, and with no document the binding waits for a later open.
    if (!amountBound && document) {
        amountBound = true;
        bindChange(document, "in-amt", [this](const std::string& text) {
            const long long v = std::strtoll(text.c_str(), nullptr, 10);
            // Read when the text changes, not when the field is bound, since both the stock and
            // the chosen kind can have changed in between.
            const int most = maxAmount();
            // With a stock of 250, "300" becomes 250, while "-5" and "abc" become 1. The field's
            // own text is not touched here; the next render writes the amount back.
            amount = v > most ? most : v > 0 ? static_cast<int>(v) : 1;
        });
    }
}

// Clicks that change the view set dirty. The four crystal calls change nothing locally: the answer
// reaches rpc, which requests the state, and the push that follows redraws the cards.
void MagicCrystal::action(const std::string& act, const std::string& id) {
    const long long n = idNumber(id);
    if (act == "close") {
        open = false;
    } else if (act == "page") {
        // The step is cut to -4..4 before the addition so that a huge id cannot overflow it. The
        // pages stop at both ends and do not wrap.
        page = static_cast<int>(std::clamp<long long>(page + std::clamp<long long>(n, -4, 4), 0, 3));
        dirty = true;
    } else if (act == "rules") {
        say(kCrystalRules);
    } else if (act == "point") {
        pointKind = id == "2" ? "2" : "1";
        // Must follow the change of pointKind, because maxAmount reads it: an amount of 500 drops
        // to 80 when the newly chosen stock holds 80.
        amount = std::clamp(amount, 1, maxAmount());
        dirty = true;
    } else if (act == "step") {
        // One step is ten points, so 100 becomes 110 and 5 with "-1" ends at 1 after the clamp
        // below. The inner clamp keeps the product far from overflow.
        const long long next = amount + 10 * std::clamp<long long>(n, -100000, 100000);
        amount = static_cast<int>(std::clamp<long long>(next, 1, maxAmount()));
        dirty = true;
    } else if (act == "activate" || act == "charge" || act == "up" || act == "recover") {
        const int index = static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
        if (act == "activate")
            sendRpc("magicCrystalActive", json::array({nullptr, index}));
        else if (act == "charge")
            sendRpc("magicCrystalAddPower", json::array({nullptr, index, std::clamp(amount, 1, 9999), pointKind}));
        else if (act == "up")
            sendRpc("magicCrystalUp", json::array({nullptr, index}));
        else
            sendRpc("magicCrystalRecovery", json::array({nullptr, index}));
    }
}

void MagicCrystal::rpc(const std::string& method, bool ok, const json& result) {
    if (std::find(std::begin(kActionMethods), std::end(kActionMethods), method) == std::end(kActionMethods)) return;
    const json r = jsonToObject(unwrapResult(result));
    const std::string message = jsonStr(r, "message");
    // A text from the service is shown for success and failure alike; the general refusal is used
    // when a failed call brings none, and a silent success shows nothing.
    if (!message.empty())
        say(message);
    else if (!ok)
        say("O servidor recusou a acao.");
    // Done after refusals too, so that the cards return to what the service holds.
    requestData();
}

void MagicCrystal::event(const std::string& name, const json& payload) {
    if (name != "onInitMagicCrystalData" && name != "onUPP") return;
    // A push may carry its arguments as an array, of which the first counts; an empty array or a
    // bare value is taken as it is.
    const json& body = payload.is_array() && !payload.empty() ? payload.front() : payload;
    if (name == "onInitMagicCrystalData") {
        // This push replaces the whole state, so a crystal missing from it becomes inactive.
        crystals = jsonToObject(body);
    } else {
        // This one is merged key by key: a push with just "magiccystalpre" leaves the other stock
        // as it was.
        const json changed = jsonToObject(body);
        if (!props.is_object()) props = json::object();
        for (auto it = changed.begin(); it != changed.end(); ++it) props[it.key()] = it.value();
    }
    dirty = true;
}

void MagicCrystal::pointer(int phase, float x, float y) {
    if (phase == 0) {
        // The rectangle is the list's box in render, 331 + 145 by 162 + 218; both must change
        // together or drags start beside the list.
        drag.press(y, listScroll, x >= 331 && x <= 476 && y >= 162 && y <= 380);
        return;
    }
    // The move runs before the release, so the position at which the pointer is let go still
    // counts.
    if (drag.move(y, listScroll, kListScrollMax)) dirty = true;
    if (phase == 2) drag.release();
}

// ---- view ------------------------------------------------------------------

std::string MagicCrystal::crystalButton(float x, float y, float w, float h, const std::string& label,
                                        const std::string& act, const std::string& id, float fontSize) const {
    // Frame, label and click area are stacked in this order, with the click area last so that it
    // lies over the other two.
    return "<div class=\"btn\" style=\"" + boxStyle(x, y, w, h, 1) + "\"></div>" +
           textDiv(x, y, w, h, fontSize * 0.734f, "#ffe9a6", label, "center", true, 1, false, "") +
           hitButton(x, y, w, h, act, id, 1);
}

float MagicCrystal::panelScale() { return readablePanelScale(*this, kCardFont); }

// Rebuilds the whole view as one string for "dyn". The amount field is not in that string; it is
// moved and filled by property, which keeps its binding alive across redraws.
void MagicCrystal::render() {
    if (!dirty) return;
    dirty = false;
    std::string out;
    bool anyActive = false;
    float inputX = 0, inputY = 0;
    for (int u = 0; u < 4; ++u) {
        // Page 0 to 3 and card 0 to 3 give crystals 0 to 15; card 3 of page 2 is crystal 11.
        const int i = 4 * page + u;
        const std::string index = std::to_string(i);
        const float x0 = u % 2 == 0 ? 28.2f : 180.8f, y0 = u < 2 ? 73.5f : 218.2f;
        const Crystal c = crystalAt(crystals, i);
        out += imgBox("web/mc-slot.png", x0 - 1, y0 - 1, 137.6f, 117.6f);
        out += imgBox(c.active ? "/flash-hud/magic-crystal/crystal_" + index + ".png" : "web/mci-ic" + index + ".png",
                      x0 + 5.5f, y0 + 10, 40, 30);
        // The two parts are cut separately, the attribute list cuts their sum, so the last digit
        // can differ: 50 and 50 points on crystal 9 at level 2 give 0.1666 twice here, but 0.3333
        // there.
        const std::string permanent = "+" + fmtFloor4(crystalBonus(i, c.level, c.permanent));
        const std::string temporary = "+" + fmtFloor4(crystalBonus(i, c.level, c.temporary));
        // Each label above its value: side by side they ran into each other
        // at a legible size. The column holds a seven-digit bonus in bold.
        out += textDiv(x0 + 47, y0 + 3, 84, 11, kCardFont, "#ceffd8d1", "Permanente", "left", false, 1, false, "");
        out += textDiv(x0 + 47, y0 + 13.5f, 84, 11, kCardFont, c.active ? "#3fff5c" : "#ffffff",
                       c.active ? permanent : std::string("--"), "right", true, 1, false, "");
        out += textDiv(x0 + 47, y0 + 24.5f, 84, 11, kCardFont, "#ffcacad1", "temporário", "left", false, 1, false, "");
        out += textDiv(x0 + 47, y0 + 35, 84, 11, kCardFont, c.active ? "#ff6b6b" : "#ffffff",
                       c.active ? temporary : std::string("--"), "right", true, 1, false, "");
        out += imgBox("web/mc-bar.png", x0 + 7.3f, y0 + 50, 120.9f, 7.8f);
        // The energy line on two rows, "Abrir" beside the stepper: on one row
        // with the button it only fitted the card at a size nobody reads.
        out += textDiv(x0 + 8.3f, y0 + 59.5f, 120, 11, kCardFont, c.active ? "#27ffff" : "#96aac8b3",
                       "Quantidade de Energia:", "left", false, 1, false, "");
        if (!c.active) {
            out += textDiv(x0 + 8.3f, y0 + 70.5f, 120, 11, kCardFont, "#96aac8b3", "-- / --", "left", false, 1, false, "");
            out += imgBox("web/mc-ativar.png", x0 + 7.3f, y0 + 83.3f, 120.9f, 21);
            out += hitButton(x0 + 8.3f, y0 + 84.3f, 118.9f, 19, "activate", index, 1);
            continue;
        }
        anyActive = true;
        inputX = x0 + 25.9f;
        inputY = y0 + 84;
        // Also catches a NaN capacity, for which the comparison is false.
        const double N = c.capacity > 1 ? c.capacity : 1;
        // The temporary bar starts where the permanent one ends and is cut to what is left. With
        // 600 and 500 points of 1000, P is 70.44 and F is 58.7, drawn 46.96 wide.
        const float P = static_cast<float>(std::clamp(c.permanent / N, 0.0, 1.0) * 117.4);
        const float F = static_cast<float>(std::clamp(c.temporary / N, 0.0, 1.0) * 117.4);
        if (P > 0) out += "<div class=\"fp\" style=\"" + boxStyle(x0 + 9, y0 + 51.7f, P, 4.4f, 1) + "\"></div>";
        if (F > 0)
            out += "<div class=\"ft\" style=\"" + boxStyle(x0 + 9 + P, y0 + 51.7f, std::min(117.4f - P, F), 4.4f, 1) +
                   "\"></div>";
        out += "<div class=\"tx rt\" style=\"" + boxStyle(x0 + 8.3f, y0 + 70.5f, 120, 11, 1) + " font-size:" +
               fmtFloat2(kCardFont) + "dp; line-height:11dp; color:#27ffff;\"><b style=\"color:#3fff5c;\">" +
               fmtInt(c.permanent) + "</b> + <b style=\"color:#ff6b6b;\">" + fmtInt(c.temporary) + "</b> / " + fmtInt(N) +
               "</div>";
        // Level 9 is the last one that changes the bonus, so the button ends there.
        if (c.level < 9) out += crystalButton(x0 + 82.5f, y0 + 84, 45, 19, "Abrir", "up", index, kButtonFont);
        out += "<div class=\"stp\" style=\"" + boxStyle(x0 + 8.3f, y0 + 84, 70.5f, 19, 1) + "\"></div>";
        // The id is the number of tens that action adds, not the number of points.
        out += crystalButton(x0 + 8.3f, y0 + 84, 17.6f, 19, "\u2212", "step", "-1", 16);
        out += crystalButton(x0 + 61.2f, y0 + 84, 17.6f, 19, "+", "step", "1", 16);
        out += crystalButton(x0 + 8.3f, y0 + 105.5f, 62, 19, "Adicionar", "charge", index, kButtonFont);
        out += crystalButton(x0 + 73.3f, y0 + 105.5f, 54, 19, "Remover", "recover", index, kButtonFont);
    }
    setPropertyById(document, "in-amt", "display", anyActive ? "block" : "none");
    if (anyActive) {
        setPropertyById(document, "in-amt", "left", fmtFloat2(inputX) + "dp");
        setPropertyById(document, "in-amt", "top", fmtFloat2(inputY) + "dp");
        setPropertyById(document, "in-amt", "width", "35.2dp");
        setPropertyById(document, "in-amt", "height", "19dp");
        setPropertyById(document, "in-amt", "font-size", fmtFloat2(9.542f) + "dp");
        setPropertyById(document, "in-amt", "line-height", "19dp");
        setValueById(document, "in-amt", std::to_string(amount));
    }
    out += hitButton(122.7f, 353.5f, 33.4f, 13.9f, "page", "-1", 1);
    out += hitButton(182.6f, 353.5f, 39.2f, 13.9f, "page", "1", 1);
    out += textDiv(154.1f, 355.5f, 30.5f, 10, kCardFont, "#f7ffff", std::to_string(page + 1) + "/4", "center", true, 1, false,
                   "");
    out += textDiv(436.7f, 47.1f, 34, 11.6f, kCardFont, "#ffe28a", fmtNumber(jsonNumOr(props, "magiccystalpre", 0)), "left",
                   true, 1, false, "");
    out += textDiv(426.3f, 63.8f, 44, 11.6f, kCardFont, "#ffe28a", fmtNumber(jsonNumOr(props, "magiccystallimit", 0)),
                   "left", true, 1, false, "");
    out += imgBox(pointKind == "1" ? "web/mc-pt1-sel.png" : "web/mc-pt1.png", 337.5f, 79.5f, 132.6f, 32.7f);
    out += hitButton(338.5f, 80.5f, 130.6f, 30.7f, "point", "1", 1);
    out += imgBox(pointKind == "2" ? "web/mc-pt2-sel.png" : "web/mc-pt2.png", 337.5f, 115.3f, 132.6f, 33);
    out += hitButton(338.5f, 116.3f, 130.6f, 31, "point", "2", 1);
    out += "<div id=\"bon\" style=\"" + boxStyle(331, 162, 145, 218, 1) + "\">";
    for (int U = 0; U < 16; ++U) {
        const Crystal c = crystalAt(crystals, U);
        const double total = c.active ? c.permanent + c.temporary : 0;
        // The offset moves the rows inside the fixed "bon" box. All sixteen are listed whatever
        // the page, and an inactive crystal counts as having no points.
        const float rowY = kListTop + kRowPitch * U - listScroll;
        out += textDiv(7.5f, rowY, 130, 11.6f, kCardFont, c.active ? "#b6ffce" : "#b4c4e0b8", crystalStatNames[U], "left",
                       false, 1, false, "");
        out += textDiv(7.5f, rowY + 11, 130, 11.6f, kCardFont, c.active ? "#b6ffce" : "#b4c4e0b8",
                       "+" + fmtFloor4(crystalBonus(U, c.level, total)), "right", c.active, 1, false, "");
    }
    out += "</div>";
    out += hitButton(474, 2, 29, 28, "close", "", 1);
    setRmlById(document, "dyn", out);
}

}  // namespace qz
