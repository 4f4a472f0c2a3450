// The workshop tabs that show a wing's numbers: the order tab (the effect of
// the current and the next order, the looks that can be worn, experience,
// growth materials and the crit purchase), the holes tab, and the view the
// attribute reset and binding tabs share. Also the pieces those tabs reuse:
// material lookups and cells, the "needs N" line and rich text boxes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "panels/wings/WingMarkup.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The smallest font a label of these tabs shrinks to: the player must still
// read it at the smallest window.
constexpr float kMinFont = 11.0f;
// The effect rows shrink a little further to keep a long value inside its
// column (the panel is drawn larger than its dp while the side view is shut).
constexpr float kMinRowFont = 9.5f;

const char* const kAttrKeys[4] = {"mainPropNum1", "mainPropNum2", "propNum1", "propNum2"};
const char* const kAttrLabels[4] = {"Velocidade", "Limite de vida", "Defesa física", "Defesa mágica"};

std::string wholeText(double v, bool rounded) {
    if (!std::isfinite(v)) v = 0.0;
    v = std::clamp(rounded ? std::round(v) : std::trunc(v), -9.2e18, 9.2e18);
    return std::to_string(static_cast<long long>(v));
}

// a mod n with the sign of a, as the order tab steps its looks.
int modSigned(int a, int n) { return n == 0 ? 0 : a % n; }

// 0.5 -> "0,5", 12.34 -> "12,3", 7.98 -> "8".
std::string oneDecimal(double b) {
    if (!std::isfinite(b)) return "0";
    const double nearest = std::round(b);
    if (std::fabs(b - nearest) < 0.05) return wholeText(nearest, true);
    const std::string t = wholeText(b * 10.0, true);
    const std::string head = t.size() > 1 ? t.substr(0, t.size() - 1) : std::string("0");
    return (head == "-" ? std::string("-0") : head) + "," + t.back();
}

std::string effectRow(float x, float y, const std::string& label, const std::string& value) {
    const float w = estimateTextWidth(label + " " + value, 1.0f, false);
    const float f = std::clamp(92.0f / std::max(w, 1.0f), kMinRowFont, 11.0f);
    char style[64];
    std::snprintf(style, sizeof style, " line-height:17dp; font-size:%.2fdp;", static_cast<double>(f));
    return "<div class=\"lab\" style=\"" + plainBoxStyle(x, y, 95, 17) + style + "\">" + escRml(label) + " " +
           colorSpan("#00ff00", escRml(value)) + "</div>";
}

}  // namespace

std::string colorSpan(const std::string& color, const std::string& rml) {
    return "<span style=\"position:relative; color:" + color + ";\">" + rml + "</span>";
}

std::string wingBonusText(double bonus) { return bonus > 0.0 ? "+" + oneDecimal(bonus) + "%" : std::string(); }

std::string richLabel(float x, float y, float w, float h, const std::string& rml, const std::string& color,
                      const std::string& align, float font) {
    return "<div class=\"lab wrap\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(font + 3.0f) +
           "dp; font-size:" + fmtFloat2(font) + "dp; color:" + color + "; text-align:" + align + ";\">" + rml + "</div>";
}

std::string needLabel(float x, float y, int count) {
    return richLabel(x, y, 100, 18, "precisa " + colorSpan("#00FF00", std::to_string(count)) + " itens", "#7aa8ff",
                     "center", 11);
}

std::string attrLine(const json& wing, const char* nameKey, const char* pctKey, double value) {
    const std::string name = jsonStr(wing, nameKey);
    if (name.empty()) return "";
    return "<br/>" + escRml(name) + ":" + wholeText(value, false) + (jsonIntField(wing, pctKey, 0) != 0 ? "%" : "");
}

