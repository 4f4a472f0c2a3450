// The workshop tabs that show a wing's numbers: the order tab (the effect of
// the current and the next order, the looks that can be worn, experience,
// growth materials and the crit purchase), the holes tab, and the view the
// attribute reset and binding tabs share. Also the pieces those tabs reuse:
// material lookups and cells, the "needs N" line and rich text boxes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "rml/core/ElementDocument.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "panels/wings/WingMarkup.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/Utf8.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The smallest font a label of these tabs shrinks to: the player must still
// read it at the smallest window.
constexpr float kTabMinFont = 11.0f;

// The order tab's effects as a table: one column of the attributes' names,
// then the values of the current order and of the next one, each row at the
// readable size. Two columns that repeat the names beside their values do
// not both fit the width left of the looks' box at that size.
constexpr float kEffectNameX = 109.0f, kEffectNameW = 84.0f;
constexpr float kEffectCurrentX = 195.0f, kEffectNextX = 269.0f, kEffectValueW = 72.0f;
constexpr float kEffectRowH = 17.0f;
// The looks' box beside the table; the preview figure stands in its middle.
constexpr float kLookBoxX = 345.0f, kLookBoxW = 124.0f;

// The same four keys index basicPro, curAdd and nextAdd, and growthView pairs each key with the
// label at the same index. The two arrays must keep one length and one order, or values appear
// beside the wrong name.
const char* const kAttrKeys[4] = {"mainPropNum1", "mainPropNum2", "propNum1", "propNum2"};
const char* const kAttrLabels[4] = {"Velocidade", "Limite de vida", "Defesa física", "Defesa mágica"};

// The clamp comes before the cast because converting a double outside the range of long long is
// undefined; 9.2e18 lies just under 2^63. NaN and infinity print as "0". With rounded false the
// fraction is cut toward zero, so 7.9 gives "7" where rounding gives "8".
std::string wholeText(double v, bool rounded) {
    if (!std::isfinite(v)) v = 0.0;
    v = std::clamp(rounded ? std::round(v) : std::trunc(v), -9.2e18, 9.2e18);
    return std::to_string(static_cast<long long>(v));
}

// Turns a feather property's code into a key for the tally's set. Both the stored codes and the
// ones looked up in mosaicCheck pass through here, so 12 and 12.0 meet as the same key. The clamp
// keeps the cast within range.
std::int64_t wholeOf64(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -9.2e18, 9.2e18));
}

// a mod n with the sign of a, as the order tab steps its looks.
int modSigned(int a, int n) { return n == 0 ? 0 : a % n; }

// 0.5 -> "0,5", 12.34 -> "12,3", 7.98 -> "8".
std::string oneDecimal(double b) {
    if (!std::isfinite(b)) return "0";
    const double nearest = std::round(b);
    // A value closer than 0.05 to a whole number is printed without decimals, so a result such as
    // "8,0" does not appear.
    if (std::fabs(b - nearest) < 0.05) return wholeText(nearest, true);
    // The value is scaled by ten and rounded to a whole number, whose last digit then becomes the
    // decimal: 12.34 gives "123", split into "12" and "3".
    const std::string t = wholeText(b * 10.0, true);
    // A single digit has nothing before the comma, so 0.5, scaled to "5", gets a "0" in front. A
    // small negative such as -0.5 scales to "-5" and leaves only the sign, which the next line
    // turns into "-0".
    const std::string head = t.size() > 1 ? t.substr(0, t.size() - 1) : std::string("0");
    return (head == "-" ? std::string("-0") : head) + "," + t.back();
}

// One cell of the effect table: a name, or a value in green; a text wider
// than its cell as drawn is cut with an ellipsis rather than by the cell.
std::string effectCell(float x, float y, float w, const std::string& text, bool value) {
    // The text is fitted to two units less than the cell's width, and only the shortened text is
    // escaped. Escaping first would let the cut fall inside an entity such as &amp;amp; and would
    // measure the entity instead of the character.
    const std::string shown = fitDrawnText(text, w - 2.0f, kTabMinFont);
    return "<div class=\"lab\" style=\"" + plainBoxStyle(x, y, w, kEffectRowH) +
           " line-height:17dp; font-size:11.00dp;\">" +
           (value ? colorSpan("#00ff00", escRml(shown)) : escRml(shown)) + "</div>";
}

}  // namespace

// The second argument goes in as markup, unescaped. Callers with plain text escape it first, as
// effectCell does.
std::string colorSpan(const std::string& color, const std::string& rml) {
    return "<span style=\"position:relative; color:" + color + ";\">" + rml + "</span>";
}

// Zero, a negative bonus or NaN gives an empty string, so the order tab then shows the base value
// alone; 12.34 gives "+12,3%".
std::string wingBonusText(double bonus) { return bonus > 0.0 ? "+" + oneDecimal(bonus) + "%" : std::string(); }

// The text is inserted as markup so that callers can pass line breaks and coloured spans; names
// taken from data have to be escaped before they get here. The line height follows the font, 14 dp
// for a font of 11.
std::string richLabel(float x, float y, float w, float h, const std::string& rml, const std::string& color,
                      const std::string& align, float font) {
    return "<div class=\"lab wrap\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(font + 3.0f) +
           "dp; font-size:" + fmtFloat2(font) + "dp; color:" + color + "; text-align:" + align + ";\">" + rml + "</div>";
}

std::string needLabel(float x, float y, int count) {
    return richLabel(x, y, 100, 18, "precisa " + colorSpan("#00FF00", std::to_string(count)) + " itens", "#7aa8ff",
                     "center", 11);
}

// Each line brings its own leading break, so attrText can append lines after a heading without
// separators. An attribute without a name yields nothing, not even an empty line. The value is
// truncated, never rounded up.
std::string attrLine(const json& wing, const char* nameKey, const char* pctKey, double value) {
    const std::string name = jsonStr(wing, nameKey);
    if (name.empty()) return "";
    return "<br/>" + escRml(name) + ":" + wholeText(value, false) + (jsonIntField(wing, pctKey, 0) != 0 ? "%" : "");
}

