// The eclipse night's view: tonight's tower (or the curses that may come),
// the fragments and the night shop, the night's record table and the bottom
// bar with the countdown holder and the rules line, rebuilt whole each time.
// The panel is drawn at its size on a 1280 x 720 window, where a player
// cannot read less than 11 px, so no text is smaller than 11 dp; the middle
// column and the bottom bar make room for the lines that take two.
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/Eclipse.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr const char* kFragIcon = "img/eventos/icon-frag.png";
constexpr const char* kEclipseIcon = "img/eventos/icon-eclipse.png";

std::string eclipseLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  bool bold, const char* align = "left", bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, wrap, "");
}

// A rounded card frame; the border marks a cleared floor or the player's team.
std::string cardFrame(float x, float y, float w, float h, bool marked = false) {
    return std::string("<div class=\"card\" style=\"") + boxStyle(x, y, w, h, 1.0f) + "border-radius:6dp;" +
           (marked ? "border: 1dp #9fffb0;" : "") + "\"></div>";
}

// A big centred number of the floor and position cells.
std::string numberCell(float x, float y, float w, float h, float size, const char* colour, const std::string& n) {
    return "<div class=\"tx num\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "line-height:" + fmtFloat2(h) +
           "dp; font-size:" + fmtFloat2(size) + "dp; color:" + colour + ";\">" + escRml(n) + "</div>";
}

// A finite service number; anything else counts as 0, so that no "nan" or
// "inf" reaches the player.
double eclipseNumber(const json& object, const char* key) {
    const double v = jsonNumOr(object, key, 0.0);
    return std::isfinite(v) ? v : 0.0;
}

std::string numberText(const json& object, const char* key) { return fmtNumber(eclipseNumber(object, key)); }

// A record position, held to a range before it becomes an integer.
std::int64_t positionOf(const json& row) {
    const double v = eclipseNumber(row, "pos");
    return static_cast<std::int64_t>(v < -1e9 ? -1e9 : v > 1e9 ? 1e9 : v);
}

const char* positionColour(std::int64_t p) {
    return p == 1 ? "#ffd84a" : p == 2 ? "#dfe6f0" : p == 3 ? "#e8a060" : "#b8a0d8";
}

}  // namespace

std::string Eclipse::towerOrCurses(bool active) const {
    std::string out = cardFrame(24, 56, 232, 356);
    out += eclipseLabel(36, 62, 210, 18, 12.5f, "#e0b8ff", active ? "Torre Mutante desta noite" : "Maldições possíveis",
                 true);
    const json* floors = active ? jsonFind(data, "floors") : nullptr;
    if (floors && floors->is_array()) {
        // The deepest floor first.
        float y = 84;
        for (auto it = floors->rbegin(); it != floors->rend(); ++it, y += 40) {
            const bool cleared = jsonKeyIsSet(*it, "cleared");
            out += cardFrame(32, y, 216, 36, cleared);
            out += numberCell(34, y + 4, 30, 28, 16, cleared ? "#9fffb0" : "#e0c8ff", numberText(*it, "floor"));
            out += eclipseLabel(66, y + 3, 140, 15, 11, "#fff2ff", jsonStr(*it, "boss"), true);
            out += eclipseLabel(66, y + 18, 140, 14, 11, "#c8a0ff", jsonStr(*it, "curseName"), false);
            if (cleared) out += eclipseLabel(206, y + 9, 38, 18, 13, "#9fffb0", "OK", true, "center");
        }
        return out;
    }
    if (const json* curses = jsonFind(data, "curses"); curses && curses->is_array()) {
        float y = 86;
        for (const json& curse : *curses) {
            out += cardFrame(32, y, 216, 56);
            out += eclipseLabel(42, y + 4, 200, 16, 11, "#e0b8ff", jsonStr(curse, "name"), true);
            out += eclipseLabel(42, y + 22, 200, 30, 11, "#f0e0ff", jsonStr(curse, "text"), false, "left", true);
            y += 62;
        }
    }
    return out;
}

