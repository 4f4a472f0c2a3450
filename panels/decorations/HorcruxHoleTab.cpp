// The decoration panel's hole tab: the list of holes with the selected one's
// bonuses, costs and upgrade buttons (with the pay-with question when gold is
// an alternative), the ring of eight rune slots of that hole for the
// character or the pet, and the rune picker popup that a chosen ring slot
// brings up over the middle column.
#include <algorithm>
#include <cmath>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

const char* const kHoleShadow = " font-effect: shadow(0 1dp #000);";

// One bonus row: the label shown and the key read from both the hole's "props" and the "props" of
// its next level.
struct HoleAttribute {
    const char* label;
    const char* key;
};
// The order fixes the places on screen: in the grid under the title, entry i goes to column i % 2
// and row i / 2, and in the comparison below it takes row i.
constexpr HoleAttribute kHoleAttributes[4] = {
    {"Vida", "finalHp"}, {"Ataque Fisico", "finalAttack"}, {"Ataque Magico", "finalMAttack"}, {"Velocidade", "finalSpeed"}};

// Ring slots in ring units, with the hole level that opens each.
struct RingSlot {
    float x, y;
    // Compared with the level of the selected hole; a level equal to it already opens the slot.
    int opensAt;
};
// Clockwise from the top. The place k in this table ties a slot to the data, entries 2k and 2k + 1
// of the hole's slot list, so reordering it would show runes in the wrong places. A hole of level
// 27 opens the first five.
constexpr RingSlot kRing[8] = {{94, 10, 5},   {169, 51, 10}, {178, 131, 15}, {169, 197, 20},
                               {94, 240, 25}, {23, 197, 30}, {10, 131, 40},  {23, 51, 50}};
constexpr float kCell = 43.3f;
// Four columns by three rows. Three rows of 43.3 from y 159 end at 288.9, just above the page
// buttons at 291, so a further row would run into them.
constexpr int kPickerCells = 12;

std::string holeImg(const std::string& src, float x, float y, float w, float h) { return styledImgBox(src, x, y, w, h, ""); }

std::string holeWeb(const std::string& name, float x, float y, float w, float h) {
    return holeImg("web/" + name + ".png", x, y, w, h);
}

std::string holeLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  const char* align = "center", bool bold = false, const char* extra = "", bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, wrap, extra);
}

// `style` is appended directly to the box style, so it has to be a run of complete declarations
// that starts with a blank.
std::string outline(float x, float y, float w, float h, const char* style) {
    return "<div style=\"" + boxStyle(x, y, w, h, 1.0f) + style + "\"></div>";
}

// Halves away from zero, saturating at the int range.
int holeRoundedInt(double v) {
    // NaN passes through clamp unchanged, and converting it to int is undefined, so it is answered
    // first.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

// An object member, or an empty object when it is missing or of another kind.
bool runePresent(const json& rune) { return rune.is_object() && jsonNumOr(rune, "id", 0) > 0; }

// The rune of entry `index` of a hole's slot list; empty when there is none.
json slotRune(const json& slots, int index) {
    // The index comes from view state and the list from the service, so neither is relied on: an
    // index outside the list gives an empty object, which runePresent rejects.
    if (!slots.is_array() || index < 0 || static_cast<std::size_t>(index) >= slots.size()) return json::object();
    const json& rune = jsonMember(slots[static_cast<std::size_t>(index)], "rune");
    return rune.is_object() ? rune : json::object();
}

// A rune's icon and level over a cell box.
std::string runeFace(const json& rune, float x, float y) {
    std::string out;
    // A code that names no icon draws none rather than an image without a source.
    const std::string src = iconImagePath(jsonStr(rune, "iconCode"));
    if (!src.empty()) out += holeImg(src, x + 8, y + 8, 27.3f, 27.3f);
    // The level is right-aligned over the lower part of the icon, hence the shadow. A rune without
    // a level shows 1.
    out += holeLabel(x, y + 27, 38, 10, 7.794f, runeQualityColor(rune), fmtNumber(jsonNumOr(rune, "level", 1)), "right", true,
                 kHoleShadow);
    return out;
}

std::string selectedOutline(float x, float y) {
    return outline(x + 2, y + 2, 39.3f, 39.3f, " border-width: 1.5dp; border-color: #7dffb0;");
}

}  // namespace