// Builds either the current or the maximum column. With binding set, the text is a heading and the
// two binding lines; otherwise the four attributes come first and the binding lines follow under
// their own subheading. Without a wing object it returns an empty string, so the box stays blank.
std::string attrText(const json& wing, bool maximum, bool binding) {
    if (!wing.is_object()) return "";
    const double pm = jsonNumByKey(wing, "propMult", 1.0), sm = jsonNumByKey(wing, "starMult", 1.0);
    std::string text;
    if (binding) {
        text = maximum ? "Atributo de ligaçãomáximo:" : "atualAtributo de ligação:";
    } else {
        text = maximum ? "máximoatributo:" : "atualatributo:";
        // The two main attributes are scaled by both multipliers, the other two by propMult alone.
        // With propMult 1.5 and starMult 2, a stored 100 shows as 300 for a main attribute and as
        // 150 for the others. A missing multiplier counts as 1.
        text += attrLine(wing, "mainProp1Name", "mainProp1Pct",
                         sm * pm * jsonNumByKey(wing, maximum ? "maxMain1" : "mainPropNum1", 0.0));
        text += attrLine(wing, "mainProp2Name", "mainProp2Pct",
                         sm * pm * jsonNumByKey(wing, maximum ? "maxMain2" : "mainPropNum2", 0.0));
        text += attrLine(wing, "prop1Name", "prop1Pct", pm * jsonNumByKey(wing, maximum ? "maxProp1" : "propNum1", 0.0));
        text += attrLine(wing, "prop2Name", "prop2Pct", pm * jsonNumByKey(wing, maximum ? "maxProp2" : "propNum2", 0.0));
        text += "<br/>Atributo de ligação:";
    }
    // The binding bonuses belong to the two main attributes and reuse their names; a wing lacking
    // one of the names loses that line here as well.
    const char* names[2] = {"mainProp1Name", "mainProp2Name"};
    const char* current[2] = {"bindMainPropNum1", "bindMainPropNum2"};
    for (int i = 0; i < 2; ++i) {
        const std::string name = jsonStr(wing, names[i]);
        if (name.empty()) continue;
        // The maximum is one number shared by both attributes, read from maxBindTab on the binding
        // tab and from maxBind on the reset tab. The current value is stored for each attribute
        // separately. These percentages are rounded, unlike the truncated values of attrLine.
        const double value =
            maximum ? jsonNumByKey(wing, binding ? "maxBindTab" : "maxBind", 0.0) : jsonNumByKey(wing, current[i], 0.0);
        text += "<br/>" + escRml(name) + ": " + wholeText(value, true) + "%";
    }
    return text;
}

// Looks the material up in matInfo, whose keys are template ids written as decimal text. Callers
// have to reckon with an empty name; growthView puts its own fallback in that case.
MaterialInfo WingFunc::materialInfo(std::int64_t templateId) const {
    MaterialInfo info;
    info.templateId = templateId;
    const json entry = jsonAsObject(jsonMember(jsonAsObject(jsonMember(data, "matInfo")), std::to_string(templateId)));
    info.name = jsonStr(entry, "name");
    info.iconCode = jsonStr(entry, "iconCode");
    // The colour arrives as a double and is held to the range of int before the cast, since
    // converting a larger value would be undefined.
    info.color = static_cast<int>(std::clamp(jsonNumOr(entry, "color", 0), -2147483648.0, 2147483647.0));
    return info;
}

// Builds an item object from the lookup so that a material can be drawn by the same cell function
// as a real item. The required count goes both into the item and into the cell's count argument.
std::string WingFunc::materialCell(float x, float y, std::int64_t templateId, int count) {
    const MaterialInfo m = materialInfo(templateId);
    const json item = {{"tid", templateId}, {"name", m.name}, {"iconCode", m.iconCode}, {"color", m.color}, {"num", count}};
    return wingItemCell(*this, x, y, item, "", "", "", count, true);
}

// Splits the packed hole count and finds what the next hole costs. Without a wing, or with its
// holes at the limit for its colour, it returns before materialsNeeded is set.
HoleInfo WingFunc::holeInfo(const json& wing) const {
    HoleInfo info;
    if (!wing.is_object()) return info;
    // The tens digit holds the top holes and the units digit the bottom ones: 32 means three above
    // and two below.
    const int n = jsonIntField(wing, "holeNum", 0);
    info.topHoles = n / 10;
    info.bottomHoles = n % 10;
    const std::string colour = std::to_string(jsonIntField(wing, "color", 0));
    // The limit is given by the wing's colour and compared with the packed number itself, not with
    // the sum of the digits. A colour missing from the table has a limit of 0, so such a wing
    // counts as full.
    const int limit = clampToInt<int>(jsonNumByKey(jsonMember(data, "holeMaxByColor"), colour, 0.0));
    if (n >= limit) return info;
    // The price is looked up under the smaller of the two digits, so a wing with 32 uses the entry
    // "2".
    info.materialsNeeded = clampToInt<int>(
        jsonNumByKey(jsonMember(data, "holeNumByCount"), std::to_string(std::min(info.topHoles, info.bottomHoles)), 0.0));
    return info;
}