std::string Eclipse::shop(bool active) {
    std::string out = cardFrame(266, 56, 236, 356);
    out += imgBoxStyle(kFragIcon, 276, 62, 40, 40, "");
    out += eclipseLabel(322, 62, 176, 14, 11, "#c8a8f0", "FRAGMENTOS DE ECLIPSE", true);
    out += eclipseLabel(322, 76, 176, 26, 22, "#e8c8ff", active ? numberText(data, "frag") : "-", true);
    if (active) {
        out += eclipseLabel(276, 106, 220, 14, 11, "#b8a0d8", "Andar mais fundo: " + numberText(data, "floor"), false);
        out += eclipseLabel(276, 120, 220, 14, 11, "#b8a0d8", "Total da noite: " + numberText(data, "fragTotal"), false);
    } else {
        out += eclipseLabel(276, 106, 220, 28, 11, "#b8a0d8", "Guardião vencido = andar x 5 fragmentos", false, "left",
                     true);
    }
    out += eclipseLabel(276, 138, 104, 16, 12, "#e0b8ff", "Loja do Eclipse", true);
    out += eclipseLabel(380, 138, 116, 16, 11, "#b8a0d8", active ? "(some à meia-noite)" : "(só na noite)", false, "right");
    const json* entries = jsonFind(data, "shop");
    if (!entries || !entries->is_array()) return out;
    const double frag = eclipseNumber(data, "frag");
    int n = 0;
    for (const json& entry : *entries) {
        const float x = 274.0f + 112.0f * static_cast<float>(n % 2);
        const float y = 158.0f + 62.0f * static_cast<float>(n / 2);
        ++n;
        const double price = eclipseNumber(entry, "price");
        const bool affordable = active && price <= frag;
        out += cardFrame(x, y, 108, 58);
        out += classBoxDiv(x + 5, y + 5, 30, 30, "ico");
        const std::string icon = jsonStr(entry, "icon");
        out += withTip(imgBoxStyle(icon.empty() ? kFragIcon : iconImagePath(icon), x + 6, y + 6, 28, 28, ""),
                       json{{"templateId", eclipseNumber(entry, "id")}, {"name", jsonStr(entry, "name")}});
        out += eclipseLabel(x + 38, y + 3, 68, 29, 11, "#fff2ff", jsonStr(entry, "name"), true, "left", true);
        // "Comprar" takes 53 dp at 11 dp: the price gives way to it.
        out += imgBoxStyle(kFragIcon, x + 4, y + 39, 12, 12, "");
        out += eclipseLabel(x + 17, y + 37, 29, 16, 11, "#e8c8ff", fmtNumber(price), true);
        out += labelButton(x + 46, y + 35, 60, 20, affordable ? "pri" : "off", "Comprar", "buy", jsonStr(entry, "k"),
                           11);
    }
    return out;
}

std::string Eclipse::records(bool active) const {
    std::string out = cardFrame(512, 56, 224, 356);
    out += eclipseLabel(524, 62, 200, 18, 12.5f, "#e0b8ff", "Recorde da noite", true);
    int rows = 0;
    const json* top = active ? jsonFind(data, "top") : nullptr;
    if (top && top->is_array()) {
        float y = 86;
        for (const json& row : *top) {
            const std::int64_t p = positionOf(row);
            out += cardFrame(518, y, 212, 28, jsonKeyIsSet(row, "me"));
            out += numberCell(520, y + 4, 22, 20, 13, positionColour(p), std::to_string(p));
            out += eclipseLabel(546, y + 1, 180, 13, 11, "#fff2ff", jsonStr(row, "nome"), true);
            out += eclipseLabel(546, y + 14, 180, 13, 11, "#c8a8f0", jsonStr(row, "extra"), false);
            y += 32;
            ++rows;
        }
    }
    if (rows == 0)
        out += eclipseLabel(524, 100, 200, 60, 11, "#b8a0d8",
                     active ? "Nenhuma equipe venceu um guardião ainda."
                            : "A equipe que descer mais fundo ganha o título \"Eclipsado\" até a próxima sexta.",
                     false, "left", true);
    if (!active) out += imgBoxStyle(kEclipseIcon, 584, 200, 80, 80, "");
    return out;
}

std::string Eclipse::buildView() {
    std::string out = hitButton(722, 2, 34, 30, "close", "", 1.0f);
    if (data.is_object() && data.empty()) {
        out += eclipseLabel(200, 220, 360, 20, 12, "#e0c8ff", "Carregando...", false, "center");
        return out;
    }
    const bool active = jsonKeyIsSet(data, "active");
    out += towerOrCurses(active);
    out += shop(active);
    out += records(active);
    // The bottom bar: the countdown's label and holder, which the panel's
    // render fills every frame, and the rules over two lines.
    out += cardFrame(18, 414, 724, 58);
    out += eclipseLabel(24, 418, 300, 16, 11, active ? "#9fffb0" : "#e0b8ff",
                 active ? "A noite acaba em" : "Próxima Noite do Eclipse em", true);
    out += "<div id=\"clock\" class=\"tx\" style=\"" + boxStyle(active ? 150 : 230, 417, 160, 18, 1.0f) +
           "font-size:13dp; font-weight:bold; color:#ffe7ff;\"></div>";
    out += eclipseLabel(24, 438, 712, 30, 11, "#d8c0f8",
                 "Equipes de " + numberText(data, "minTeam") + " a " + numberText(data, "maxTeam") +
                     " no portal de Saudades (Corredor Infinito)  ·  guardiões mutantes, 1 vitória por andar por "
                     "noite  ·  cada um de um aparelho",
                 false, "left", true);
    return out;
}

}  // namespace qz