int holeStage(double level) {
    if (std::isnan(level)) return 0;
    // Clamping comes before the cast so that a huge level cannot overflow the int. Level 47 gives
    // 4, level 63 gives 6 and is held at 5, and a negative level gives 0.
    return static_cast<int>(std::clamp(std::trunc(level / 10.0), 0.0, 5.0));
}

// The first record with the wanted position wins. "positions" may be an array or an object, since
// iterating a JSON object visits its values. A record without a position counts as position 0.
json Horcrux::findHoleSlots(int pos) const {
    const json& positions = jsonMember(jsonMember(data, "runes"), "positions");
    if (!positions.is_array() && !positions.is_object()) return json::array();
    for (const json& record : positions) {
        if (!record.is_object() || jsonIntField(record, "position", 0) != pos) continue;
        const json& slots = jsonMember(record, "slots");
        return slots.is_null() ? json::array() : slots;
    }
    return json::array();
}

// Building the markup also settles state: holePos is moved to a hole that exists, a pay-with
// question that no longer applies is dropped, and the rune picker clamps its page.
std::string Horcrux::buildHoleTab() {
    // `slots` and `selected` below point into this local copy, so it must live until the markup is
    // finished.
    const json holes = jsonObjectAt(data, "holes");
    const json& slots = jsonMember(holes, "slots");
    if (!slots.is_array() || slots.empty())
        return holeLabel(60, 200, 454, 20, 9.526f, "#dcfbff", "Dados dos buracos ainda nao sincronizados.");

    // The first hole is the fallback when no record has the position holePos, which is why an
    // empty list has to be turned away before this.
    const json* selected = &slots[0];
    for (const json& s : slots)
        if (s.is_object() && jsonIntField(s, "position", 0) == holePos) selected = &s;
    const json hole = selected->is_object() ? *selected : json::object();
    // Written back so that the highlighted picture and the rune ring further down follow the hole
    // actually shown. If holePos was 7 and no such hole exists, it becomes the first hole's
    // position.
    holePos = jsonHas(hole, "position") ? jsonIntField(hole, "position", 1) : 1;

    const json next = jsonObjectAt(hole, "next");
    const json props = jsonObjectAt(hole, "props");
    const json nextProps = jsonObjectAt(next, "props");
    const bool terminal = jsonFlagOr(hole, "terminal", false);
    const int level = jsonIntField(hole, "level", 0);
    // Gold is an alternative whenever the key is there, even at a cost of 0; the value itself only
    // decides whether it can be paid.
    const bool hasGold = next.contains("costGold");
    const double mithril = jsonNumOr(holes, "mithril", 0), silver = jsonNumOr(holes, "silver", 0),
                 gold = jsonNumOr(holes, "gold", 0);
    const double costMithril = jsonNumOr(next, "costMithril", 0), costSilver = jsonNumOr(next, "costSilver", 0),
                 costGold = jsonNumOr(next, "costGold", 0);
    const bool canMithril = mithril >= costMithril;
    const bool canGold = hasGold && gold >= costGold;
    const bool canSilver = silver >= costSilver;
    // Silver is needed whichever way is chosen, while mithril and gold replace each other. Enough
    // gold with too little mithril still allows the upgrade, but too little silver blocks it.
    const bool canUpgrade = !terminal && canSilver && (canMithril || canGold);
    // A pending pay-with question cannot outlive the gold alternative.
    if (terminal || !hasGold) holePayTimes = 0;

    std::string out;
    // The column has room for four pictures: the last starts at 75.1 + 3 * 75.43 = 301.39 and ends
    // near 371 in a panel 410 high.
    for (std::size_t i = 0; i < 4 && i < slots.size(); ++i) {
        const json& record = slots[i];
        const int p = jsonIntField(record, "position", 0);
        const float y = 75.1f + 75.43f * static_cast<float>(i);
        out += holeWeb(std::string("hx-t1-hole-") + (p == holePos ? "active" : "normal"), 47.4f, y, 69.4f, 69.4f);
        out += holeImg("/assets/ui/horcrux_hole_p" + std::to_string(p) + "_t" +
                       std::to_string(holeStage(jsonNumOr(record, "level", 0))) + ".png",
                   47.4f, y, 69.4f, 69.4f);
        out += hitButton(47.4f, y, 69.4f, 69.4f, "hole", std::to_string(p), 1.0f);
    }

    out += holeLabel(134.2f, 80.3f, 169.7f, 17, 11.258f, "#ffe28a",
                 withoutFirstOf(jsonStr(hole, "label"), "Alma-") + "(Lv" + std::to_string(level) + ")", "center", true);
    for (int i = 0; i < 4; ++i) {
        const HoleAttribute& a = kHoleAttributes[i];
        const int cur = holeRoundedInt(jsonNumOr(props, a.key, 0));
        // At the highest level there is no next one, so the current value is repeated and the
        // comparison below never turns green.
        const int nxt = terminal ? cur : holeRoundedInt(jsonNumOr(nextProps, a.key, 0));
        const std::string now = std::string(a.label) + "+" + std::to_string(cur);
        const float fi = static_cast<float>(i);
        // The current bonuses appear twice, here as a two-by-two grid under the title and below as
        // the left column of the comparison. Entry 3 lands at x 221.6, y 114.4 here and at y
        // 237.65 below.
        out += holeLabel(134.2f + 87.4f * static_cast<float>(i % 2), 100.5f + 13.9f * static_cast<float>(i / 2), 82.3f, 12.1f,
                     8.66f, "#dcfbff", now);
        out += holeLabel(134.2f, 196.1f + 13.85f * fi, 82.3f, 12.1f, 8.66f, "#dcfbff", now, "left");
        out += holeLabel(221.6f, 196.1f + 13.85f * fi, 82.3f, 12.1f, 8.66f, cur < nxt ? "#7dff8a" : "#dcfbff",
                     std::string(a.label) + "+" + std::to_string(nxt), "left");
    }
    out += holeLabel(134.2f, 163.5f, 169.7f, 15, 9.526f, "#ffe28a", "Melhoramento da Terra", "center", true);
    out += holeLabel(134.2f, 182.2f, 82.3f, 12.1f, 8.66f, "#ffe28a", "Atributo Atual", "center", true);
    // As wide as the gap to the ring allows: the title is longer than its column.
    out += holeLabel(221.6f, 182.2f, 92.0f, 12.1f, 8.66f, "#ffe28a", "Atributo Seguinte", "center", true);

    if (terminal) {
        out += holeLabel(134.2f, 254.1f, 169.7f, 12.1f, 8.66f, "#ffe987", "Nivel maximo atingido.", "center", true);
    } else {
        std::string need = "Precisa de Mithril: " + numberTextOf(costMithril);
        if (hasGold) need += " ou Ouro: " + numberTextOf(costGold);
        // One line names both currencies, so it turns red only when neither of them suffices.
        out += holeLabel(134.2f, 254.1f, 169.7f, 12.1f, 8.66f, canMithril || canGold ? "#dcfbff" : "#ff8a7a", need);
        out += holeLabel(134.2f, 268, 169.7f, 12.1f, 8.66f, canSilver ? "#dcfbff" : "#ff8a7a",
                     "Precisa de prata: " + numberTextOf(costSilver));
        out += holeLabel(134.2f, 281.8f, 169.7f, 12.1f, 8.66f, "#8fe9ff",
                     "Taxa de Sucesso: " + fmtNumber(jsonNumOr(next, "rate", 0)) + "%");
        // The question takes the place of the warning about failed attempts, and its whole line is
        // the click area that cancels it.
        if (holePayTimes != 0) {
            out += holeLabel(134.2f, 295.7f, 169.7f, 12.1f, 8.66f, "#ffe9a6",
                         std::string(holePayTimes > 9 ? "10 vezes" : "1 vez") + ": pagar com?  (cancelar)", "center",
                         true);
            out += hitButton(134.2f, 295.7f, 169.7f, 12.1f, "holecancel", "", 1.0f);
        } else {
            out += holeLabel(134.2f, 295.7f, 169.7f, 12.1f, 8.66f, "#ffae6b", "O custo e gasto mesmo na falha.");
        }
    }

    // The same two places serve two purposes: mithril or gold while the question is pending,
    // otherwise one or ten upgrades. A button that cannot be used is still drawn but gets no click
    // area.
    for (int i = 0; i < 2; ++i) {
        float x = 134.2f + 87.4f * static_cast<float>(i);
        if (holePayTimes != 0) {
            // Each currency is judged alone here, unlike canUpgrade, since the click settles which
            // one is spent. Silver is still required for both.
            const bool enabled = canSilver && (i == 0 ? canMithril : canGold);
            out += holeWeb(std::string("hx-t1-hbtn-") + (enabled ? "on" : "dis"), x, 313.9f, 82.3f, 20.8f);
            out += holeLabel(x, 313.9f, 82.3f, 20.8f, 8.66f, enabled ? "#ffe9a6" : "#ff8a7a",
                         i == 0 ? "Mithril " + fmtThousands(costMithril) : "Ouro " + fmtThousands(costGold), "center",
                         true, enabled ? "" : " opacity: 0.6;");
            if (enabled) out += hitButton(x, 313.9f, 82.3f, 20.8f, "holego", i == 0 ? "m" : "g", 1.0f);
        } else {
            // The row's width goes more to the longer name, so that "Reforcar
            // 10 vezes" is whole in bold at 11 dp beside the short one.
            const float w = i == 0 ? 70.0f : 95.7f;
            // The first button ends at 204.2 and the second starts 4 further on, ending at 303.9,
            // the same right edge as the equal-width pair of the question.
            x = i == 0 ? 134.2f : 208.2f;
            out += holeWeb(std::string("hx-t1-hbtn-") + (canUpgrade ? "on" : "dis"), x, 313.9f, w, 20.8f);
            out += holeLabel(x, 313.9f, w, 20.8f, 8.66f, "#ffe9a6", i == 0 ? "Reforcar" : "Reforcar 10 vezes", "center",
                         true, canUpgrade ? "" : " opacity: 0.5;");
            // With gold as an alternative the click asks for the currency first through "holeask";
            // without it nothing is left to choose and "holeup" is sent. The id carries the number
            // of upgrades.
            if (canUpgrade)
                out += hitButton(x, 313.9f, w, 20.8f, hasGold ? "holeask" : "holeup", i == 0 ? "1" : "10", 1.0f);
        }
    }
    std::string balance = "Tem Mithril: " + numberTextOf(mithril);
    if (hasGold) balance += "   Ouro: " + numberTextOf(gold);
    out += holeLabel(134.2f, 339, 169.7f, 12.1f, 8.66f, "#ffe77e", balance, "center", true);
    out += holeLabel(134.2f, 352.9f, 169.7f, 12.1f, 8.66f, "#a8d8e4",
                 "Visual liberado: Lv" + fmtNumber(jsonNumOr(hole, "showLvlUnlocked", 1)));

    // ---- the rune ring of the selected hole ----
    if (const int stage = holeStage(jsonNumOr(hole, "level", 0)); stage > 0)
        out += holeImg("/assets/ui/horcrux_rune_glow_" + std::to_string(stage) + ".png", 318.8f, 102.9f, 188.1f, 237.5f);
    for (int i = 0; i < 2; ++i) {
        const float x = 328 + 86 * static_cast<float>(i);
        const bool active = i == runeSide;
        out += holeWeb(std::string("hx-t2a-bag-") + (active ? "active" : "normal"), x, 78, 82, 17.3f);
        if (active) out += outline(x, 78, 82, 17.3f, " border-width: 1dp; border-color: #ffd36a;");
        out += holeLabel(x, 78, 82, 17.3f, 8.66f, active ? "#fff6d8" : "#9c937a", i == 0 ? "Personagem" : "Mascote", "center",
                     true);
        out += hitButton(x, 78, 82, 17.3f, "hbag", std::to_string(i), 1.0f);
    }
    // Must follow the settling of holePos above, or the ring could belong to another hole than the
    // one described beside it.
    const json ring = findHoleSlots(holePos);
    int filled = 0;
    for (int k = 0; k < 8; ++k) {
        // Characters use the even entries and pets the odd ones. Ring slot k = 3 is entry 6 for
        // the character and entry 7 for the pet.
        const int index = runeSide + 2 * k;
        // Ring units are scaled by 0.866 and shifted to the ring's corner, so slot 1 at (169, 51)
        // is drawn at about (455.7, 132.3). The cell size is already in panel units and is not
        // scaled again.
        const float x = 309.3f + 0.866f * kRing[k].x, y = 88.1f + 0.866f * kRing[k].y;
        const bool open = level >= kRing[k].opensAt;
        out += holeImg(std::string("/assets/ui/horcrux_rune_slot_") + (open ? "open" : "locked") + ".png", x, y, kCell, kCell);
        const json rune = slotRune(ring, index);
        if (runePresent(rune)) {
            // Counts only the side being shown. A rune lying in a slot that is still locked is
            // drawn and counted too.
            ++filled;
            out += runeFace(rune, x, y);
        }
        // runeSlot holds the entry index plus one, which leaves 0 free to mean that no slot is
        // chosen.
        if (runeSlot == index + 1) out += selectedOutline(x, y);
        // A locked slot still gets a click area, but with "rnop" and no id, so it never sends the
        // "rslot" that names a slot.
        out += open ? hitButton(x, y, kCell, kCell, "rslot", std::to_string(index + 1), 1.0f)
                    : hitButton(x, y, kCell, kCell, "rnop", "", 1.0f);
    }
    out += holeLabel(352.4f, 211, 120, 14, 9.526f, "#ffe77e", "Adicao de Runa", "center", true, kHoleShadow);
    out += holeLabel(318.8f, 344, 188.1f, 12, 8.227f, "#ffe9a6",
                 std::string("Runas de ") + (runeSide != 0 ? "mascote" : "personagem") + " nesta Terra: " +
                     std::to_string(filled) + "/8",
                 "center", true);
    // Zero shows the hint and a positive value opens the picker. The picker is appended last
    // because it has to lie over the middle column's texts and buttons.
    if (runeSlot == 0)
        out += holeLabel(318.8f, 357, 188.1f, 12, 7.794f, "#a8d8e4", "Toque num espaco aberto para encaixar.");
    else if (runeSlot > 0)
        out += buildRunePicker(ring);
    return out;
}

