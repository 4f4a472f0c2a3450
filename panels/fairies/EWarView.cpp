// The fairy war panel's view: the page background and tabs, the battle page
// (the shown sprite, its buffs, cost and upgrade buttons, and the totals of
// twelve stats over every battle sprite raised by the war sprites of its
// slot) or the war page (the list, the shown sprite's stars, buffs and
// cost), and the counter, refresh and close buttons.
#include <algorithm>
#include <cmath>
#include <map>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/fairies/EWar.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// No text a player reads is drawn smaller than this.
constexpr float kFont = 11.0f;

// One known buff type: the number found in the records, the name shown and the code that iconPath
// turns into a picture. buffRows still shows a type missing from the table, as "Prop" and its
// number, without an icon.
struct BuffType {
    int type;
    const char* name;
    const char* icon;
};
constexpr BuffType kBuffTypes[] = {
    {1, "Vida", "4130220000680"},          {4, "Duplo Ataque", "4130220000681"},   {6, "Dupla Defesa", "4130220000682"},
    {11, "Velocidade", "4130220000683"},   {13, "Crit", "4130220000684"},          {14, "Ignorar", "4130220000690"},
    {31, "Anti-Crit", "4130220000685"},    {61, "Anti-Ignorar", "4130220000691"},  {59, "Red. Dano Físico", "4130220000688"},
    {60, "Red. Dano Mágico", "4130220000689"}, {62, "Dano Físico Final", "4130220000686"},
    {63, "Dano Mágico Final", "4130220000687"}};

// These two tests choose the scale in buffValueText: rates are stored in ten-thousandths,
// percentages in hundredths. A type in neither, such as 1 or 11, is shown as a whole number.
bool isRate(int t) { return t == 13 || t == 14 || t == 31 || t == 61; }
bool isPercent(int t) { return t == 59 || t == 60 || t == 62 || t == 63; }

// Returns a pointer into the static table, or null for an unlisted type, which the caller must
// check.
const BuffType* buffType(int t) {
    for (const BuffType& b : kBuffTypes)
        if (b.type == t) return &b;
    return nullptr;
}

// One line of the battle page's totals. The decimals and suffix apply to the total after markup
// has scaled it.
struct WarStat {
    const char* label;
    int type;
    int decimals;
    const char* suffix;
};
// The order carries meaning: markup scales entries 4 to 7 as rates and 8 to 11 as percentages by
// index, and places each by its index in rows of three. Moving or inserting an entry changes its
// scale as well as its place.
constexpr WarStat kWarStats[12] = {
    {"Vida", 1, 0, ""},           {"Duplo Ataque", 4, 0, ""},       {"Defesa Dupla", 6, 0, ""},
    {"Velocidade", 11, 0, ""},    {"Crit", 13, 2, ""},              {"Ignorar", 14, 2, ""},
    {"Anti-Crit", 31, 2, ""},     {"Anti-Ignorar", 61, 2, ""},      {"Red. Final Dano Físico", 59, 2, "%"},
    {"Red. Final Dano Mágico", 60, 2, "%"}, {"Dano Físico Final", 62, 2, "%"}, {"Dano Mágico Final", 63, 2, "%"}};

// Indexed by slot minus one, so slots run from 1 to 8.
constexpr const char* kSlotNames[8] = {"Floresta Crepuscular", "Eva da Geada",   "Grande Batalha", "Desejo Antigo",
                                       "Traço do Vento",       "Sonho Esmeralda", "Portão do Céu",  "Lei do Tempo"};

// Holds finished text, so buffRowMarkup only has to place it. An empty icon means no picture.
struct BuffRow {
    std::string icon, name, value, next;
};

double roundHalfAway(double v) { return std::round(v); }

std::string label(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  const char* align, bool bold) {
    // Raises any smaller size to kFont: 8 is drawn at 11, while 16 stays 16.
    return textDiv(x, y, w, h, std::max(size, kFont), colour, text, align, bold, 1.0f, false, "");
}

