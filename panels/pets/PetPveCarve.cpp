// The carved space's engravings: cells grouped in parts, each raising one
// attribute of every pet as its level grows, raised one level at a time with
// engraving paper; and the engraving master, whose level follows the sum of
// all engraving levels.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "panels/PanelText.h"
#include "panels/pets/PetPve.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Answers the engraving clicks and reads the carve document for the views. A cell click just moves
// selPart and selCell; the upgrade click looks that cell up with cellAt(), asks for confirmation
// and lets sendLevelUp() send its place and level. Nothing is raised locally: a new level shows
// once event() has stored the next carve document. masterText() works out the master's next goal
// from the same document.
const char* const kCarveRules =
    "Regras:\n1. O bônus de atributo das gravações vale para todos os seus mascotes: no Espaço Esculpido, nas lutas "
    "comuns e na Arena de Mascotes.\n2. A diferença de nível entre gravações liberadas na mesma casa de equipamento "
    "não pode passar de 5 níveis (as ainda bloqueadas não contam).\n3. Conforme o progresso na torre aumenta, mais "
    "gravações são liberadas.";

// A master level takes 20 summed engraving levels, so 48 stands for 960: eight parts of six cells,
// each at level 20.
constexpr int kMasterTop = 48;

int carveLeadingInt(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    if (end == s) return 0;
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int>(v);
}

// The integer part of a document number, held to the 32-bit range.
long long wholeOf(double v) {
    // Casting a double outside the integer's range is undefined, so the value is clamped first;
    // NaN and infinity read as 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::trunc(std::fmax(-2147483648.0, std::fmin(v, 2147483647.0))));
}

}  // namespace

// Part 2, cell 3 is carve["cells"]["s2"][3]. A missing document, part or cell gives an empty
// object, from which callers read their defaults without further checks.
json PetPve::cellAt(int part, int cell) const {
    const json* cells = jsonFind(carve, "cells");
    if (!cells || !cells->is_object()) return json::object();
    const json* list = jsonFind(*cells, "s" + std::to_string(part));
    // The test below zero must come before the cast: -1, the value for no choice, would become a
    // huge index.
    if (!list || !list->is_array() || cell < 0 || static_cast<std::size_t>(cell) >= list->size())
        return json::object();
    return jsonAsObject((*list)[static_cast<std::size_t>(cell)]);
}

std::string PetPve::statName(int id) {
    switch (id) {
        case 1: return "Vida";
        case 4: return "Ataque físico";
        case 5: return "Ataque mágico";
        case 6: return "Defesa física";
        case 7: return "Defesa mágica";
        case 8: return "Acerto";
        case 9: return "Esquiva";
        case 11: return "Velocidade";
        case 13: return "Crítico";
        case 31: return "Anti-crítico";
        case 32: return "Acerto de efeito";
        case 58: return "Resistência a efeito";
        // Also reached with 0, which attributeOf() returns for a cell without an attribute.
        default: return "Atributo";
    }
}

std::string PetPve::fmtBonus(double value) {
    if (!std::isfinite(value)) return "0";
    // Large enough for the longest finite double, which has 309 digits before the point.
    char buf[400];
    // The two fixed decimals guarantee a point, where the trimming of zeros stops: "12.50" becomes
    // "12.5", and "100.00" becomes "100." and then "100", keeping its own zeros.
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string text = buf;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // -0.001 prints as "-0.00" and trims to "-0", which is shown as "0".
    if (text.empty() || text == "-" || text == "-0") return "0";
    return text;
}

std::string PetPve::masterText() const {
    const long long m = wholeOf(jsonNumOr(carve, "mlv", 0));
    std::string out = "Mestre de gravação nv " + std::to_string(m);
    if (m >= kMasterTop) return out + "\nCheio";
    // The goal is the sum for the next level: at master level 3 it is 80.
    const long long need = (m + 1) * 20;
    const long long total = wholeOf(jsonNumOr(carve, "totalLevels", 0));
    out += "\nA soma de todos os níveis de gravação chega a " + std::to_string(need) +
           " e o mestre sobe de nível.\nAtual: " + std::to_string(total) + "/" + std::to_string(need) +
           "\nEfeito do próximo nível:";
    const json* nextRaw = jsonFind(carve, "masterNext");
    const json next = nextRaw ? jsonAsObject(*nextRaw) : json::object();
    for (const int id : {1, 4, 5, 6, 7})
        out += "\n" + statName(id) + ": o bônus total sobe para " + fmtBonus(jsonNumOr(next, std::to_string(id), 0));
    return out;
}

// level is the one the cell has now, not the one wanted.
void PetPve::sendLevelUp(double level, int part, int cell) {
    sendRpc("ppLevelUpPetIcon", json::array({nullptr, {{"isLocked", false},
                                                       {"level", level},
                                                       {"partIndex", part},
                                                       {"iconIndex", cell}}}));
}

void PetPve::carveAction(const std::string& act, const std::string& id) {
    if (act == "cell") {
        const std::size_t colon = id.find(':');
        // "2:4" gives part 2, cell 4. Without a colon the whole text is read for both.
        selPart = carveLeadingInt(colon == std::string::npos ? id : id.substr(0, colon));
        selCell = carveLeadingInt(colon == std::string::npos ? id : id.substr(colon + 1));
        dirty = true;
    } else if (act == "lvl") {
        if (selPart < 0) return;
        double level = jsonNumOr(cellAt(selPart, selCell), "lv", 0);
        if (!std::isfinite(level)) level = 0;
        // Copied now, so that choosing another cell while the box is open does not change what is
        // being confirmed.
        const int part = selPart, cell = selCell;
        confirmBox(
            "Gravação", "Certifique-se de atualizar a gravação?", "Sim",
            [this, level, part, cell](bool yes) {
                if (yes) sendLevelUp(level, part, cell);
            },
            false, "Não");
    } else if (act == "master") {
        info("Mestre de gravação", masterText());
    } else if (act == "rules2") {
        info("Descrição da regra", kCarveRules);
    }
}

}  // namespace qz