// Besides returning the markup it stores previewX, previewY and previewWing, which place and name
// the preview figure; those members are only as fresh as the last call.
std::string WingFunc::growthView() {
    const bool hasWing = jsonFlagOr(data, "hasWing", false);
    const int level = jsonIntField(data, "level", 1);
    // Orders run from 1 to 10; one outside them (bad data) is not printed.
    const bool levelKnown = level >= 0 && level <= 10;
    // Each heading over its column of values, in two lines at need.
    std::string out = wingLabel(kEffectCurrentX, 124, kEffectValueW, 32, "Efeito atual", "#ffe9a6", "left", 12, true, 12);
    out += wingLabel(kEffectNextX, 124, kEffectValueW, 32, "Próximo efeito", "#ffe9a6", "left", 12, true, 12);

    const json basic = jsonAsObject(jsonMember(data, "basicPro"));
    // Draws one value column, or nothing without a wing. Both columns print the same base values
    // from basicPro; only the order number and the bonus appended to each value differ. At the
    // highest order a notice takes the place of the whole column.
    const auto column = [&](float x, std::int64_t order, const json& bonus, bool atMax) {
        if (!hasWing) return std::string();
        if (atMax) return wingLabel(x, 175, kEffectValueW, 30, "É a ordem mais alta", "#ffb3b3", "left", 11, false, kTabMinFont);
        std::string col = effectCell(x, 158, kEffectValueW, levelKnown ? std::to_string(order) : "—", true);
        for (int k = 0; k < 4; ++k)
            col += effectCell(x, 175.0f + kEffectRowH * static_cast<float>(k), kEffectValueW,
                              fmtNumber(jsonNumOr(basic, kAttrKeys[k], 0)) + wingBonusText(jsonNumOr(bonus, kAttrKeys[k], 0)),
                              true);
        return col;
    };
    // The column of names is drawn only with a wing, matching the value columns, so the table is
    // either complete or absent.
    if (hasWing) {
        out += effectCell(kEffectNameX, 158, kEffectNameW, "Encomenda", false);
        for (int k = 0; k < 4; ++k)
            out += effectCell(kEffectNameX, 175.0f + kEffectRowH * static_cast<float>(k), kEffectNameW, kAttrLabels[k], false);
    }
    out += column(kEffectCurrentX, level, jsonAsObject(jsonMember(data, "curAdd")), false);
    // The level is saturated at its type's edge: the next one is counted wider.
    out += column(kEffectNextX, static_cast<std::int64_t>(level) + 1, jsonAsObject(jsonMember(data, "nextAdd")),
                  levelKnown && level > 9);

    out += "<div class=\"box\" style=\"" + plainBoxStyle(kLookBoxX, 114, kLookBoxW, 146) + "\"></div>";
    const json looks = jsonArrayOrEmpty(jsonMember(data, "arr"));
    // The labels run parallel to the looks in arr: entry i names look i. The list may be shorter
    // or hold something other than a string, and the name then falls back to a fixed caption.
    const json names = jsonArrayOrEmpty(jsonMember(data, "arrLabels"));
    const int n = static_cast<int>(std::min<std::size_t>(looks.size(), 1u << 20));
    // Wraps viewIndex into 0 to n-1 however far the arrows have moved it. With five looks, -1
    // becomes (5 - 1) % 5 = 4 and 7 becomes (5 + 2) % 5 = 2. Adding n is needed because % keeps
    // the sign of a negative left operand.
    const int i = n == 0 ? 0 : modSigned(n + modSigned(viewIndex, n), n);
    const std::string lookName = static_cast<std::size_t>(i) < names.size() && names[static_cast<std::size_t>(i)].is_string()
                                     ? jsonAsString(names[static_cast<std::size_t>(i)])
                                     : std::string("Imagem atual");
    out += wingLabel(kLookBoxX + 5, 116, kLookBoxW - 28, 18, lookName, "#e8eefc", "center", 12, false, kTabMinFont);
    // Without a wing the checkbox is still drawn, but its action becomes "noop".
    out += wingCheckbox(kLookBoxX + kLookBoxW - 20, 117, viewBoxOpen, hasWing ? "viewbox" : "noop", "", 0, "#e8eefc");
    out += wingButton(kLookBoxX + 7, 234, 32, "<--", "view", "-1", hasWing, "cybtn", 32);
    out += wingButton(kLookBoxX + kLookBoxW - 39, 234, 32, "-->", "view", "1", hasWing, "cybtn", 32);
    // The horizontal middle of the looks' box: 345 + 62 = 407.
    previewX = kLookBoxX + kLookBoxW / 2;
    previewY = 249;
    // Left empty without a wing, without looks, or when the chosen entry is not a string. The test
    // of n also guards the index, since i is 0 for an empty list.
    previewWing = hasWing && n > 0 && looks[static_cast<std::size_t>(i)].is_string()
                      ? jsonAsString(looks[static_cast<std::size_t>(i)])
                      : std::string();

    // The label is wider than its 52 dp at a readable size; the bar gives way.
    out += wingLabel(110, 264, 68, 18, "Experiência", "#e8eefc", "left", 11, false, kTabMinFont);
    std::string exp;
    // Below order 10 the bar reads current/next; from order 10 on there is no next amount and the
    // current experience stands alone.
    if (hasWing)
        exp = level < 10 ? fmtNumber(jsonNumOr(data, "curExp", 0)) + "/" + fmtNumber(jsonNumOr(data, "nextExp", 0))
                         : fmtNumber(jsonNumOr(data, "curExp", 0));
    out += "<div class=\"boxlab\" style=\"" + plainBoxStyle(180, 264, 280, 18) + "\">" + escRml(exp) + "</div>";

    // The two growth materials: template id, the data key with the count owned, the name used when
    // the lookup has none, and the slot's x position.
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
    // buyQty doubles as the open flag of the purchase box: zero means closed. The box spans 200 to
    // 350 across and 200 to 284 down, over part of the table, and so it is appended after the
    // table's cells.
    if (buyQty > 0) {
        out += "<div class=\"box\" style=\"" + plainBoxStyle(200, 200, 150, 84) + "\"></div>";
        out += wingLabel(210, 207, 130, 18, "Quantidade", "#e8eefc", "center", 12, false, kTabMinFont);
        out += wingStepper(250, 228, buyQty, "bqty", true);
        out += wingButton(212, 256, 56, "Comprar", "bok", "", true, "btn", 56);
        out += wingButton(282, 256, 56, "Cancelar", "bno", "", true, "btn", 56);
    }
    // Both growth buttons share this condition; they differ only in the argument, "1" for a single
    // step and "2" for a batch.
    const bool canGrow = hasWing && level < 10;
    out += wingButton(296, 303, 82, "Atualize uma vez", "grow", "1", canGrow, "btn", 82);
    out += wingButton(384, 303, 86, "Atualização em lote", "grow", "2", canGrow, "btn", 86);
    return out;
}

// Slot "hm" takes the wing and "hi" the material stack. The wing decides the amount through
// holeInfo, and the stack only decides whether the button works.
std::string WingFunc::holeView() {
    const json wing = slotItem("hm");
    const int need = holeInfo(wing).materialsNeeded;
    std::string out = wingLabel(142, 172, 88, 26, "Asas", "#e8eefc", "center", 11, false, kTabMinFont);
    out += wingLabel(234.5f, 172, 88, 26, "Materiais Necessários", "#e8eefc", "center", 11, false, kTabMinFont);
    out += wingLabel(330, 172, 88, 26, "colocar no material", "#e8eefc", "center", 11, false, kTabMinFont);
    out += slotCell("hm", 169, 203, true);
    // With no wing, or nothing to pay because the holes are at their limit, the material cell
    // stays empty, the "needs" line is dropped and the button is off.
    const bool shows = !wing.is_null() && need > 0;
    out += shows ? materialCell(261.5f, 203, jsonInt64(data, "holeItem", 2907, kJsonLoose), need)
                 : wingItemCell(*this, 261.5f, 203, json(), "", "", "", -1, true);
    out += slotCell("hi", 357, 203, true);
    if (shows) out += needLabel(324, 243, need);
    out += wingLabel(112, 274, 136, 30, "Moedas de prata necessárias: " + wholeText(jsonNumOr(data, "holeMoney", 50000), true),
                     "#ff6a6a", "left", 12, false, kTabMinFont);
    const json stack = slotItem("hi");
    // Since shows already implies a need above zero, an empty or too small stack always fails
    // here; a stack of exactly the needed size is enough.
    out += wingButton(256, 278, 70, "Perfuração", "hole", "", shows && !stack.is_null() && stackCount(stack) >= need, "btn", 90);
    return out;
}