std::string attrText(const json& wing, bool maximum, bool binding) {
    if (!wing.is_object()) return "";
    const double pm = jsonNumByKey(wing, "propMult", 1.0), sm = jsonNumByKey(wing, "starMult", 1.0);
    std::string text;
    if (binding) {
        text = maximum ? "Atributo de ligaçãomáximo:" : "atualAtributo de ligação:";
    } else {
        text = maximum ? "máximoatributo:" : "atualatributo:";
        text += attrLine(wing, "mainProp1Name", "mainProp1Pct",
                         sm * pm * jsonNumByKey(wing, maximum ? "maxMain1" : "mainPropNum1", 0.0));
        text += attrLine(wing, "mainProp2Name", "mainProp2Pct",
                         sm * pm * jsonNumByKey(wing, maximum ? "maxMain2" : "mainPropNum2", 0.0));
        text += attrLine(wing, "prop1Name", "prop1Pct", pm * jsonNumByKey(wing, maximum ? "maxProp1" : "propNum1", 0.0));
        text += attrLine(wing, "prop2Name", "prop2Pct", pm * jsonNumByKey(wing, maximum ? "maxProp2" : "propNum2", 0.0));
        text += "<br/>Atributo de ligação:";
    }
    const char* names[2] = {"mainProp1Name", "mainProp2Name"};
    const char* current[2] = {"bindMainPropNum1", "bindMainPropNum2"};
    for (int i = 0; i < 2; ++i) {
        const std::string name = jsonStr(wing, names[i]);
        if (name.empty()) continue;
        const double value =
            maximum ? jsonNumByKey(wing, binding ? "maxBindTab" : "maxBind", 0.0) : jsonNumByKey(wing, current[i], 0.0);
        text += "<br/>" + escRml(name) + ": " + wholeText(value, true) + "%";
    }
    return text;
}

MaterialInfo WingFunc::materialInfo(std::int64_t templateId) const {
    MaterialInfo info;
    info.templateId = templateId;
    const json entry = jsonAsObject(jsonAsObject(data.value("matInfo", json())).value(std::to_string(templateId), json()));
    info.name = jsonStr(entry, "name");
    info.iconCode = jsonStr(entry, "iconCode");
    info.color = static_cast<int>(std::clamp(jsonNumOr(entry, "color", 0), -2147483648.0, 2147483647.0));
    return info;
}

std::string WingFunc::materialCell(float x, float y, std::int64_t templateId, int count) {
    const MaterialInfo m = materialInfo(templateId);
    const json item = {{"tid", templateId}, {"name", m.name}, {"iconCode", m.iconCode}, {"color", m.color}, {"num", count}};
    return wingItemCell(*this, x, y, item, "", "", "", count, true);
}

HoleInfo WingFunc::holeInfo(const json& wing) const {
    HoleInfo info;
    if (!wing.is_object()) return info;
    const int n = jsonIntField(wing, "holeNum", 0);
    info.topHoles = n / 10;
    info.bottomHoles = n % 10;
    const std::string colour = std::to_string(jsonIntField(wing, "color", 0));
    const int limit = static_cast<int>(std::clamp(jsonNumByKey(data.value("holeMaxByColor", json()), colour, 0.0),
                                                  -2147483648.0, 2147483647.0));
    if (n >= limit) return info;
    info.materialsNeeded = static_cast<int>(
        std::clamp(jsonNumByKey(data.value("holeNumByCount", json()), std::to_string(std::min(info.topHoles, info.bottomHoles)), 0.0),
                   -2147483648.0, 2147483647.0));
    return info;
}

