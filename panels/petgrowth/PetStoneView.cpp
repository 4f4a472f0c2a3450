// The pet stone window's view: the frame with its tabs, the gem bag with its
// pager and the player's dust and silver, and the bench of the chosen tab.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetStone.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// One pass builds the tabs, the bag and the bench of the chosen tab as a single string and swaps
// it into the "dyn" element. The small helpers return pieces of markup, and the benches join them
// using the amounts and catalogue that PetStone.cpp keeps. The quantity field is the exception: it
// is an element of its own, which render() hides and quantityRow() shows, places and fills. The
// page numbers are also brought into range here, since only here is the number of pages known.
// Clicks return to action() under the act names written into the click areas.
constexpr int kBagPerPage = 20;
// Six rows at a pitch of 48 from y 94 end at 378, inside the box that ends at 392. More rows would
// need a smaller pitch.
constexpr int kEquipPerPage = 6;
constexpr const char* kShadow = " font-effect: shadow(0 1dp #000);";

// Fixes the scale at 1, since this window is laid out directly in dp.
std::string text(float x, float y, float w, float h, float font, const char* colour, const std::string& t,
                 const char* align = "left", bool bold = false, bool wrap = false, const char* extra = "") {
    return textDiv(x, y, w, h, font, colour, t, align, bold, 1, wrap, extra);
}

// The clamp comes before the cast, because casting a double outside int is undefined; NaN passes a
// clamp, so it is caught first.
int stoneToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

// The wide variant is for piece ids, which have to compare equal to selectedEquip.
std::int64_t stoneToInt64(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int64_t>(std::trunc(std::clamp(v, -9.2e18, 9.2e18)));
}

// Rounds up, with at least one page: 21 entries at 20 a page give 40 / 20 = 2, and an empty list
// gives 1. The callers clamp to pages - 1 and rely on that not being negative.
int pagesOf(std::size_t n, int per) { return std::max(1, static_cast<int>((n + per - 1) / per)); }

}  // namespace

// The clamp keeps the index inside the seven colours. Level 0 is used for empty cells and for gems
// the catalogue does not know.
const char* petStoneLevelColour(int level) {
    static const char* const kColours[] = {"#9a9a9a", "#e8e8e8", "#6fe07a", "#5aa8ff",
                                           "#c187ff", "#ffa04a", "#ffd964"};
    return kColours[std::clamp(level, 0, 6)];
}