// One layout for two tabs. The flag picks the pair of slots, "bm" and "bi" for binding or "pm" and
// "pi" for the reset, then the source of amount, material and price, and at the end the button's
// action.
std::string WingFunc::attrView(bool binding) {
    const char* mainKey = binding ? "bm" : "pm";
    const char* materialKey = binding ? "bi" : "pi";
    const json wing = slotItem(mainKey);
    int need = 0;
    std::int64_t material = 0;
    double cost = 0.0;
    if (binding) {
        // Binding takes the same amount for whichever wing is placed, 10 if data gives none. No
        // wing means a need of 0, which later empties the material cell and disables the button.
        need = wing.is_null() ? 0 : jsonIntField(data, "bindNum", 10);
        material = jsonInt64(data, "bindItem", 2843, kJsonLoose);
        cost = jsonNumOr(data, "bindMoney", 30000);
    } else {
        // The reset's amount depends on the wing's colour through prefixNum; a colour without an
        // entry needs 0 and leaves the button off.
        need = wing.is_null() ? 0
                              : clampToInt<int>(jsonNumByKey(jsonMember(data, "prefixNum"),
                                                             std::to_string(jsonIntField(wing, "color", 0)), 0.0));
        material = jsonInt64(data, "prefixItem", 2937, kJsonLoose);
        cost = jsonNumOr(data, "prefixMoney", 50000);
    }
    // The binding text has three lines, the reset text up to eight: a heading, four attributes, a
    // subheading and two binding lines. At 14 dp a line, eight take 112 of the 152 dp, which
    // leaves room for names that wrap.
    const float y = binding ? 177.0f : 150.0f, h = binding ? 97.0f : 152.0f;
    std::string out = richLabel(112, y, 104, h, attrText(wing, false, binding), "#1DEEFB", "left", 11);
    out += richLabel(356, y, 112, h, attrText(wing, true, binding), "#1DEEFB", "left", 11);
    out += wingLabel(238.5f, 154, 80, 20, "Asas", "#e8eefc", "center", 12, false, kTabMinFont);
    out += slotCell(mainKey, 261.5f, 177, true);
    out += wingLabel(190, 212, 88, 26, "Materiais Necessários", "#e8eefc", "center", 11, false, kTabMinFont);
    out += wingLabel(279, 212, 88, 26, "colocar no material", "#e8eefc", "center", 11, false, kTabMinFont);
    const bool shows = !wing.is_null() && need > 0;
    out += shows ? materialCell(217, 240, material, need) : wingItemCell(*this, 217, 240, json(), "", "", "", -1, true);
    out += slotCell(materialKey, 306, 240, true);
    out += wingLabel(112, 276, 156, 30, "Moedas de prata necessárias: " + wholeText(cost, true), "#ff6a6a", "left", 12,
                     false, kTabMinFont);
    if (shows) out += needLabel(272, 280, need);
    const json stack = slotItem(materialKey);
    // 76 dp wide about the same middle: narrower, the label shrinks to 10 dp,
    // below what the panel's scale makes readable.
    out += wingButton(288.5f, 305, 76, "modificar ", binding ? "bindgo" : "prefix", "",
                      shows && !stack.is_null() && stackCount(stack) >= need, "btn", 76);
    return out;
}

// Slot "sm" holds the wing and "si" the feathers. The displayed chance depends on starMaterials,
// the left stepper's value, so changing that value changes both the percentage and whether the
// buttons work.
std::string WingFunc::starView() {
    const json wing = slotItem("sm");
    const int star = wing.is_null() ? 0 : jsonIntField(wing, "star", 0);
    const bool full = !wing.is_null() && star >= jsonIntField(data, "starMax", 10);
    // These values stay on screen while no wing is placed. With a wing, the star text is its star
    // count, or "Lotado" at the maximum, where the chance is left blank.
    std::string starText = "10", chance = "100%";
    if (!wing.is_null()) {
        starText = full ? "Lotado" : std::to_string(star);
        chance.clear();
        if (!full) {
            const json list = jsonArrayOrEmpty(jsonMember(data, "starSuccess"));
            const long long n = static_cast<long long>(std::min<std::size_t>(list.size(), 1u << 20));
            // The entry is the one for the star being attempted, so a wing at star 3 reads index
            // 4. Past the end the last entry is used, and an empty list gives -1, which the next
            // line turns into a chance of 0.
            const long long at = std::min<long long>(static_cast<long long>(star) + 1, n - 1);
            const double q = at >= 0 ? jsonAsDouble(list[static_cast<std::size_t>(at)]) : 0.0;
            // The table holds the chance for starPerTry feathers, and the offered amount scales
            // it: an entry of 30 with 5 per try and 3 feathers gives 3 * 30 / 5 = 18%. The lower
            // bound of 1 keeps a zero in data from dividing.
            chance = wholeText(starMaterials * q / std::max(1, jsonIntField(data, "starPerTry", 5)), false) + "%";
        }
    }
    const json feathers = slotItem("si");
    // Both star buttons use this one condition: a wing below its maximum and at least
    // starMaterials feathers in the slot.
    const bool go = !wing.is_null() && !full && !feathers.is_null() && stackCount(feathers) >= starMaterials;

    std::string out = wingLabel(133, 150, 90, 24, "Estrela da asa", "#e8eefc", "center", 11, false, kTabMinFont);
    // Both captions take two readable lines (24 dp tall and 92 dp wide
    // boxes cut them).
    out += wingLabel(306, 146, 90, 28, "estrelas em ascensão", "#e8eefc", "center", 11, false, kTabMinFont);
    out += slotCell("sm", 161, 176, true);
    out += slotCell("si", 334, 176, true);
    out += wingLabel(112, 213, 104, 28, "Valor de estrelas atual:", "#e8eefc", "right", 11, false, kTabMinFont);
    out += wingLabel(262, 218, 122, 18, "Chance de sucesso", "#e8eefc", "right", 11, false, kTabMinFont);
    // 46 dp wide (40 cut "Lotado" at a readable size), the extra taken on the left.
    out += wingLabel(216, 218, 46, 18, starText, "#ffe9a6", "center", 12, true, kTabMinFont);
    out += wingLabel(386, 218, 44, 18, chance, "#ffe9a6", "center", 12, true, kTabMinFont);
    // Its two lines at the readable size need 108 dp: the captions either
    // side step aside (the left one in two lines, the right one 12 dp right).
    out += wingButton(229, 241, 86, "Aprimoramento Automático", "star", "all", go, "btn", 108);
    out += wingLabel(151, 244, 66, 26, "Materiais base", "#e8eefc", "center", 11, false, kTabMinFont);
    out += wingLabel(330, 242, 128, 28, "Aprimorar ao máximo de estrelas", "#e8eefc", "center", 11, false, kTabMinFont);
    out += wingStepper(161, 271, starMaterials, "sbasic", true);
    out += wingStepper(334, 271, starTarget, "smax", true);
    out += wingButton(253.5f, 297, 50, "Aprimorar o Valor de estrelas", "star", "one", go, "btn", 170);
    return out;
}