std::string WingFunc::growthView() {
    const bool hasWing = jsonFlagOr(data, "hasWing", false);
    const int level = jsonIntField(data, "level", 1);
    std::string out = wingLabel(112, 126, 94, 22, "Efeito atual", "#ffe9a6", "left", 14, true, kMinFont);
    out += wingLabel(208, 126, 96, 22, "Próximo efeito", "#ffe9a6", "left", 14, true, kMinFont);

    const json basic = jsonAsObject(data.value("basicPro", json()));
    const auto column = [&](float x, int order, const json& bonus, bool atMax) {
        if (!hasWing) return std::string();
        if (atMax) return wingLabel(x, 175, 95, 30, "É a ordem mais alta", "#ffb3b3", "left", 11, false, kMinFont);
        std::string col = effectRow(x, 158, "Encomenda", std::to_string(order));
        for (int k = 0; k < 4; ++k)
            col += effectRow(x, 175.0f + 17.0f * static_cast<float>(k), kAttrLabels[k],
                             fmtNumber(jsonNumOr(basic, kAttrKeys[k], 0)) + wingBonusText(jsonNumOr(bonus, kAttrKeys[k], 0)));
        return col;
    };
    out += column(112, level, jsonAsObject(data.value("curAdd", json())), false);
    out += column(208, level + 1, jsonAsObject(data.value("nextAdd", json())), level > 9);

    out += "<div class=\"box\" style=\"" + plainBoxStyle(307, 114, 158, 146) + "\"></div>";
    const json looks = jsonArrayOrEmpty(data.value("arr", json()));
    const json names = jsonArrayOrEmpty(data.value("arrLabels", json()));
    const int n = static_cast<int>(std::min<std::size_t>(looks.size(), 1u << 20));
    const int i = n == 0 ? 0 : modSigned(n + modSigned(viewIndex, n), n);
    const std::string lookName = static_cast<std::size_t>(i) < names.size() && names[static_cast<std::size_t>(i)].is_string()
                                     ? names[static_cast<std::size_t>(i)].get<std::string>()
                                     : std::string("Imagem atual");
    out += wingLabel(312, 116, 128, 18, lookName, "#e8eefc", "center", 12, false, kMinFont);
    out += wingCheckbox(445, 117, viewBoxOpen, hasWing ? "viewbox" : "noop", "", 0, "#e8eefc");
    out += wingButton(320, 234, 32, "<--", "view", "-1", hasWing, "cybtn", 32);
    out += wingButton(420, 234, 32, "-->", "view", "1", hasWing, "cybtn", 32);
    previewX = 388;
    previewY = 249;
    previewWing = hasWing && n > 0 && looks[static_cast<std::size_t>(i)].is_string()
                      ? looks[static_cast<std::size_t>(i)].get<std::string>()
                      : std::string();

    // The label is wider than its 52 dp at a readable size; the bar gives way.
    out += wingLabel(110, 264, 68, 18, "Experiência", "#e8eefc", "left", 11, false, kMinFont);
    std::string exp;
    if (hasWing)
        exp = level < 10 ? fmtNumber(jsonNumOr(data, "curExp", 0)) + "/" + fmtNumber(jsonNumOr(data, "nextExp", 0))
                         : fmtNumber(jsonNumOr(data, "curExp", 0));
    out += "<div class=\"boxlab\" style=\"" + plainBoxStyle(180, 264, 280, 18) + "\">" + escRml(exp) + "</div>";

    const struct {
        std::int64_t tid;
        const char* countKey;
        const char* fallback;
        float x;
    } materials[] = {{3627, "num1", "Asas Yu Ling", 120}, {3628, "num2", "Meele crit", 189}};
    for (const auto& m : materials) {
        const MaterialInfo info = materialInfo(m.tid);
        const json tip = {{"templateId", m.tid}, {"name", info.name.empty() ? std::string(m.fallback) : info.name}};
        out += "<div" + tipAttr(tip) + " class=\"slot\" style=\"" + plainBoxStyle(m.x, 290, 34, 34) + "\"><div class=\"num\">" +
               fmtNumber(jsonNumOr(data, m.countKey, 0)) + "</div></div>";
    }
    out += wingCheckbox(229, 288, useCrit, "crit", "Verifique para usar o atordoamento", 226, "#e8eefc");
    out += wingButton(229, 306, 60, "Comprar", "buy", "", true, "btn", 60);
    if (buyQty > 0) {
        out += "<div class=\"box\" style=\"" + plainBoxStyle(200, 200, 150, 84) + "\"></div>";
        out += wingLabel(210, 207, 130, 18, "Quantidade", "#e8eefc", "center", 12, false, kMinFont);
        out += wingStepper(250, 228, buyQty, "bqty", true);
        out += wingButton(212, 256, 56, "Comprar", "bok", "", true, "btn", 56);
        out += wingButton(282, 256, 56, "Cancelar", "bno", "", true, "btn", 56);
    }
    const bool canGrow = hasWing && level < 10;
    out += wingButton(296, 303, 82, "Atualize uma vez", "grow", "1", canGrow, "btn", 82);
    out += wingButton(384, 303, 86, "Atualização em lote", "grow", "2", canGrow, "btn", 86);
    return out;
}