// A text field: a text as it is, a number's integer part; "x.0" loses its
// ".0" and "0" reads as nothing.
std::string fieldText(const json& value, const char* key) {
    std::string text;
    if (value.is_object())
        if (auto it = value.find(key); it != value.end()) {
            if (it->is_string()) text = jsonAsString(*it);
            else if (it->is_number()) text = jsonStr(value, key);
        }
    // "12.0" becomes "12", and "0.0" becomes "0", which the next line turns into nothing. The
    // length test keeps the compare position in range.
    if (text.size() >= 3 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text == "0" ? std::string() : text;
}

std::string pictureCode(const json& entry) {
    std::string code = fieldText(entry, "showResCode");
    // A "showResCode" of 0 also counts as empty, so "resCode" is used then too.
    return code.empty() ? fieldText(entry, "resCode") : code;
}

double levelOf(const json& entry) { return firstNumber(entry, {"level", "lvl", "lvlIndex", "_lvlIndex"}, 0); }

// Collects the next-level values by type first, then walks the current buffs and pairs each with
// its next value, stopping at `most` rows.
std::vector<BuffRow> buffRows(const json& entry, std::size_t most) {
    std::map<int, double> next;
    // The entry is const, and reading a missing key through [] on a const object is undefined, so
    // presence is tested first.
    const json nextList = entry.is_object() && entry.contains("nextBuffList") ? entry["nextBuffList"] : json::array();
    // If a type occurs twice, the later record's value replaces the earlier one.
    if (nextList.is_array())
        for (const json& r : nextList)
            next[clampToInt<int>(firstNumber(r, {"propType", "type"}, 0))] = firstNumber(r, {"value", "num"}, 0);
    std::vector<BuffRow> rows;
    const json list = entry.is_object() && entry.contains("buffList") ? entry["buffList"] : json::array();
    if (!list.is_array()) return rows;
    for (const json& r : list) {
        // Counts finished rows, not records read, so the types skipped below do not use up places.
        if (rows.size() >= most) break;
        const int t = clampToInt<int>(firstNumber(r, {"propType", "type"}, 0));
        // A record without a type reads as 0 and is dropped here, along with types 5 and 7.
        if (t <= 0 || t == 5 || t == 7) continue;
        const BuffType* b = buffType(t);
        BuffRow row;
        row.icon = b ? b->icon : "";
        row.name = b ? b->name : "Prop " + std::to_string(t);
        row.value = buffValueText(t, firstNumber(r, {"value", "num"}, 0));
        auto n = next.find(t);
        // No next value for the type is taken to mean that the buff is at its top level.
        row.next = n == next.end() ? "(MAX)" : "(Next: " + buffValueText(t, n->second) + ")";
        rows.push_back(std::move(row));
    }
    return rows;
}

// One buff line at the legible size: the name on the first line, the value
// and the next level's text on the second.
std::string buffRowMarkup(const BuffRow& row, float x, float y, float w) {
    std::string out;
    // The text keeps its 26-unit offset without an icon, so the names of all rows stay aligned.
    if (!row.icon.empty()) out += imgBox(iconPath(row.icon), x, y + 1, 22, 22);
    out += label(x + 26, y, w - 26, 12, kFont, "#ffe28a", row.name, "left", true);
    out += label(x + 26, y + 12, 50, 12, kFont, "#ffe28a", row.value, "left", true);
    out += label(x + 74, y + 12, w - 74, 12, kFont, "#25f5ff", row.next, "right", false);
    return out;
}

}  // namespace

// Tries "name", then "wspName". A name beginning with "War Sprite " is a placeholder: for slot 3
// it gives way to "Grande Batalha". Outside slots 1 to 8 the placeholder, or an empty name, is
// returned as it is.
std::string spriteName(const json& entry, int slot) {
    std::string name = jsonStr(entry, "name");
    if (name.empty()) name = jsonStr(entry, "wspName");
    if (!name.empty() && name.rfind("War Sprite ", 0) != 0) return name;
    return slot >= 1 && slot <= 8 ? kSlotNames[slot - 1] : name;
}

std::string buffValueText(int type, double value) {
    // A rate of 1234 is shown as 0.1234.
    if (isRate(type)) return "+" + formatDecimals(roundHalfAway(value / 10000 * 10000) / 10000, 4);
    // A percentage of 250 is shown as 2.5 with the percent sign.
    if (isPercent(type)) return "+" + formatDecimals(roundHalfAway(value / 100 * 100) / 100, 2) + "%";
    return "+" + formatDecimals(value, 0);
}