namespace {

// The main wing is at index 0 and the four attached ones at 1 to 4. Loops that start at 1 rely on
// this, and so does the preview in joinView, which lists the main wing's kind first.
const char* const kJoinSlots[5] = {"jm", "j1", "j2", "j3", "j4"};

// The template id tells which kind of wing this is, while slotId tells which single item is
// placed. A missing tid reads as 0, so two wings without one count as the same kind.
std::int64_t tidOfWing(const json& item) { return jsonInt64(item, "tid", 0, kJsonLoose); }

}  // namespace

// Returns the first reason against the join, or an empty string with rate set. On every refusal
// rate stays -1. Empty attached slots are not a reason here, so callers that need all four also
// ask joinSlotsFull.
std::string WingFunc::joinCheck(int& rate) const {
    rate = -1;
    std::vector<std::int64_t> ids;
    for (const char* key : kJoinSlots)
        if (const std::int64_t id = slotId(key); id != 0) {
            // Repetition is judged by item id: the same wing may not sit in two slots, while two
            // different wings of one kind may.
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) return "asas de repetição ";
            ids.push_back(id);
        }
    const json main = slotItem("jm");
    if (main.is_null()) return "Por favor, coloque as asas principais ";
    const int c = jsonIntField(main, "color", 0);
    // The result is one colour higher, so a main wing already at the limit is refused.
    if (c >= jsonIntField(data, "joinMaxColor", 4)) return "Asas foram sintetizados ao limite e já não pode sintetizar ";
    for (int i = 1; i < 5; ++i) {
        const json item = slotItem(kJoinSlots[i]);
        // Only filled slots are compared, each against the main wing's colour.
        if (!item.is_null() && jsonIntField(item, "color", 0) != c) return "Asas não combinar com a cor!";
    }
    std::vector<double> base;
    for (const json& v : jsonArrayOrEmpty(jsonMember(data, "joinSuccess")))
        base.push_back(jsonAsDouble(v));
    // The fallback supplies chances by colour, and it also guarantees the vector is not empty,
    // which the index on the next line depends on.
    if (base.empty()) base = {100, 80, 50, 30};
    // The colour picks the base chance and is held within the table: colour 1 reads 80 from the
    // fallback, and a colour beyond the end reads the last entry.
    double chance = base[static_cast<std::size_t>(std::min<long long>(std::max(c, 0), static_cast<long long>(base.size()) - 1))];
    for (int i = 1; i < 5; ++i) {
        const json item = slotItem(kJoinSlots[i]);
        // Each attached wing of another kind than the main one lowers the chance. From a base of
        // 80 with the default 5, two such wings leave 70.
        if (!item.is_null() && tidOfWing(item) != tidOfWing(main)) chance -= jsonNumOr(data, "joinReduce", 5);
    }
    if (c == 3) chance += jsonNumOr(data, "joinVipBonus", 0);
    if (!(chance >= 0.0)) chance = 0.0;  // NaN as well
    // Held to 100 at most and cut to a whole percent; the lower end was settled on the line above.
    rate = static_cast<int>(std::min(chance, 100.0));
    return "";
}

// Covers the four attached slots only; a missing main wing is reported by joinCheck.
bool WingFunc::joinSlotsFull() const {
    for (int i = 1; i < 5; ++i)
        if (slotId(kJoinSlots[i]) == 0) return false;
    return true;
}

// Reads the slots when it runs, which after a confirmation is when the player answers. It makes no
// checks of its own; doJoin has made them before.
void WingFunc::sendJoin() {
    sendRpc("wingJoin", json::array({nullptr, slotId("jm"),
                                     json{{"w1", slotId("j1")}, {"w2", slotId("j2")}, {"w3", slotId("j3")}, {"w4", slotId("j4")}}}));
}

// The checks run again here instead of relying on the button's state. A reason is told to the
// player, while an unfilled attached slot just ends the call. The rate is not used, but joinCheck
// needs somewhere to write it.
void WingFunc::doJoin() {
    int rate = 0;
    if (const std::string why = joinCheck(rate); !why.empty()) {
        say(why);
        return;
    }
    if (!joinSlotsFull()) return;
    bool bound = false;
    // One bound wing among the five, the main one included, is enough to ask first, because the
    // result will then be bound.
    for (const char* key : kJoinSlots) bound = bound || jsonIntField(slotItem(key), "b", 0) == 1;
    if (!bound) {
        sendJoin();
        return;
    }
    // The answer arrives after this call has returned, when the panel may be gone. The callback
    // therefore keeps the game pointer instead of this, and looks the panel up again by name; if
    // it is missing, nothing is sent. The other confirmations in these tabs follow the same
    // pattern.
    Game* g = game;
    confirmBox("Síntese da Asa", "As novas asas você colocar um asas de ligação, sintetizado será ligado!", "SIM",
               [g](bool yes) {
                   if (!yes || !g) return;
                   auto it = g->sysPanels.find("wing-func");
                   if (it == g->sysPanels.end()) return;
                   if (auto* p = dynamic_cast<WingFunc*>(it->second.get())) p->sendJoin();
               },
               false, "NÃO");
}

