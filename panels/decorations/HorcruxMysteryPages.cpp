// The mystery-treasure tab's secret bag and fragment exchange: the bag as a
// grid of marked and unmarked mystery items with "select all" and the
// decompose button, and the rune fragments gathered so far with the button
// that redeems them all.
#include <algorithm>
#include <cstddef>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr float kMysteryCell = 36.4f;
constexpr float kIconInset = 6.9f;
constexpr float kIcon = 22.5f;
constexpr int kBagCells = 30, kBagColumns = 6;
constexpr float kBagX = 59.6f, kBagY = 132.8f, kBagPitchX = 39.85f, kBagPitchY = 39.8f;
constexpr int kChipCells = 25, kChipColumns = 5;
constexpr float kChipX = 180.1f, kChipY = 132.8f, kChipPitch = 43.3f;
constexpr float kColumnX = 321.5f, kColumnW = 196.6f;
constexpr const char* kMysteryShadow = " font-effect: shadow(0 1dp #000);";
// The panel's smallest label size: the "novo" mark is drawn no smaller, so
// the panel's scale keeps it readable like every other label.
constexpr float kNewMarkSize = 7.794f;

// The service is expected to send arrays of objects; anything else reads as
// an empty list, and an entry of another kind as an empty cell.
const json& listOf(const json& record, const char* key) {
    static const json kEmpty = json::array();
    const json& m = jsonMember(record, key);
    return m.is_array() ? m : kEmpty;
}
const json& entryAt(const json& list, int i) {
    static const json kEmpty = json::object();
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return kEmpty;
    const json& e = list[static_cast<std::size_t>(i)];
    return e.is_object() ? e : kEmpty;
}

// An item's icon inside its cell, carrying the item's link; nothing when the
// record names no icon.
std::string cellIcon(const json& item, float x, float y) {
    const std::string src = iconImagePath(jsonStr(item, "iconCode"));
    if (src.empty()) return "";
    return withItemLink(styledImgBox(src, x + kIconInset, y + kIconInset, kIcon, kIcon, ""), itemLinkFromJson(item));
}

std::string mysteryLabel(float x, float y, float w, float h, const char* colour, const std::string& text, bool bold,
                  bool wrap = false, const char* extra = "") {
    return textDiv(x, y, w, h, 8.66f, colour, text, "center", bold, 1.0f, wrap, extra);
}

// A wide button: its picture, its mysteryLabel (half transparent when it does
// nothing) and its click area only when enabled.
std::string wideButton(const std::string& picture, float x, float y, float w, float h, const std::string& text,
                       bool enabled, const std::string& act) {
    std::string out = styledImgBox("web/" + picture + ".png", x, y, w, h, "");
    out += mysteryLabel(x, y, w, h, "#ffe9a6", text, true, false, enabled ? "" : " opacity: 0.5;");
    if (enabled) out += hitButton(x, y, w, h, act, "", 1.0f);
    return out;
}

}  // namespace

std::string Horcrux::mysteryDecompositionPage(const json& mystre) {
    const json& bag = listOf(mystre, "bag");
    std::string out;
    for (int i = 0; i < kBagCells; ++i) {
        const float x = kBagX + kBagPitchX * static_cast<float>(i % kBagColumns);
        const float y = kBagY + kBagPitchY * static_cast<float>(i / kBagColumns);
        // Marks are cell positions: a marked cell keeps its frame even when
        // its item has gone.
        if (mysteryMarked.count(i)) out += styledImgBox("web/hx-t3c-mcell-sel.png", x, y, kMysteryCell, kMysteryCell, "");
        const json& item = entryAt(bag, i);
        if (!(jsonNumOr(item, "id", 0) > 0)) continue;
        out += cellIcon(item, x, y);
        if (jsonFlagOr(item, "novo", false))
            out += textDiv(x, y + 0.9f, 35.5f, 9, kNewMarkSize, "#7dff8a", "novo", "right", true, 1.0f, false, kMysteryShadow);
        out += hitButton(x, y, kMysteryCell, kMysteryCell, "mslot", std::to_string(i), 1.0f);
    }
    out += wideButton("hx-t3c-mwide", 55.3f, 333, 244.3f, 19.1f, "Selecionar tudo", true, "mselall");

    out += mysteryLabel(kColumnX, 116.3f, kColumnW, 12.1f, "#dcfbff", "Decomposicao disponivel:", false);
    out += mysteryLabel(kColumnX, 131, kColumnW, 14.6f, "#dcfbff", "Misterio " + std::to_string(bag.size()), true);
    out += mysteryLabel(kColumnX, 148.2f, kColumnW, 24.3f, "#8fb7c4",
                 "Classes 1-3 podem soltar runas; 4-6 soltam fragmentos runicos.", false, true);
    const bool marked = !mysteryMarked.empty();
    out += wideButton(std::string("hx-t3c-mbig-") + (marked ? "on" : "dis"), kColumnX, 176.8f, kColumnW, 22.5f,
                      "Decompor", marked, "mresolve");
    out += mysteryLabel(kColumnX, 203.7f, kColumnW, 14.6f, "#dcfbff", "Mithril " + numberTextOf(jsonNumOr(mystre, "mithril", 0)),
                 true);
    return out;
}

std::string Horcrux::mysteryExchangePage(const json& mystre) {
    const json& chips = listOf(mystre, "chips");
    std::string out;
    for (int i = 0; i < kChipCells; ++i) {
        const json& chip = entryAt(chips, i);
        const double num = jsonNumOr(chip, "num", 0);
        if (!(num > 0)) continue;
        const float x = kChipX + kChipPitch * static_cast<float>(i % kChipColumns);
        const float y = kChipY + kChipPitch * static_cast<float>(i / kChipColumns);
        const json& rune = jsonMember(chip, "rune");
        out += cellIcon(rune.is_object() ? rune : json::object(), x, y);
        out += textDiv(x, y + 27.3f, kMysteryCell, 10, 8.66f, "#ffe987", fmtNumber(num), "right", true, 1.0f, false, kMysteryShadow);
    }
    // A fragment kind counted 0 still lets the service redeem what it holds.
    const bool any = !chips.empty();
    out += wideButton(std::string("hx-t3d-mres-") + (any ? "on" : "dis"), 55.3f, 350.3f, 462.7f, 19.1f,
                      "Resgatar Tudo", any, "mexchange");
    return out;
}

}  // namespace qz