std::string WingFunc::holeView() {
    const json wing = slotItem("hm");
    const int need = holeInfo(wing).materialsNeeded;
    std::string out = wingLabel(142, 172, 88, 26, "Asas", "#e8eefc", "center", 11, false, kMinFont);
    out += wingLabel(234.5f, 172, 88, 26, "Materiais Necessários", "#e8eefc", "center", 11, false, kMinFont);
    out += wingLabel(330, 172, 88, 26, "colocar no material", "#e8eefc", "center", 11, false, kMinFont);
    out += slotCell("hm", 169, 203, true);
    const bool shows = !wing.is_null() && need > 0;
    out += shows ? materialCell(261.5f, 203, static_cast<std::int64_t>(jsonNumOr(data, "holeItem", 2907)), need)
                 : wingItemCell(*this, 261.5f, 203, json(), "", "", "", -1, true);
    out += slotCell("hi", 357, 203, true);
    if (shows) out += needLabel(324, 243, need);
    out += wingLabel(112, 274, 136, 30, "Moedas de prata necessárias: " + wholeText(jsonNumOr(data, "holeMoney", 50000), true),
                     "#ff6a6a", "left", 12, false, kMinFont);
    const json stack = slotItem("hi");
    out += wingButton(256, 278, 70, "Perfuração", "hole", "", shows && !stack.is_null() && stackCount(stack) >= need, "btn", 90);
    return out;
}

std::string WingFunc::attrView(bool binding) {
    const char* mainKey = binding ? "bm" : "pm";
    const char* materialKey = binding ? "bi" : "pi";
    const json wing = slotItem(mainKey);
    int need = 0;
    std::int64_t material = 0;
    double cost = 0.0;
    if (binding) {
        need = wing.is_null() ? 0 : jsonIntField(data, "bindNum", 10);
        material = static_cast<std::int64_t>(jsonNumOr(data, "bindItem", 2843));
        cost = jsonNumOr(data, "bindMoney", 30000);
    } else {
        need = wing.is_null() ? 0
                              : static_cast<int>(std::clamp(jsonNumByKey(data.value("prefixNum", json()),
                                                                         std::to_string(jsonIntField(wing, "color", 0)), 0.0),
                                                            -2147483648.0, 2147483647.0));
        material = static_cast<std::int64_t>(jsonNumOr(data, "prefixItem", 2937));
        cost = jsonNumOr(data, "prefixMoney", 50000);
    }
    const float y = binding ? 177.0f : 150.0f, h = binding ? 97.0f : 152.0f;
    std::string out = richLabel(112, y, 104, h, attrText(wing, false, binding), "#1DEEFB", "left", 11);
    out += richLabel(356, y, 112, h, attrText(wing, true, binding), "#1DEEFB", "left", 11);
    out += wingLabel(238.5f, 154, 80, 20, "Asas", "#e8eefc", "center", 12, false, kMinFont);
    out += slotCell(mainKey, 261.5f, 177, true);
    out += wingLabel(190, 212, 88, 26, "Materiais Necessários", "#e8eefc", "center", 11, false, kMinFont);
    out += wingLabel(279, 212, 88, 26, "colocar no material", "#e8eefc", "center", 11, false, kMinFont);
    const bool shows = !wing.is_null() && need > 0;
    out += shows ? materialCell(217, 240, material, need) : wingItemCell(*this, 217, 240, json(), "", "", "", -1, true);
    out += slotCell(materialKey, 306, 240, true);
    out += wingLabel(112, 276, 156, 30, "Moedas de prata necessárias: " + wholeText(cost, true), "#ff6a6a", "left", 12,
                     false, kMinFont);
    if (shows) out += needLabel(272, 280, need);
    const json stack = slotItem(materialKey);
    out += wingButton(301, 305, 51, "modificar ", binding ? "bindgo" : "prefix", "",
                      shows && !stack.is_null() && stackCount(stack) >= need, "btn", 76);
    return out;
}