std::string WingFunc::joinView() {
    std::string out;
    const struct {
        float x;
        const char* text;
    } heads[] = {{138.5f, "asas anexadas "}, {227.5f, "asas principais "}, {314, "asas anexadas "}};
    // Two lines tall (20 dp cut every caption at a readable size).
    for (const auto& h : heads) out += wingLabel(h.x, 146, 86, 28, h.text, "#e8eefc", "center", 12, false, kTabMinFont);
    // The main wing sits in the middle, with "j1" and "j2" in the left column and "j3" and "j4" in
    // the right one.
    const struct {
        const char* key;
        float x, y;
    } cells[] = {{"j1", 164.5f, 175}, {"jm", 253.5f, 175}, {"j3", 340, 175}, {"j2", 164.5f, 215}, {"j4", 340, 215}};
    for (const auto& c : cells) out += slotCell(c.key, c.x, c.y, true);

    int rate = -1;
    const std::string why = joinCheck(rate);
    const json main = slotItem("jm");
    // The label shows either the chance or the reason for refusal, and only once a main wing is
    // placed.
    if (!main.is_null())
        // 140 dp, the whole gap between the slot columns, and two lines
        // tall (132 x 22 cut "A taxa de sucesso:100%" and every reason at
        // a readable size).
        out += wingLabel(199, 208, 140, 28, why.empty() ? "A taxa de sucesso:" + std::to_string(rate) + "%" : why,
                         "#1DEEFB", "center", 12, false, kTabMinFont);
    out += wingButton(380, 225, 90, "síntese avançada", "senior", "", true, "ybtn", 90);
    out += wingButton(240, 237, 61, "síntese ", "join", "", why.empty() && joinSlotsFull(), "btn", 61);

    std::vector<json> preview;
    // The preview needs a main wing and either a passing check or four filled attached slots, so a
    // full set that breaks a rule still shows its candidates.
    if ((why.empty() || joinSlotsFull()) && !main.is_null()) {
        const int next = jsonIntField(main, "color", 0) + 1;
        std::vector<std::int64_t> seen;
        for (const char* key : kJoinSlots) {
            json item = slotItem(key);
            if (item.is_null()) continue;
            const std::int64_t tid = tidOfWing(item);
            // Each kind is listed once, in slot order. With kinds 10, 10, 12, 12 and 15 the
            // preview shows 10, 12 and 15, and the last two cells stay empty.
            if (std::find(seen.begin(), seen.end(), tid) != seen.end()) continue;
            seen.push_back(tid);
            // The preview works on its own copy of the item: the colour is raised by one and the
            // bound mark removed, while the placed wing keeps both.
            item["color"] = next;
            item.erase("b");
            preview.push_back(std::move(item));
        }
    }
    // "visualização" is wider than a 58 dp column at a readable size: one
    // caption over the five columns, each cell's number beside it.
    out += wingLabel(128, 264, 288, 18, "visualização", "#e8eefc", "center", 11, false, kTabMinFont);
    // Five cells match the largest possible preview, one kind for each of the five slots. They
    // stand 58 dp apart, from 139 to 371.
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        out += wingLabel(126 + 58 * fi, 293, 13, 18, std::to_string(i + 1), "#e8eefc", "center", 11, false, kTabMinFont);
        out += wingItemCell(*this, 139 + 58 * fi, 285,
                            static_cast<std::size_t>(i) < preview.size() ? preview[static_cast<std::size_t>(i)] : json(), "",
                            "", "", -1, true);
    }
    return out;
}

// Adds one feather to the tally: its kind, if it is one of the four counted, and its property
// codes. A feather of any other kind still contributes its codes, and entries that are not numbers
// are passed over.
void tallyMosaicFeather(MosaicTally& tally, int kind, const json& codes) {
    if (kind >= 1401 && kind <= 1404) ++tally.kinds[static_cast<std::size_t>(kind - 1401)];
    if (!codes.is_array()) return;
    for (const json& c : codes)
        if (c.is_number()) tally.codes.insert(wholeOf64(jsonAsDouble(c)));
}

// Tells why a feather may not go into place n, or returns an empty string. It compares the feather
// with the others in the same row, both those already mounted and those merely placed, and then
// with the wing's colour.
std::string WingFunc::mosaicCheck(int n, const json& feather) const {
    MosaicTally tally;
    // Places of equal parity form a row: odd numbers above, even below, as mosaicView lays them
    // out. For n = 4 the loop visits 2, 6, 8 and 10, skipping 4 itself so that its present content
    // does not count against the new feather.
    for (int i = n % 2 == 0 ? 2 : 1; i <= 10; i += 2) {
        if (i == n) continue;
        const json mounted = mountedFeather(i);
        if (!mounted.is_null()) tallyMosaicFeather(tally, jsonIntField(mounted, "type", 0), jsonMember(mounted, "codes"));
        const json placed = slotItem("m" + std::to_string(i));
        if (!placed.is_null()) {
            // Placed feathers keep their codes inside props, while mounted ones carry a plain
            // list; this brings the first into the shape the tally takes.
            json codes = json::array();
            for (const json& prop : jsonArrayOrEmpty(jsonMember(placed, "props"))) codes.push_back(jsonNumOr(prop, "code", 0));
            tallyMosaicFeather(tally, jsonIntField(placed, "type", 0), codes);
        }
    }
    const int kind = jsonIntField(feather, "type", 0);
    // The tally leaves out the new feather, so reaching the limit already means refusal: one of
    // each kind in a row, but two of 1404.
    if (kind >= 1401 && kind <= 1404 && tally.kinds[static_cast<std::size_t>(kind - 1401)] >= (kind == 1404 ? 2 : 1))
        return "Esta pena já não está embutida";
    const json wing = slotItem("mm");
    // A feather may match the wing's colour but not exceed it. Without a wing in the slot this
    // rule is passed over.
    if (!wing.is_null() && jsonIntField(feather, "color", 0) > jsonIntField(wing, "color", 0))
        return "não pode ser mosaico, a qualidade da pena é maior do que as asas";
    // One shared property code is enough to refuse. A property without a code counts as 0, both
    // here and for the placed feathers.
    for (const json& prop : jsonArrayOrEmpty(jsonMember(feather, "props")))
        if (tally.codes.count(wholeOf64(jsonNumOr(prop, "code", 0))))
            return "As penas são repetidas com as propriedades das penas de mosaico";
    return "";
}

// Asks before removing a mounted feather; the request itself goes out from sendFeatherDel. An
// empty place or a missing wing ends the call without a word.
void WingFunc::delFeather(int n) {
    const json wing = slotItem("mm"), feather = mountedFeather(n);
    if (wing.is_null() || feather.is_null()) return;
    const json prices = jsonArrayOrEmpty(jsonMember(data, "featherDelMoney"));
    const long long k = static_cast<long long>(std::min<std::size_t>(prices.size(), 1u << 20));
    // The feather's colour picks the price, held within the list: with four prices, colour 6 uses
    // index 3. For an empty list the index is 0, which fails the test on the next line and leaves
    // a price of 0.
    const long long at = std::min<long long>(std::max(jsonIntField(feather, "color", 0), 0), std::max(k - 1, 0LL));
    const double price = at < k ? jsonAsDouble(prices[static_cast<std::size_t>(at)]) : 0.0;
    Game* g = game;
    confirmBox("Encaixar Penas",
               "Você tem certeza de que deseja gastar prata " + fmtThousands(price) + " para remover: " +
                   jsonStr(feather, "name") + " (link pós-remoção)?",
               "SIM",
               [g, n, price](bool yes) {
                   if (!g) return;
                   auto it = g->sysPanels.find("wing-func");
                   if (it == g->sysPanels.end()) return;
                   if (auto* p = dynamic_cast<WingFunc*>(it->second.get())) p->sendFeatherDel(yes, n, price);
               },
               false, "NÃO");
}