double buffSum(const json& buffs, const std::vector<int>& types) {
    double sum = 0;
    if (buffs.is_object()) {
        // In the object form the keys are the type numbers as text, so type 13 is looked up as
        // "13". Values that are not numbers add nothing.
        for (int t : types)
            if (auto it = buffs.find(std::to_string(t)); it != buffs.end() && it->is_number()) sum += jsonAsDouble(*it);
    } else if (buffs.is_array()) {
        for (const json& r : buffs) {
            // "propType" first: the buff lines read their type from it, so the
            // totals count the same records.
            const double t = firstNumber(r, {"propType", "propId", "propertyId", "pid", "id", "type", "key"}, 0);
            // The whole-number test is needed because the conversion to int could make 13.5 pass
            // for type 13.
            if (std::find(types.begin(), types.end(), clampToInt<int>(t)) != types.end() && t == std::trunc(t))
                sum += firstNumber(r, {"value", "val", "num", "amount", "addValue", "attrValue", "v"}, 0);
        }
    }
    return sum;
}

// Builds the price, the stock and the source button in one of two layouts by width: the battle
// page passes 156.3 and gets the narrow one, the war page 426.2 and the wide one.
std::string EWar::costMarkup(float x, float y, float w, double cost, double owned) const {
    const std::string currency = warMode ? "Joias" : "Gema da Coragem";
    const std::string need = "Precisa de " + formatDecimals(cost, 0) + " " + currency;
    const std::string ownedText = currency + ":" + formatDecimals(owned, 0);
    std::string out;
    auto source = [&](float bx, float by) {
        // The picture and its word reach one unit past the clickable box on each side: 34.8 by
        // 18.2 around 32.8 by 16.2.
        return imgBox("web/ewa-fonte.png", bx - 1, by - 1, 34.8f, 18.2f) +
               label(bx - 1, by - 1, 34.8f, 18.2f, kFont, "#2a1a05", "Fonte", "center", true) +
               hitButton(bx, by, 32.8f, 16.2f, "source", "", 1.0f);
    };
    if (w < 300) {
        // A narrow column: the need on two lines, the stock and the source button under it.
        out += textDiv(x, y, w, 26, kFont, "#fff45d", need, "center", false, 1.0f, true, "line-height:13.00dp;");
        out += label(x, y + 26, w, 14, kFont, "#fff45d", ownedText, "center", false);
        return out + source(x + (w - 32.8f) / 2, y + 41);
    }
    out += label(x, y, w, 14, kFont, "#fff45d", need, "center", false);
    // Wide enough for the text at the legible size, centred with the button.
    const float g = 6.8f * static_cast<float>(ownedText.size());
    // Centres the stock text, a gap of 4 and the 32.8 button as one group. "Joias:120" has 9
    // characters, so g is 61.2, the group 98, and on the war page x2 is 155.3 + 164.1 = 319.4.
    const float x2 = x + (w - (g + 4 + 32.8f)) / 2;
    out += label(x2, y + 14.7f, g, 16.2f, kFont, "#fff45d", ownedText, "left", false);
    return out + source(x2 + g + 4, y + 14.7f);
}

