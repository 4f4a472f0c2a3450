// The carved space's engraving tab: the eight parts, the six cells of the
// chosen part on a hexagon, the chosen cell's details with its upgrade
// button, the engraving master's medal and level, and the totals of the
// engraving and master bonuses.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/PetPveMarkup.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Builds the engraving tab's markup as one string, afresh on each call, from carve, data and the
// selection. Cells come through cellAt() and the totals through propValueText(); both give
// defaults when there is nothing to read, so the tab can be drawn before any document has come.
// The clicks written here, "cell", "lvl", "master" and "rules2", return through action() to
// carveAction(). Positions are fixed dp values, and a click area is written after the picture, box
// or label it covers.
constexpr const char* kShadow = " font-effect: shadow(0 1dp #000);";
// Indexed by part, in the same order as the pictures "part1" to "part8".
const char* const kPartNames[] = {"Chifre", "Coleira", "Sino", "Asas", "Armadura", "Braçadeiras", "Exclusiva I",
                                  "Exclusiva II"};
// The order matters: cellIconPath() adds an id's position here, not the id itself, to the first
// icon code. Attribute 7 stands at index 4 and gets 4130220002078. Inserting an id in the middle
// would shift the icons after it.
constexpr int kIconIds[] = {1, 4, 5, 6, 7, 8, 9, 11, 13, 31, 32, 58};
constexpr long long kFirstIconCode = 4130220002074LL;
// Top left corners by cell index, clockwise from the upper right cell.
const float kCellAt[6][2] = {{436, 71}, {488, 145}, {436, 226}, {327, 226}, {276, 145}, {327, 71}};
// The same twelve ids as kIconIds, laid out in rows and columns.
constexpr int kTotals[3][4] = {{1, 4, 5, 6}, {7, 8, 9, 11}, {13, 31, 32, 58}};
constexpr int kMasterIds[] = {1, 4, 5, 6, 7};

int attributeOf(const json& cell) {
    // The clamp keeps the cast within int whatever number the document holds; 0 means no known
    // attribute.
    const double v = jsonNumOr(cell, "prop", 0);
    return std::isfinite(v) ? static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6))) : 0;
}

std::string cellIconPath(int attributeId) {
    const int* at = std::find(std::begin(kIconIds), std::end(kIconIds), attributeId);
    // An unknown attribute gives an empty path, and carveView() then writes no picture for the
    // cell.
    if (at == std::end(kIconIds)) return {};
    return iconPath(std::to_string(kFirstIconCode + (at - std::begin(kIconIds))));
}

bool hasNext(const json& cell) {
    // No number here means there is no further level: the button is disabled and the text reads
    // "Nível máximo".
    const json* next = jsonFind(cell, "next");
    return next && next->is_number();
}

}  // namespace

// The bonuses lie in carve[key] under the attribute id as text, so "masterProps" with 4 reads the
// field "4".
std::string PetPve::propValueText(const std::string& key, int attributeId) const {
    const json* raw = jsonFind(carve, key);
    if (!raw) return "0";
    const json props = jsonAsObject(*raw);
    const json* value = jsonFind(props, std::to_string(attributeId));
    return value && value->is_number() ? fmtBonus(jsonAsDouble(*value)) : "0";
}