// The money is compared here, after the answer, so a balance that changed while the box was open
// is taken into account. Having exactly the price is enough.
void WingFunc::sendFeatherDel(bool yes, int n, double price) {
    if (!yes) return;
    if (jsonNumOr(data, "money", 0) < price) {
        say("Pouco dinheiro!");
        return;
    }
    sendRpc("featherDel", json::array({nullptr, slotId("mm"), n}));
}

std::string WingFunc::mosaicView() {
    const json wing = slotItem("mm");
    std::string out = wingLabel(239, 154, 80, 20, "Asas", "#e8eefc", "center", 12, false, kTabMinFont);
    out += slotCell("mm", 262, 176, true);
    // Font 11 (the Part: 10) in a box 44 dp wide, so "coloque" clears the first place.
    out += richLabel(104, 222, 44, 68, "coloque<br/>em<br/>plume<br/>wool", "#e8eefc", "center", 11);
    const float columns[5] = {150, 206, 262, 318, 374};
    bool placed = false;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 2; ++r) {
            // Counts down each column and then across: column 3, lower row gives 2 * 3 + 1 + 1 =
            // 8. The upper row thus gets the odd numbers, and mosaicCheck depends on that to find
            // a row.
            const int n = 2 * c + r + 1;
            const float x = columns[c], y = r == 0 ? 217.0f : 260.0f;
            const json mounted = mountedFeather(n);
            if (!mounted.is_null()) {
                json shown = mounted;
                shown.erase("type");
                // A mounted feather is drawn directly rather than through slotCell, but with the
                // slot action and the same "m" id, so a click still tells which place was meant.
                // In delete mode these cells carry the "sel" class.
                out += wingItemCell(*this, x, y, shown, deleteMode ? "sel" : "", "slot", "m" + std::to_string(n), -1, true);
            } else {
                // An empty place is open only when a wing is set and mosaicHoleOpen agrees for
                // that number.
                out += slotCell("m" + std::to_string(n), x, y, !wing.is_null() && mosaicHoleOpen(n));
            }
            // One placed feather anywhere is enough to enable the mosaic button; mounted ones do
            // not count by themselves.
            placed = placed || slotId("m" + std::to_string(n)) != 0;
        }
    out += wingLabel(412, 225, 62, 18, "pessoa", "#e8eefc", "left", 11, false, kTabMinFont);
    out += wingLabel(412, 258, 62, 34, "animal de estimação", "#e8eefc", "left", 11, false, kTabMinFont);
    out += wingButton(340, 303, 62, "remover", "fdel", "", !wing.is_null(), "btn", 62);
    out += wingButton(406, 303, 62, "mosaico", "fset", "", !wing.is_null() && placed, "btn", 62);
    return out;
}

// Returns the first feather of that kind in the bag, or 0 when there is none, which callers treat
// as nothing to put.
std::int64_t WingFunc::featherIdByTid(std::int64_t tid) const {
    for (const json& item : listItems("featherBag"))
        if (jsonInt64(item, "tid", 0, kJsonLoose) == tid) return jsonInt64(item, "id", 0, kJsonLoose);
    return 0;
}

// Shortens the name by its last two characters: "pluma01" becomes "pluma", and a name of two or
// fewer becomes empty. The result is already escaped for the list.
std::string WingFunc::mixFormulaName(const std::string& name) {
    std::size_t chars = 0;
    for (unsigned char c : name)
        if ((c & 0xC0u) != 0x80u) ++chars;
    return escRml(chars <= 2 ? std::string() : utf8Prefix(name, chars - 2));
}

// Returns the right-hand part as markup, but writes the formula list straight into the document's
// "flist" element, and only when the list's key has changed.
std::string WingFunc::mixView() {
    const json formulas = jsonArrayOrEmpty(jsonMember(data, "mixFormulas"));
    // The key joins the chosen formula and the number of formulas, as in "7:12", so the list is
    // left alone on redraws where neither has changed.
    const std::string key = std::to_string(formulaId) + ":" + std::to_string(formulas.size());
    if (key != formulaListKey) {
        formulaListKey = key;
        std::string list;
        for (const json& entry : formulas) {
            const json f = jsonAsObject(entry);
            const std::int64_t id = jsonInt64(f, "id", 0, kJsonLoose);
            // With none chosen nothing is marked, not even an entry without an id.
            list += "<div class=\"fl hit" + std::string(formulaId != 0 && id == formulaId ? " on" : "") + "\" data-act=\"formula\" data-id=\"" +
                    std::to_string(id) + "\">" + mixFormulaName(jsonStr(f, "name")) + "</div>";
        }
        if (document) setRmlById(document, "flist", list);
    }
    const json formula = currentFormula();
    const bool chosen = !formula.is_null();
    json result = json::object();
    if (chosen) {
        result = jsonAsObject(jsonMember(formula, "res"));
        // The result's looks come from res, but its template id is stored in the formula's own
        // result field and has to be added for the cell.
        result["tid"] = jsonMember(formula, "result");
    }
    std::string out = wingItemCell(*this, 313, 50, result, "", "", "", -1, true);
    out += "<div class=\"box\" style=\"" + boxStyleUnscaled(210, 92, 250, 233) + "\"></div>";
    out += wingLabel(220, 100, 230, 18, "Material obrigatório:", "#e8eefc", "left", 11, false, kTabMinFont);
    const json needs = chosen ? jsonArrayOrEmpty(jsonMember(formula, "needs")) : json::array();
    // The formula is itself the first material: its id serves as the template id here, and
    // autoPutMix searches the bag by the same number.
    out += chosen ? wingItemCell(*this, 240, 120,
                                 json{{"tid", jsonMember(formula, "id")}, {"name", jsonStr(formula, "name")},
                                      {"iconCode", jsonStr(formula, "iconCode")}, {"color", 0}},
                                 "", "", "", -1, true)
                  : wingItemCell(*this, 240, 120, json(), "", "", "", -1, true);
    // Two further cells are always drawn, empty where the formula has fewer needs, so the layout
    // does not shift.
    for (std::size_t i = 0; i < 2; ++i) {
        const float x = i == 0 ? 320.0f : 400.0f;
        if (i < needs.size()) {
            const json need = jsonAsObject(needs[i]);
            out += wingItemCell(*this, x, 120, need, "", "", "", jsonIntField(need, "num", 0), true);
        } else {
            out += wingItemCell(*this, x, 120, json(), "", "", "", -1, true);
        }
    }
    out += wingLabel(220, 164, 230, 18, "colocar material:", "#e8eefc", "left", 11, false, kTabMinFont);
    out += slotCell("xf", 240, 188, true);
    out += slotCell("x1", 320, 188, true);
    out += slotCell("x2", 400, 188, true);
    out += wingLabel(220, 232, 230, 18, "Bênção elevada da pena", "#e8eefc", "left", 11, false, kTabMinFont);
    out += wingStepper(222, 256, mixLuck, "mluck", chosen);
    out += slotCell("xl", 280, 256, true);
    out += wingButton(322, 253, 128, "Automaticamente colocar penas", "autoput", "", chosen, "ybtn", 128);
    // 112 dp from 212 (104 cut the caption at a readable size).
    out += wingLabel(212, 297, 112, 18, "Chance de sucesso", "#e8eefc", "left", 11, false, kTabMinFont);
    std::string chance = "100%";
    if (chosen) {
        // The rate is cut to a whole number and bounded before the cast, which also leaves ample
        // room for the addition that follows.
        long long rate = static_cast<long long>(std::clamp(std::trunc(jsonNumOr(formula, "rate", 0)), -1e9, 1e9));
        // The blessing counts only while its slot is filled. A rate of 40 with mixLuck 3 and the
        // default 10 for each gives 70%; the next line caps the total at 100.
        if (!slotItem("xl").is_null()) rate += static_cast<long long>(mixLuck) * jsonIntField(data, "mixAdd", 10);
        chance = std::to_string(std::min(rate, 100LL)) + "%";
    }
    out += wingLabel(324, 297, 44, 18, chance, "#ffe9a6", "center", 12, true, kTabMinFont);
    // The second material is demanded only when the formula lists two needs; doMix applies the
    // same rule.
    const bool ready = chosen && slotId("xf") != 0 && slotId("x1") != 0 && (needs.size() < 2 || slotId("x2") != 0);
    out += wingButton(378, 294, 72, "Sintetizar", "mix", "", ready, "btn", 72);
    return out;
}