std::string WingFunc::starView() {
    const json wing = slotItem("sm");
    const int star = wing.is_null() ? 0 : jsonIntField(wing, "star", 0);
    const bool full = !wing.is_null() && star >= jsonIntField(data, "starMax", 10);
    std::string starText = "10", chance = "100%";
    if (!wing.is_null()) {
        starText = full ? "Lotado" : std::to_string(star);
        chance.clear();
        if (!full) {
            const json list = jsonArrayOrEmpty(data.value("starSuccess", json()));
            const long long n = static_cast<long long>(std::min<std::size_t>(list.size(), 1u << 20));
            const long long at = std::min<long long>(static_cast<long long>(star) + 1, n - 1);
            const double q = at >= 0 && list[static_cast<std::size_t>(at)].is_number()
                                 ? list[static_cast<std::size_t>(at)].get<double>()
                                 : 0.0;
            chance = wholeText(starMaterials * q / std::max(1, jsonIntField(data, "starPerTry", 5)), false) + "%";
        }
    }
    const json feathers = slotItem("si");
    const bool go = !wing.is_null() && !full && !feathers.is_null() && stackCount(feathers) >= starMaterials;

    std::string out = wingLabel(133, 150, 90, 24, "Estrela da asa", "#e8eefc", "center", 11, false, kMinFont);
    // Both captions take two readable lines (24 dp tall and 92 dp wide
    // boxes cut them).
    out += wingLabel(306, 146, 90, 28, "estrelas em ascensão", "#e8eefc", "center", 11, false, kMinFont);
    out += slotCell("sm", 161, 176, true);
    out += slotCell("si", 334, 176, true);
    out += wingLabel(112, 213, 104, 28, "Valor de estrelas atual:", "#e8eefc", "right", 11, false, kMinFont);
    out += wingLabel(262, 218, 122, 18, "Chance de sucesso", "#e8eefc", "right", 11, false, kMinFont);
    // 46 dp wide (40 cut "Lotado" at a readable size), the extra taken on the left.
    out += wingLabel(216, 218, 46, 18, starText, "#ffe9a6", "center", 12, true, kMinFont);
    out += wingLabel(386, 218, 44, 18, chance, "#ffe9a6", "center", 12, true, kMinFont);
    out += wingButton(229, 241, 86, "Aprimoramento Automático", "star", "all", go, "btn", 86);
    out += wingLabel(141, 244, 84, 26, "Materiais base", "#e8eefc", "center", 11, false, kMinFont);
    out += wingLabel(318, 242, 128, 28, "Aprimorar ao máximo de estrelas", "#e8eefc", "center", 11, false, kMinFont);
    out += wingStepper(161, 271, starMaterials, "sbasic", true);
    out += wingStepper(334, 271, starTarget, "smax", true);
    out += wingButton(253.5f, 297, 50, "Aprimorar o Valor de estrelas", "star", "one", go, "btn", 170);
    return out;
}

}  // namespace qz
