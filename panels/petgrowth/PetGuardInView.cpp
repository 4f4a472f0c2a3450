// The inner guard panel's view: the chosen guard's picture at its level with
// the pet on its outer position, its name, level, upgrade cost, tokens and
// upgrade button, the five inner slots with each placed pet's multiplication
// factor, and the first four bonus lines of that guard, divided back to the
// guard's own share (without guard 0's raise and the outer pet's).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr float kRowTops[5] = {31, 72, 114, 157, 201};
constexpr float kBonusTops[4] = {59.7f, 85.7f, 107.7f, 132.7f};

// Element `grade` of the array at key, when it is a number; 0 otherwise.
double gradeShare(const json& data, const char* key, int grade) {
    if (!data.is_object()) return 0;
    auto it = data.find(key);
    if (it == data.end() || !it->is_array() || grade < 0 || it->size() <= static_cast<std::size_t>(grade)) return 0;
    const json& v = (*it)[static_cast<std::size_t>(grade)];
    return jsonAsDouble(v);
}

}  // namespace

// "%.4f" without its trailing zeros and point: 12.5000 is 12.5, 10.0000 is 10.
std::string guardFactorText(double pct) {
    if (!std::isfinite(pct)) pct = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", std::clamp(pct, -1e15, 1e15));
    std::string t = buf;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

void PetGuardIn::render() {
    revealWhenReady({docRelativePath("web/guard-in-a.png"), docRelativePath("web/guard-in-b.png")});
    if (!dirty || !document) return;
    dirty = false;
    const GuardCache& c = cache();
    const json& data = c.data;
    const int g = std::clamp(c.openGuard, 1, 4);
    const std::string gk = std::to_string(g);
    const float s = designScale;
    auto dpBox = [&](float x, float y, float w, float h) {
        return boxStyle(originX + x * s, originY + y * s, w * s, h * s, 1);
    };

    std::string out = backdrop("web/guard-in-a.png");
    out += imageAt(iconPath("4130220000811"), 9, 8, 510, 270);
    out += backdrop("web/guard-in-b.png");
    out += hitButton(380, 1, 24, 24, "close", "in", 1);
    out += textAt(40.7f, 221.7f, 123.3f, 16.2f, 12, "#9fd8ff", "Regras do guardião", "center", false);
    out += hitAt(40.7f, 221.7f, 123.3f, 16.2f, "help", "in");
    if (!data.is_object() || !data.contains("lvData")) {
        setRmlById(document, "dyn", out);
        return;
    }

    const double lv = jsonNumOr(jsonObjectAt(data, "lvData"), gk, 1);
    const int level = !(lv >= 2) ? 1 : static_cast<int>(std::min(std::trunc(lv), 1e6));
    out += imageAt(iconPath(std::to_string(4130220000811LL + level)), 63, 59, 65, 65);
    out += slotMarkup(g, 78, 74, true);
    out += textAt(24.7f, 22.7f, 200, 16.2f, 12, "#f9f900", guardName(g), "left", false);
    out += textAt(63.7f, 127.7f, 66, 16.2f, 12, "#f9f900", "Lv" + std::to_string(level), "center", false);

    const json& cost = jsonObjectAt(jsonObjectAt(data, "costs"), gk);
    const double price = jsonBoolStrict(cost, "max") ? 0 : jsonNumOr(cost, "num", 0);
    out += textAt(60, 176.7f, 72, 16.2f, 11, "#d8c8a0", "Custo:", "right", false);
    out += textAt(60, 199.7f, 72, 16.2f, 11, "#d8c8a0", "Fichas:", "right", false);
    out += textAt(136.7f, 176.7f, 40, 16.2f, 12, "#ffffff", fmtNumber(price), "left", false);
    out += textAt(136.7f, 199.7f, 50, 16.2f, 12, "#00ffff", fmtNumber(jsonNumOr(data, "petguardin", 0)), "left", false);
    out += textAt(71.7f, 147.7f, 51, 22, 10, "#fff6d0", "Melhorar", "center", false);
    out += price > 0 ? hitAt(71.7f, 147.7f, 51, 22, "upgrade", gk) : shadeBox(71.7f, 147.7f, 51, 22);

    for (int k = 0; k < 5; ++k) {
        const int slot = 10 * g + k + 1;
        const float y = kRowTops[k];
        out += slotMarkup(slot, 193, y + 16, false);
        const std::int64_t pet = slotPetId(slot);
        if (pet < 1) continue;
        const int grade = petGrade(pet);
        // Narrower and a size smaller than the bonus lines, so that the caption
        // ends inside the slot column instead of running under the bonus list.
        out += "<div class=\"tx\" style=\"" + dpBox(233.7f, y + 13, 112, 28) + "font-size:" + fmtFloat2(10 * s) +
               "dp; line-height:" + fmtFloat2(14 * s) + "dp; color:" + gradeColour(grade) +
               "; white-space: nowrap;\">Fator de Multiplicação<br/>+" +
               escRml(guardFactorText(gradeShare(data, "guardianPct", grade))) + "%</div>";
    }

    out += textAt(352.7f, 19.7f, 150, 28, 11, "#f9f900", std::string(guardName(g)) + " Adição", "center", true);
    const std::int64_t keeper = slotPetId(g);
    const double battle = keeper >= 1 ? gradeShare(data, "battleColorPct", petGrade(keeper)) : 0;
    const double divisor = (1 + jsonNumOr(data, "outerPct", 0) / 100) * (1 + battle / 100);
    const json& props = data.contains("props") && data["props"].is_array() ? data["props"] : json::array();
    int line = 0;
    for (const json& row : props) {
        if (line >= 4) break;
        const double sid = jsonNumOr(row, "sid", 0);
        if (!std::isfinite(sid) || std::trunc(sid) != g) continue;
        const double propId = jsonNumOr(row, "prop", 0);
        const char* name =
            std::isfinite(propId) && std::abs(propId) < 1e9 ? guardPropName(static_cast<int>(std::trunc(propId))) : nullptr;
        const std::string label = name ? name : jsonStr(row, "label") + " +";
        // A divisor of 0 (an outer raise of -100%) would print infinities.
        const double v = divisor != 0 && std::isfinite(divisor) ? jsonNumOr(row, "value", 0) / divisor : 0;
        const std::string text = label + (jsonBoolStrict(row, "percent") ? fmtFloat4(v * 100) + "%" : fmtFloat4(v));
        out += "<div class=\"tx\" style=\"" + dpBox(352.7f, kBonusTops[line], 150, 26) + "font-size:" +
               fmtFloat2(11 * s) + "dp; line-height:" + fmtFloat2(13 * s) + "dp; color:#ffffff; white-space: normal;\">" +
               escRml(text) + "</div>";
        ++line;
    }
    setRmlById(document, "dyn", out);
}

}  // namespace qz