std::string EWar::markup() {
    const std::vector<json> list = spriteList(warMode);
    // Must come before selectedSlot is read below: it can move the selection to a sprite that
    // exists, and the counter, the names and the lit row all rely on that slot.
    const json shown = selectedSprite(list);
    int position = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (spriteSlot(list[i], 0) == selectedSlot) position = static_cast<int>(i);
    const double level = levelOf(shown);
    double cost = firstNumber(shown, {"costNum", "costStone", "needNum"}, 0);
    // A cost that is missing, zero or negative is shown as 350.
    if (cost <= 0) cost = 350;
    const double owned = jsonNumOr(data, warMode ? "joias" : "wisdonCrystal", 0);

    std::string out = imgBox(warMode ? "web/ewb.png" : "web/ewa.png", 0, 0, 594, 410);
    out += label(4.3f, 31.5f, 81.4f, 15.8f, kFont, warMode ? "#d8c8a0" : "#fff8dc", "Batalha", "center", !warMode);
    out += label(88.3f, 31.5f, 88.2f, 15.8f, kFont, warMode ? "#fff8dc" : "#d8c8a0", "Guerra", "center", warMode);
    out += hitButton(4.3f, 31.5f, 81.4f, 15.8f, "kind", "battle", 1.0f);
    out += hitButton(88.3f, 31.5f, 88.2f, 15.8f, "kind", "war", 1.0f);
    const float tailY = warMode ? 387.9f : 389.8f;
    // With no sprites only the notice replaces the page; the tabs, refresh and close are still
    // drawn, so the player can switch page or ask again.
    if (list.empty()) {
        out += label(4, 200, 586, 16, 12, "#f8edc7", "E.Guerra ainda nao sincronizado.", "center", false);
    } else if (!warMode) {
        // A title picture, when the sprite has one, takes the place of the written name.
        if (const std::string title = fieldText(shown, "nameResCode"); !title.empty())
            out += imgBox(iconImagePath(title), 165.5f, 58.3f, 89.1f, 22.5f);
        else
            out += label(5.3f, 58.3f, 409.5f, 22.5f, 11.48f, "#ffe25a", spriteName(shown, selectedSlot), "center", true);
        // The stage's picture is named "stage", which scripted runs watch for
        // the picture to be drawn.
        if (const std::string code = pictureCode(shown); !code.empty())
            out += "<img id=\"stage\"" + imgBox(iconImagePath(code), 97.6f, 74.8f, 224.9f, 189.9f).substr(4);
        out += label(5.3f, 265.1f, 409.5f, 14, kFont, "#fff45d", "Nível Atual: Lv" + formatDecimals(level, 0), "center", false);
        // The ids are the steps that action reads as numbers, -1 for the previous sprite and 1 for
        // the next; it wraps at both ends.
        out += hitButton(17, 135.6f, 33.3f, 55, "nav", "-1", 1.0f);
        out += hitButton(369.9f, 135.6f, 33.3f, 55, "nav", "1", 1.0f);
        // Six rows of 24 units from 56 end at 200, exactly where the cost block starts, so a
        // seventh would run into it.
        const std::vector<BuffRow> rows = buffRows(shown, 6);
        for (std::size_t i = 0; i < rows.size(); ++i)
            out += buffRowMarkup(rows[i], 426, 56 + static_cast<float>(i) * 24, 156.3f);
        out += costMarkup(426, 200, 156.3f, cost, owned);
        out += label(438.2f, 258.1f, 48.5f, 21.7f, kFont, "#2a1a05", "Subir", "center", true);
        out += label(495, 258.1f, 75, 21.7f, kFont, "#2a1a05", "Ouro", "center", true);
        out += hitButton(438.2f, 258.1f, 48.5f, 21.7f, "level", "", 1.0f);
        out += hitButton(495, 258.1f, 75, 21.7f, "gold", "", 1.0f);
        // The totals over every battle sprite, each raised by the war sprites of its slot.
        const std::vector<json> wars = spriteList(true);
        for (int k = 0; k < 12; ++k) {
            const WarStat& st = kWarStats[k];
            const std::vector<int> ids{st.type};
            double total = 0;
            for (const json& b : list) {
                double r = 0;
                for (const json& w : wars)
                    if (spriteSlot(w, 0) == spriteSlot(b, 0)) r += buffSum(jsonMember(w, "buffList"), ids);
                // The war sum is a bonus in ten-thousandths: a battle value of 1000 with a war sum
                // of 500 counts as 1000 * 1.05 = 1050. The bonus is applied sprite by sprite,
                // before the totals are added.
                total += buffSum(jsonMember(b, "buffList"), ids) * (1 + r / 10000);
            }
            // Rates are cut down to two decimals, not rounded: 12345 gives floor(123.45) / 100 =
            // 1.23.
            if (k >= 4 && k <= 7) total = std::floor(total / 100) / 100;
            else if (k >= 8) total = std::floor(total) / 100;
            // Three stats to a row: k = 11 falls in column 2 of row 3, at x 398.2 and y 361.3. The
            // plus sign is added for totals from zero up, as a negative number brings its own
            // sign.
            out += "<div class=\"tx rt\" style=\"" +
                   boxStyle(static_cast<float>(k % 3) * 193.1f + 12, static_cast<float>(k / 3) * 17.9f + 307.6f, 183.2f, 16.2f, 1) +
                   " font-size:" + fmtFloat2(kFont) + "dp; line-height:16.2dp; color:#fff45d;\"><b>" + escRml(st.label) +
                   ":</b> " + (total >= 0 ? "+" : "") + formatDecimals(total, st.decimals) + st.suffix + "</div>";
        }
    } else {
        // The column holds eight rows. Further sprites get no row, though the counter at the
        // bottom still includes them.
        for (std::size_t i = 0; i < list.size() && i < 8; ++i) {
            const json& e = list[i];
            const float y = 55 + static_cast<float>(i) * 36.9f;
            // The same number decides the lit row and becomes the button's id, which action stores
            // as selectedSlot.
            const int s = spriteSlot(e, 1);
            out += imgBox(s == selectedSlot ? "web/ewb-li-on.png" : "web/ewb-li.png", 7.7f, y - 1, 133.3f, 37.3f);
            if (const std::string code = pictureCode(e); !code.empty()) out += imgBox(iconImagePath(code), 13, y + 5, 28.3f, 25.2f);
            // The bold name is measured as bold, in the row's room right of
            // its picture up to the row's rim.
            out += label(44, y + 3, 95, 14, kFont, "#ffe28a", ellipsizeBoldText(spriteName(e, s), 95, kFont), "left",
                         true);
            out += label(44, y + 18, 95, 14, kFont, "#ffe9a6", "Lv" + formatDecimals(levelOf(e), 0), "left", false);
            out += hitButton(8.7f, y, 131.3f, 35.3f, "slot", std::to_string(s), 1.0f);
        }
        out += label(155.3f, 54.6f, 426.2f, 16, 11.48f, "#ffe25a", spriteName(shown, selectedSlot), "center", true);
        // Clamped before the cast to the ten stars there are: level 3.6 lights 4 and level 12
        // lights 10.
        const int lit = static_cast<int>(std::clamp(std::round(level), 0.0, 10.0));
        for (int i = 0; i < 10; ++i)
            out += imgBox(i < lit ? "web/ewb-star-on.png" : "web/ewb-star.png", 293.7f + static_cast<float>(i) * 15, 73, 14.5f, 14.5f);
        const std::vector<BuffRow> rows = buffRows(shown, 8);
        for (std::size_t j = 0; j < rows.size(); ++j)
            out += buffRowMarkup(rows[j], j % 2 ? 373.4f : 155.3f, 98 + static_cast<float>(j / 2) * 46.3f, 208.1f);
        out += costMarkup(155.3f, 323.8f, 426.2f, cost, owned);
        out += label(302.4f, 357.9f, 48.5f, 15.8f, kFont, "#2a1a05", "Subir", "center", true);
        out += label(359.2f, 357.9f, 75, 15.8f, kFont, "#2a1a05", "Ouro", "center", true);
        out += hitButton(302.4f, 357.9f, 48.5f, 15.8f, "level", "", 1.0f);
        out += hitButton(359.2f, 357.9f, 75, 15.8f, "gold", "", 1.0f);
    }
    // The position counts from 0, hence the added one; an empty list needs its own text or it
    // would read "1/0".
    out += label(4.3f, tailY - 1.5f, 40, 14, kFont, "#fff45d",
                 list.empty() ? std::string("0/0") : std::to_string(position + 1) + "/" + std::to_string(list.size()), "left", false);
    // Wider than its plate of old: the word at the legible size needs it.
    out += label(524, tailY - 2.4f, 65, 15.8f, kFont, "#2a1a05", "Atualizar", "center", true);
    out += hitButton(524, tailY - 2.4f, 65, 15.8f, "refresh", "", 1.0f);
    out += label(564, 1, 29, 27, 16, "#fff8dc", "×", "center", true);
    out += hitButton(564, 1, 29, 27, "close", "", 1.0f);
    return out;
}

void EWar::render() {
    // Building the markup can move selectedSlot but does not set dirty, so one change leads to one
    // rebuild.
    if (!dirty) return;
    dirty = false;
    if (document) setRmlById(document, "dyn", markup());
}

}  // namespace qz