// Serves both the slot's current rune and the bag cells of the picker. A record without a positive
// id leaves the bare frame, and an empty `act` makes the cell display only.
std::string Horcrux::buildRuneSlotCell(const json& rune, float x, float y, bool selected, const std::string& act,
                                       int index) {
    std::string out = holeImg("/assets/ui/horcrux_rune_slot_open.png", x, y, kCell, kCell);
    if (runePresent(rune)) out += runeFace(rune, x, y);
    if (selected) out += selectedOutline(x, y);
    if (!act.empty()) out += hitButton(x, y, kCell, kCell, act, std::to_string(index), 1.0f);
    return out;
}

// Expects runeSlot to be above 0; buildHoleTab calls it only then.
std::string Horcrux::buildRunePicker(const json& slots) {
    // Opaque, so that the tab's texts under the popup do not show through it.
    std::string out = outline(128, 72, 184, 306, " background-color: #0d1416ff; border-width: 1dp; border-color: #b8944a;");
    // Covers the whole popup so that a click between its controls does not land on the tab's
    // buttons underneath. It has to come before the popup's own buttons, which lie on top of it.
    out += hitButton(128, 72, 184, 306, "rnop", "", 1.0f);
    const json current = slotRune(slots, runeSlot - 1);
    // The side follows from the chosen entry, not from runeSide. A runeSlot of 7 or 8 means entry
    // 6 or 7, both titled "Espaco 4", the first for the character and the second for the pet.
    const bool pet = runeSlot % 2 == 0;
    const char* side = pet ? "mascote" : "personagem";
    // Sized so that the longest title ("... Personagem") fits its box.
    out += holeLabel(134, 76, 154, 15, 8.227f, "#ffe28a",
                 "Espaco " + std::to_string((runeSlot + 1) / 2) + " - Runa de " + (pet ? "Mascote" : "Personagem"), "left",
                 true);
    out += holeLabel(292, 75, 16, 15, 10.392f, "#ff9a8a", "X", "center", true);
    out += hitButton(290, 73, 20, 19, "rpclose", "", 1.0f);
    out += buildRuneSlotCell(current, 132, 94, false, "", 0);
    if (runePresent(current)) {
        out += holeLabel(180, 96, 128, 12, 8.66f, runeQualityColor(current), ellipsizeText(runeTitle(current), 128, 8.66f),
                     "left", true);
        out += holeLabel(180, 109, 128, 12, 8.227f, "#dcfbff", ellipsizeText(runeEffectText(current), 128, 8.227f), "left");
        out += imageButton("hx-btn", 180, 122, 50, 16, "Tirar", 10, "rremove", "");
    } else {
        out += holeLabel(180, 102, 128, 24, 8.66f, "#a8d8e4", "Espaco vazio. Escolha uma runa abaixo.", "left", false, "",
                     true);
    }

    const json& bag = jsonMember(jsonMember(jsonMember(jsonMember(data, "runes"), "bags"), pet ? "pet" : "cha"), "runes");
    // The cap keeps the count within int, also after the rounding term is added in the next step.
    // A missing bag counts as empty.
    const int n = bag.is_array() ? static_cast<int>(std::min<std::size_t>(bag.size(), 1u << 30)) : 0;
    // Rounds up, so 13 runes need (13 + 11) / 12 = 2 pages. An empty bag still has one page, which
    // keeps the upper bound of the clamp from falling below 0.
    const int pages = std::max(1, (n + kPickerCells - 1) / kPickerCells);
    // Stored back, because the bag may have shrunk since the page was chosen.
    runePage = std::clamp(runePage, 0, pages - 1);
    out += holeLabel(134, 144, 172, 13, 7.794f, "#ffe28a",
                 std::string("Mochila de runas de ") + side + " (" + std::to_string(n) + ")", "left", true);
    if (n == 0)
        out += holeLabel(136, 182, 168, 50, 8.66f, "#a8d8e4",
                     std::string("Nenhuma runa de ") + side + " na mochila. Elas saem da Imagem Secreta e dos pacotes.",
                     "center", false, "", true);
    for (int i = 0; i < kPickerCells; ++i) {
        // Cell 5 of the second page is bag index 17, drawn in column 1 of row 1 at (176.8, 202.3).
        const int index = i + kPickerCells * runePage;
        if (index >= n) break;
        // The click passes the index in the whole bag, not the cell number, so runePick keeps
        // naming the same entry while pages are turned.
        out += buildRuneSlotCell(bag[static_cast<std::size_t>(index)], 133.5f + kCell * static_cast<float>(i % 4),
                                 159 + kCell * static_cast<float>(i / 4), index == runePick, "rpick", index);
    }
    if (pages > 1) {
        // The arrows send a step, -1 or 1, rather than a page number, and each is left out at its
        // end of the range.
        if (runePage > 0) out += imageButton("hx-btn", 158, 291, 30, 15, "<", 10, "rppage", "-1");
        out += holeLabel(190, 291, 60, 15, 8.66f, "#dcfbff", std::to_string(runePage + 1) + "/" + std::to_string(pages),
                     "center", true);
        if (runePage < pages - 1) out += imageButton("hx-btn", 252, 291, 30, 15, ">", 10, "rppage", "1");
    }
    // runePick is -1 when nothing is picked and may point past the end of a bag that has become
    // smaller, so both bounds are checked before indexing. The details stay visible even when the
    // picked rune is on another page.
    if (runePick >= 0 && runePick < n) {
        const json& r = bag[static_cast<std::size_t>(runePick)];
        out += holeLabel(134, 310, 172, 13, 9.093f, runeQualityColor(r), ellipsizeText(runeTitle(r), 172, 9.093f), "center",
                     true);
        out += holeLabel(134, 324, 172, 13, 8.66f, "#dcfbff", ellipsizeText(runeEffectText(r), 172, 8.66f));
        // Only the label depends on whether the slot is occupied; replacing and inserting send the
        // same "rset".
        out += imageButton("hx-btn", 179, 344, 82, 20, runePresent(current) ? "Trocar" : "Encaixar", 10.5f, "rset", "");
    } else if (n > 0) {
        out += holeLabel(134, 322, 172, 26, 8.66f, "#a8d8e4", "Toque numa runa para ver o efeito e encaixar.", "center", false,
                     "", true);
    }
    return out;
}

}  // namespace qz