// The materials and the blessing arrive as values fixed in doMix, but the base feather's id is
// read from its slot at the moment of sending. The bound flag travels as 1 or 0.
void WingFunc::sendMix(const json& materials, std::int64_t luckId, int luckCount, bool luckBound) {
    sendRpc("featherMix", json::array({nullptr, json{{"idx", slotId("xf")}}, materials, luckId, luckCount, luckBound ? 1 : 0}));
}

void WingFunc::doMix() {
    const json formula = currentFormula();
    const json base = slotItem("xf"), first = slotItem("x1"), second = slotItem("x2"), luck = slotItem("xl");
    if (formula.is_null() || base.is_null() || first.is_null()) return;
    if (jsonArrayOrEmpty(jsonMember(formula, "needs")).size() >= 2 && second.is_null()) return;
    // The materials are keyed "1" and "2" by slot; the second key is present only when that slot
    // is filled.
    json materials = {{"1", {{"idx", slotId("x1")}}}};
    if (!second.is_null()) materials["2"] = {{"idx", slotId("x2")}};
    // Without a blessing the request carries -1 as its id, a count of 0 and an unbound flag.
    const std::int64_t luckId = luck.is_null() ? -1 : slotId("xl");
    const int luckCount = luck.is_null() ? 0 : mixLuck;
    const bool luckBound = !luck.is_null() && jsonIntField(luck, "b", 0) == 1;
    // The base feather and one or two materials are the inputs weighed below; the blessing is kept
    // apart in luckBound. The sum that follows counts bound inputs because b is 1 for a bound
    // item.
    const int inputs = second.is_null() ? 2 : 3;
    const int bound = jsonIntField(base, "b", 0) + jsonIntField(first, "b", 0) + (second.is_null() ? 0 : jsonIntField(second, "b", 0));
    const auto send = [this, materials, luckId, luckCount, luckBound] { sendMix(materials, luckId, luckCount, luckBound); };
    Game* g = game;
    // The callback holds copies of the materials and the blessing, so the answer sends what was
    // placed when the question was asked.
    const auto ask = [this, g, materials, luckId, luckCount, luckBound](const char* text) {
        confirmBox("Síntese de Penas", text, "SIM",
                   [g, materials, luckId, luckCount, luckBound](bool yes) {
                       if (!yes || !g) return;
                       auto it = g->sysPanels.find("wing-func");
                       if (it == g->sysPanels.end()) return;
                       if (auto* p = dynamic_cast<WingFunc*>(it->second.get())) p->sendMix(materials, luckId, luckCount, luckBound);
                   },
                   false, "NÃO");
    };
    // The player is asked only when binding may come as a surprise: a bound blessing among unbound
    // inputs, or a mixture of bound and unbound inputs. With three inputs, one or two bound lead
    // to the question, while three bound send at once, as do none without a bound blessing.
    if (bound == 0) {
        if (luckBound)
            ask("Penas que são sintetizadas usando as penas de bênção de alto nível ligadas, você tem certeza de sintetizar?");
        else
            send();
    } else if (bound < inputs) {
        ask("Usar penas encadernadas ou fórmulas sintéticas fará com que as penas sintéticas também se tornem obrigadas a "
            "certificar-se de sintetizar?");
    } else {
        send();
    }
}

// Fills the mix slots from the bag for the chosen formula. A material the bag lacks leaves its
// slot as it was.
void WingFunc::autoPutMix() {
    const json formula = currentFormula();
    if (formula.is_null()) return;
    if (const std::int64_t id = featherIdByTid(jsonInt64(formula, "id", 0, kJsonLoose)); id != 0) putItem("xf", id);
    const json needs = jsonArrayOrEmpty(jsonMember(formula, "needs"));
    // The first need goes to "x1" and the second to "x2"; further needs have no slot and are
    // ignored.
    for (std::size_t i = 0; i < std::min<std::size_t>(needs.size(), 2); ++i)
        if (const std::int64_t id = featherIdByTid(jsonInt64(jsonAsObject(needs[i]), "tid", 0, kJsonLoose)); id != 0)
            putItem(i == 0 ? "x1" : "x2", id);
    // The blessing is offered only if the bag holds one, and it goes into its slot only after the
    // player agrees; the materials above are placed without asking.
    const std::int64_t luck = featherIdByTid(jsonInt64(data, "featherLucky2", 3017, kJsonLoose));
    if (luck > 0) {
        Game* g = game;
        confirmBox("Síntese de Penas", "Colocar automaticamente a Bênção elevada da pena?", "SIM",
                   [g, luck](bool yes) {
                       if (!yes || !g) return;
                       auto it = g->sysPanels.find("wing-func");
                       if (it == g->sysPanels.end()) return;
                       if (auto* p = dynamic_cast<WingFunc*>(it->second.get())) p->putItem("xl", luck);
                   },
                   false, "NÃO");
    }
    // Set without waiting for the answer, since the slots filled above have already changed.
    dirty = true;
}

}  // namespace qz