std::string petStoneBonus(double value) {
    // NaN and infinities are shown as 0.
    if (!std::isfinite(value)) value = 0;
    // The small tolerance lets a value such as 2.9999999 count as 3 instead of going through the
    // two-decimal path.
    if (std::abs(value - std::round(value)) < 1e-6) return fmtNumber(std::round(value));
    char buf[64];
    // The clamp also bounds the length: 16 digits, a sign and two decimals fit the buffer easily.
    std::snprintf(buf, sizeof buf, "%.2f", std::clamp(value, -1e15, 1e15));
    std::string t = buf;
    while (!t.empty() && t.back() == '0') t.pop_back();
    // After the zeros are gone a bare point may be left: 2.004 prints as "2.00", shrinks to "2."
    // and ends as "2". A value of 2.5 goes from "2.50" to "2.5" and then to "2,5".
    if (!t.empty() && t.back() == '.') t.pop_back();
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::string petStoneCellLabel(const std::string& label) {
    if (label.size() <= 6) return label;
    // The byte at the cut is the first one dropped. If it is a UTF-8 continuation byte, the cut
    // would fall inside a character. For "abcdéfg" byte 5 is the second half of "é", so the cut
    // moves to 4 and the result is "abcd.". "Mística" can be cut at 5 and gives "Míst.".
    std::size_t cut = 5;
    // Never split a character: step back over its continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) --cut;
    return label.substr(0, cut) + ".";
}

// The box, the label and the click area are stacked in that order, so the click area covers the
// other two.
std::string PetStone::buttonMarkup(float x, float y, float w, float h, const std::string& label,
                                   const std::string& act, const std::string& id, bool active, bool inert) const {
    // An inert button (nothing its click could change) carries the disabled
    // mark on its click area.
    return boxDivStyled(active ? "btn on" : "btn", x, y, w, h, "") +
           text(x, y, w, h, 11, "#ffe9a6", label, "center", true) +
           markedInertIf(inert, hitButton(x, y, w, h, act, id, 1));
}

// Serves the bag, the benches and the holes alike. Gem 0 draws just the empty frame, and an empty
// act leaves the cell without a click area.
std::string PetStone::gemCellMarkup(float x, float y, float size, int gem, int count, bool selected,
                                    const std::string& act, const std::string& id) const {
    // The level sets both the frame and the label colour, so the cell shows the gem's level even
    // without an icon.
    const char* colour = petStoneLevelColour(gem < 1 ? 0 : gemLevel(gem));
    std::string out = boxDivStyled(selected ? "cell sel" : "cell", x, y, size, size,
                                   std::string("border-color:") + colour + ";");
    if (gem > 0) {
        const json entry = catalogEntry(gem);
        const std::string icon = iconPath(jsonStr(entry, "icon"));
        if (!icon.empty()) out += imgBox(icon, x + 3, y + 3, size - 6, size - 6);
        out += text(x + 2, y + 1, size - 4, 11, 9.5f, colour, petStoneCellLabel(jsonStr(entry, "label")), "left", true,
                    false, kShadow);
        // Amounts of 0 and 1 are not written. Callers pass 0 where an amount has no meaning, as
        // for the result of a synthesis or a gem in a hole.
        if (count > 1)
            out += text(x + 2, y + size - 13, size - 5, 12, 10, "#ffffff", std::to_string(count), "right", true, false,
                        kShadow);
    }
    // Added last so that the icon and texts do not lie above it.
    if (!act.empty()) out += hitButton(x, y, size, size, act, id, 1);
    return out;
}

// Besides returning markup, this changes the document: it shows and places the quantity field
// between the two step buttons. It must therefore run after render() has hidden the field, and a
// bench that does not call it has no field.
std::string PetStone::quantityRow(float top, const std::string& label) {
    std::string out = text(24, top, 150, 22, 11, "#d7e6ff", label);
    // Read once so that both buttons and "Máx" are judged by the same limit. With a limit of 1,
    // all three are inert.
    const int most = maxQuantity();
    out += buttonMarkup(176, top, 22, 22, "\xE2\x88\x92", "step", "-1", false, quantity <= 1);
    out += buttonMarkup(266, top, 22, 22, "+", "step", "1", false, quantity >= most);
    out += buttonMarkup(294, top, 44, 22, "Máx", "max", "", false, quantity == most);
    setPropertyById(document, "in-qty", "display", "block");
    setPropertyById(document, "in-qty", "left", "202dp");
    // Uses the same top as the buttons in the markup; the field is not inside that markup and
    // would otherwise stay behind if the row moved.
    setPropertyById(document, "in-qty", "top", fmtFloat2(top) + "dp");
    setPropertyById(document, "in-qty", "width", "60dp");
    setPropertyById(document, "in-qty", "height", "22dp");
    // Writes the bounded quantity, so after a redraw the field shows the number that a call would
    // send.
    if (document && document->GetElementById("in-qty")) setValueById(document, "in-qty", std::to_string(quantity));
    return out;
}

// Gives an empty text for a gem the catalogue does not hold. The part about the next level appears
// only when the entry names a following gem.
std::string PetStone::bonusText(int gem) const {
    const json entry = catalogEntry(gem);
    if (entry.empty()) return {};
    std::string out = jsonStr(entry, "label") + " +" + petStoneBonus(jsonNumOr(entry, "value", 0));
    const int next = stoneToInt(jsonNumOr(entry, "next", 0));
    if (next > 0)
        out += "   (nível seguinte: +" + petStoneBonus(jsonNumOr(catalogEntry(next), "value", 0)) + ")";
    return out;
}

// With no gem chosen the catalogue entry is an empty object, so the next gem and the cost both
// read 0 and the bench draws two empty cells and a cost of 0.
std::string PetStone::composeBench() {
    const json e = catalogEntry(composeGem);
    const int next = stoneToInt(jsonNumOr(e, "next", 0));
    std::string out = text(24, 70, 150, 16, 11, "#d7e6ff", "Para síntese de gemas");
    out += text(196, 70, 150, 16, 11, "#d7e6ff", "Pedra sintética");
    out += gemCellMarkup(60, 90, 56, composeGem, bagCount(composeGem), false, "", "");
    out += text(130, 104, 50, 26, 18, "#ffd964", "→", "center", true);
    // The result cell takes the "next" gem of the chosen one and passes no act, so it is only a
    // preview.
    out += gemCellMarkup(230, 90, 56, next, 0, false, "", "");
    out += text(24, 152, 324, 16, 11, "#ffffff",
                composeGem > 0 ? jsonStr(e, "name") + " (" + std::to_string(bagCount(composeGem)) + ")"
                               : "Clique numa gema da bolsa.",
                "left", true);
    // The level test comes first, so a gem of level 5 shows the warning even if its entry named a
    // next gem.
    if (composeGem > 0 && gemLevel(composeGem) >= 5)
        out += text(24, 170, 324, 16, 11, "#ff8a80", "A Perfeita (Nv. 5) não entra na Síntese.");
    else if (next != 0)
        out += text(24, 170, 324, 16, 11, "#b6ffce", "Sai: " + jsonStr(catalogEntry(next), "name"));
    out += quantityRow(194, "Quantidade a sintetizar");
    // The cost is per gem made, as in maxQuantity(): 3 gems at 100000 read 300000. The five gems
    // used for each are not part of this figure.
    out += text(24, 224, 324, 16, 11, "#ffe28a",
                "Prata necessária: " + fmtNumber(jsonNumOr(e, "cost", 0) * quantity) + "  (5 iguais por gema feita)");
    out += buttonMarkup(124, 250, 110, 28, "Síntese", "compose", "");
    out += text(24, 290, 324, 40, 10, "#9aa8c0",
                "5 gemas iguais (mesmo tipo e nível) viram 1 do nível seguinte. Prata por gema feita: 100.000 / "
                "150.000 / 200.000 / 250.000. Máximo: Perfeita (Nv. 5).",
                "left", false, true);
    if (composeGem > 0) out += text(24, 340, 324, 40, 10, "#d7e6ff", bonusText(composeGem), "left", false, true);
    return out;
}

// Here the quantity counts gems given up, one by one, and not groups of five, so its limit is the
// whole amount in the bag.
std::string PetStone::resolveBench() {
    const json e = catalogEntry(resolveGem);
    std::string out = text(24, 70, 150, 16, 11, "#d7e6ff", "Decompor gema");
    out += gemCellMarkup(60, 90, 56, resolveGem, bagCount(resolveGem), false, "", "");
    out += text(24, 152, 324, 16, 11, "#ffffff",
                resolveGem > 0 ? jsonStr(e, "name") + " (" + std::to_string(bagCount(resolveGem)) + ")"
                               : "Clique numa gema da bolsa.",
                "left", true);
    out += quantityRow(194, "Quantidade");
    // The dust is per gem: 4 gems worth 18 each are announced as 72. This is only a forecast; the
    // amount the player owns is read from the document.
    const double dust = resolveGem > 0 ? jsonNumOr(e, "dust", 0) : 0;
    out += text(24, 224, 324, 16, 11, "#9fe7ff", "Pedra obtida: " + fmtNumber(dust * quantity));
    out += buttonMarkup(124, 250, 110, 28, "Decomposição", "resolve", "");
    out += text(24, 290, 324, 40, 10, "#ff8a80",
                "A decomposição não tem volta. Pó por gema: 3 / 10 / 18 / 31 / 54 (Opaca a Perfeita).", "left", false,
                true);
    if (resolveGem > 0) out += text(24, 340, 324, 40, 10, "#d7e6ff", bonusText(resolveGem), "left", false, true);
    return out;
}

// The list on the left picks a piece, and the holes on the right belong to that piece. It is not
// const because it corrects equipPage while drawing.
std::string PetStone::inlayBench() {
    const std::vector<const json*> pieces = equipEntries();
    const int pages = pagesOf(pieces.size(), kEquipPerPage);
    // action() only keeps the page from going below 0, so a step past the end, or a list that got
    // shorter, is put right here before the page is used.
    equipPage = std::clamp(equipPage, 0, pages - 1);
    std::string out = buttonMarkup(18, 68, 66, 20, "Atualizar", "refresh", "");
    out += buttonMarkup(88, 68, 20, 20, "<", "eqpage", "-1");
    out += buttonMarkup(134, 68, 20, 20, ">", "eqpage", "1");
    out += text(108, 68, 26, 20, 10, "#f7ffff", std::to_string(equipPage + 1) + "/" + std::to_string(pages), "center");
    if (pieces.empty())
        out += text(18, 96, 140, 60, 10, "#9aa8c0",
                    "Nenhuma peça de mascote na mochila. Tire a peça do mascote primeiro.", "left", false, true);
    for (int i = 0; i < kEquipPerPage; ++i) {
        // Continues the count across pages: row 2 of the second page is piece 1 * 6 + 2 = 8.
        const std::size_t index = static_cast<std::size_t>(equipPage) * kEquipPerPage + static_cast<std::size_t>(i);
        if (index >= pieces.size()) break;
        const json& piece = *pieces[index];
        const float y = 94 + 48 * static_cast<float>(i);
        // Read in 64 bits, because the same number is compared with the selection and sent back as
        // the click's id.
        const std::int64_t eid = stoneToInt64(jsonNumOr(piece, "eid", 0));
        out += boxDivStyled(eid == selectedEquip ? "row sel" : "row", 16, y, 146, 44, "");
        const std::string icon = iconImagePath(jsonStr(piece, "iconCode"));
        if (!icon.empty()) out += imgBox(icon, 20, y + 4, 36, 36);
        out += text(60, y + 4, 100, 18, 10, "#ffffff", ellipsizeText(jsonStr(piece, "name"), 98, 10), "left", true);
        out += text(60, y + 22, 100, 16, 10, "#9fe7ff",
                    std::to_string(jsonToObject(jsonMember(piece, "stones")).size()) + "/5 gemas");
        out += hitButton(16, y, 146, 44, "equip", std::to_string(eid), 1);
    }
    out += text(170, 68, 186, 16, 11, "#d7e6ff", "Equipamentos para mascotes", "center");
    // Looked up by id and not by page, so the chosen piece stays on the right while the list is
    // turned. An empty object covers both no choice and a piece that has gone.
    const json piece = currentEquip();
    if (piece.empty()) {
        out += text(170, 140, 186, 60, 11, "#9aa8c0", "Escolha uma peça da lista.", "center", false, true);
    } else {
        const std::string icon = iconImagePath(jsonStr(piece, "iconCode"));
        if (!icon.empty()) out += imgBox(icon, 243, 88, 40, 40);
        out += text(170, 130, 186, 16, 11, "#ffffff", ellipsizeText(jsonStr(piece, "name"), 184, 11), "center", true);
        const json stones = jsonToObject(jsonMember(piece, "stones"));
        // Holes count from 1 and stand three to a row: hole 5 has column 1 and row 1, so it lies
        // at x 240, y 212.
        for (int h = 1; h <= 6; ++h) {
            const std::string key = std::to_string(h);
            // A hole missing from "stones" is empty and gives gem 0, which draws the bare frame.
            const int gem = stones.contains(key) ? stoneToInt(jsonNumberOr(stones, key, 0)) : 0;
            const float x = 182 + 58 * static_cast<float>((h - 1) % 3), y = 152 + 60 * static_cast<float>((h - 1) / 3);
            // Empty holes are clickable too, as that is where a gem in hand is set. The key goes
            // out as the same text that action() looks up in "stones".
            out += gemCellMarkup(x, y, 50, gem, 0, false, "hole", key);
            if (h == 1 && gem == 0) {
                out += text(x, y + 8, 50, 16, 14, "#ffd964", "★", "center", true);
                out += text(x, y + 26, 50, 14, 9.5f, "#ffd964", "Mística", "center");
            }
        }
        std::string summary;
        for (const auto& [key, value] : stones.items()) {
            const int gem = value.is_number() ? stoneToInt(jsonAsDouble(value)) : 0;
            const json entry = catalogEntry(gem);
            // Gems the catalogue does not know are left out before the separator is added, so no
            // stray comma appears.
            if (entry.empty()) continue;
            if (!summary.empty()) summary += ", ";
            summary += jsonStr(entry, "label") + " +" + petStoneBonus(jsonNumOr(entry, "value", 0));
        }
        if (!summary.empty()) out += text(170, 274, 186, 40, 10, "#b6ffce", summary, "left", false, true);
    }
    // The hint follows what a click on a hole would do now: set the gem in hand, or take one out
    // when none is held.
    const std::string hint =
        inlayGem > 0 ? "Gema escolhida: " + jsonStr(catalogEntry(inlayGem), "name") +
                           ". Clique numa casa de 2 a 6 (casa ocupada = troca)."
                     : "Clique numa gema da bolsa e depois numa casa (2 a 6). Clique na gema de uma casa para tirá-la "
                       "(volta à bolsa, grátis). 1 gema de cada atributo por peça.";
    out += text(170, 318, 186, 70, 10, "#9aa8c0", hint, "left", false, true);
    return out;
}

// Does nothing unless something has changed. The flag is cleared before drawing starts.
void PetStone::render() {
    if (!dirty || !document) return;
    dirty = false;
    // The position in this list is the tab number, which action(), maxQuantity() and the choice of
    // bench all use; reordering the names alone would open the wrong bench.
    static const char* const kTabs[] = {"Síntese de gemas", "Embutir gema", "Decomposição de gema"};
    std::string out = text(16, 6, 300, 24, 15, "#ffd964", "Joias Shaku", "left", true);
    out += buttonMarkup(566, 6, 26, 22, "X", "close", "");
    // The tabs share the width up to the close button: "Decomposição de gema"
    // in bold needs more than a third of the left box.
    for (int i = 0; i < 3; ++i)
        out += buttonMarkup(16 + 176 * static_cast<float>(i), 36, 172, 22, kTabs[i], "tab", std::to_string(i), i == tab);
    // Hidden first on each redraw; only a bench with a quantity shows it again. On the inlay tab,
    // while loading or while closed it stays hidden.
    setPropertyById(document, "in-qty", "display", "none");

    const std::vector<std::pair<int, int>> bag = bagEntries();
    const int pages = pagesOf(bag.size(), kBagPerPage);
    // Brings the page back into range after a step past the end or after the bag has lost entries,
    // so the index below starts on an existing page.
    bagPage = std::clamp(bagPage, 0, pages - 1);
    out += boxDivStyled("box", 366, 62, 222, 330, "");
    // Each tab remembers its own gem, so the highlight in the bag changes with the tab.
    const int chosen = tab == 0 ? composeGem : tab == 1 ? inlayGem : resolveGem;
    // All 20 cells are drawn, four to a row, and those past the end of the bag are empty and not
    // clickable. The frame of the bag thus keeps its shape on a short page.
    for (int i = 0; i < kBagPerPage; ++i) {
        const float x = 374 + 52 * static_cast<float>(i % 4), y = 70 + 52 * static_cast<float>(i / 4);
        const std::size_t index = static_cast<std::size_t>(bagPage) * kBagPerPage + static_cast<std::size_t>(i);
        if (index < bag.size()) {
            const auto [gem, count] = bag[index];
            out += gemCellMarkup(x, y, 48, gem, count, gem == chosen, "gem", std::to_string(gem));
        } else {
            out += gemCellMarkup(x, y, 48, 0, 0, false, "", "");
        }
    }
    out += buttonMarkup(374, 334, 30, 20, "<", "page", "-1", false, bagPage == 0);
    out += buttonMarkup(550, 334, 30, 20, ">", "page", "1", false, bagPage >= pages - 1);
    out += text(404, 334, 146, 20, 11, "#f7ffff", std::to_string(bagPage + 1) + "/" + std::to_string(pages), "center",
                true);
    out += text(374, 358, 206, 14, 11, "#9fe7ff", "Pedra disponível: " + fmtNumber(jsonNumOr(data, "dust", 0)), "left",
                true);
    out += text(374, 374, 206, 14, 11, "#e8e8e8", "Prata: " + fmtNumber(jsonNumOr(data, "silver", 0)), "left", true);
    out += boxDivStyled("box", 12, 62, 348, 330, "");
    // The order matters: without a bag no document has come yet, so the window says it is loading
    // instead of claiming to be closed. The bag beside it is drawn in all three cases, so gems
    // held before opening can be seen.
    if (!data.is_object() || !data.contains("bag"))
        out += text(24, 200, 324, 20, 12, "#d7e6ff", "Carregando...", "center");
    else if (!jsonBoolStrict(data, "open"))
        out += text(24, 150, 324, 80, 12, "#ffd964",
                    "As Joias Shaku abrem no nível 100. As gemas que você ganhar antes ficam guardadas nesta bolsa.",
                    "center", true, true);
    else
        out += tab == 0 ? composeBench() : tab == 1 ? inlayBench() : resolveBench();
    // Replaces everything drawn before, so a piece of markup left out of this pass disappears.
    setRmlById(document, "dyn", out);
}

}  // namespace qz