std::string PetPve::carveView() {
    // Stored in the member, not just used for drawing, because the upgrade click refuses a part
    // below 0.
    if (selPart < 0) selPart = 0;
    std::string out = pveCard(20, 73, 181, 367);
    for (int i = 0; i < 8; ++i) {
        // Two columns of four: part index 5 goes to the second column, second row, at x 114.5 and
        // y 169.
        const float x = i < 4 ? 28.5f : 114.5f;
        const float y = 83 + 86.0f * static_cast<float>(i % 4);
        out += pveImage("part" + std::to_string(i + 1) + (i == selPart ? "-sel" : ""), x, y, 78, 78, "");
        // The ":0" makes choosing a part select its first cell too.
        out += hitButton(x, y, 78, 78, "cell", std::to_string(i) + ":0", 1.0f);
    }
    out += pveImage("hex", 262, 55, 362, 265, "");
    for (int j = 0; j < 6; ++j) {
        const float x = kCellAt[j][0], y = kCellAt[j][1];
        const json c = cellAt(selPart, j);
        const bool locked = jsonFlag(c, "locked");
        const bool selected = j == selCell;
        out += pveBox(x + 7, y, 56, 52, selected ? "#2a5aa0cc" : "#0a1630aa", selected ? "#ffe3a0" : "#4a78b0", 28);
        const std::string icon = cellIconPath(attributeOf(c));
        if (!icon.empty())
            out += "<img src=\"" + escRml(icon) + "\" style=\"" + boxStyle(x + 12, y + 3, 46, 46, 1.0f) +
                   (locked ? " opacity:0.3;" : "") + "\"/>";
        const double lv = jsonNumOr(c, "lv", 0);
        // The lock is tested first, so a locked cell names its floor whatever its level. An
        // unlocked cell at level 0 still has to be opened with paper; at level 7 it reads "Nv
        // 7/20".
        const std::string caption = locked    ? roundedNumberText(jsonNumOr(c, "unlockFloor", 0)) + "º andar"
                                    : lv <= 0 ? std::string("Desbloquear")
                                              : "Nv " + roundedNumberText(lv) + "/20";
        // Centred under the cell, 74 dp wide: "Desbloquear" is 72 dp long.
        out += pveLabel(x - 2, y + 50, 74, 14, 10, locked ? "#8a8f9c" : "#ffffff", caption, "center", true, kShadow);
        // Taller than the box, so that the caption, which ends at y + 64, can be clicked as well.
        out += hitButton(x, y, 70, 64, "cell", std::to_string(selPart) + ":" + std::to_string(j), 1.0f);
    }

    // The chosen cell, as opposed to the loop's cells above; with selCell at -1 it is an empty
    // object and the texts below use their defaults.
    const json c = cellAt(selPart, selCell);
    const bool next = hasNext(c);
    // selPart can come from a click's text, and % keeps the sign of a negative number. Adding 8
    // and taking the remainder again holds the index to 0-7: 9 gives 1, -1 gives 7.
    out += pveLabel(346, 139, 140, 13, 10, "#9fe0ff",
                 std::string(kPartNames[((selPart % 8) + 8) % 8]) + " " + std::to_string(selCell + 1), "center", true,
                 kShadow);
    out += pveLabel(338, 154, 156, 13, 10, "#ffffff",
                 "Efeito atual: " + statName(attributeOf(c)) + " +" + fmtBonus(jsonNumOr(c, "cur", 0)), "center", true,
                 kShadow);
    out += pveLabel(338, 168, 156, 13, 10, "#ffe9a6",
                 next ? "Próximo nível: +" + fmtBonus(jsonNumOr(c, "next", 0)) : std::string("Nível máximo"), "center",
                 true, kShadow);
    out += pveLabel(338, 182, 156, 12, 9, "#cfe0ff", next ? "Consumo de papel: " + roundedNumberText(jsonNumOr(c, "cost", 0)) : "",
                 "center", false, kShadow);
    // A text here blocks the upgrade: it disables the button and is written out further down.
    const std::string err = jsonStr(c, "err");
    out += pveButton(371, 197, 90, 19, jsonNumOr(c, "lv", 0) <= 0 ? "Desbloquear" : "Atualizar", "lvl", "",
                     err.empty() && next, false, 12);

    out += pveLabel(520, 66, 160, 14, 10, "#ffe9a6", "Papel de Gravura: " + roundedNumberText(jsonNumOr(data, "kp", 0)),
                 "right", true, kShadow);
    out += pveLabel(560, 44, 120, 14, 10, "#ffe9a6", "Descrição da regra", "right", false, " text-decoration: underline;");
    out += hitButton(560, 44, 120, 14, "rules2", "", 1.0f);

    const double mlv = jsonNumOr(carve, "mlv", 0);
    // Clamped before the cast for the same reason as in attributeOf().
    const long long m = std::isfinite(mlv) ? static_cast<long long>(std::trunc(std::clamp(mlv, -1e9, 1e9))) : 0;
    // Levels 1-20, 21-40 and 41 upwards have a medal each; 0 has its own.
    const char* medal = m <= 0 ? "medal0" : m <= 20 ? "medal1" : m <= 40 ? "medal2" : "medal3";
    out += pveImage(medal, 596, 86, 72, 84, "");
    out += hitButton(596, 86, 72, 84, "master", "", 1.0f);
    out += pveLabel(560, 172, 144, 14, 11, "#ffd27a", "Mestre nv " + std::to_string(m), "center", true, kShadow);
    out += pveLabel(560, 186, 144, 12, 9, "#cfe0ff", "níveis somados: " + roundedNumberText(jsonNumOr(carve, "totalLevels", 0)),
                 "center", false);
    if (!err.empty())
        out += textDiv(490, 252, 190, 40, 9, "#ffb0a0", err, "left", false, 1.0f, true, kShadow);

    out += pveCard(219, 296, 451, 144);
    out += pveLabel(219, 299, 451, 16, 11, "#ffe3a0", "Atributos totais de gravação", "center", true);
    // The last column runs to the card's edge: its "Resistência a efeito" is the longest name.
    const float columns[] = {225, 333, 441, 549}, widths[] = {108, 108, 108, 119};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const int id = kTotals[row][col];
            // Rows are 19 dp apart, so the last one ends at y 370, above the next heading at 377.
            out += pveLabel(columns[col], 318 + 19.0f * static_cast<float>(row), widths[col], 14, 10, "#9fd18a",
                         statName(id) + " +" + propValueText("carveProps", id), "left", false);
        }
    out += pveLabel(219, 377, 451, 16, 11, "#ffe3a0", "Gravando atributos mestre", "center", true);
    for (int k = 0; k < 5; ++k) {
        // Five columns 89 dp apart: the last ends at x 669, just inside the card's edge at 670.
        const float x = 227 + 89.0f * static_cast<float>(k);
        out += pveLabel(x, 398, 86, 13, 9, "#ffd27a", statName(kMasterIds[k]), "center", true);
        out += pveLabel(x, 413, 86, 13, 10, "#ffffff", "+" + propValueText("masterProps", kMasterIds[k]), "center", false);
    }
    return out;
}

}  // namespace qz
