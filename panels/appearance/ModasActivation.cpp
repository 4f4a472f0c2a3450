// The wardrobe's activation tab: the two books of entries on the left, each
// marked when it holds a recipe and when that recipe can be activated now;
// on the right the chosen entry with its materials, the auto-buy choice and
// the activation button.
#include "panels/appearance/Modas.h"

#include <algorithm>
#include <cmath>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr const char* kShadow = " font-effect: shadow(1dp 1dp 0dp #000);";
// The height of a tree row, shared by its text, marks and click area and by the step of y; they
// stay aligned only while all use it.
constexpr float kRow = 16.5f;
// The visible height of the tree. It sets both the clip box and the scroll limit, and the drag
// zone's 71.8 to 384.8 spans the same 313 dp.
constexpr float kTreeHeight = 313.0f;

const char* qualityColour(double colour) {
    static constexpr const char* kColours[9] = {"#FFFFFF", "#00FF00", "#0066FF", "#FF33FF", "#FA5B05",
                                                "#FF0000", "#33CCAA", "#33CCAA", "#000000"};
    // Clamped before the cast, because converting a double outside int's range is undefined. 4.7
    // gives index 4, 12 gives 8, and a value that is not finite gives 0.
    const int index = std::isfinite(colour) ? static_cast<int>(std::clamp(colour, 0.0, 8.0)) : 0;
    return kColours[index];
}

// What the player holds of one material: the wardrobe's own count when it
// has one (for the tree's marks only when it is not negative), else the entry's.
double held(const json& data, const json& entry, const char* total, const char* own, bool forMarks) {
    // With a total of -1 the marks use the entry's own count, while the details on the right show
    // -1. The two sides can therefore disagree about the same material.
    if (const json* value = jsonFind(data, total); value && value->is_number()) {
        const double v = jsonAsDouble(*value);
        if (!forMarks || v >= 0.0) return v;
    } else if (value && !forMarks) {
        return jsonNumOr(data, total, 0.0);
    }
    return jsonNumOr(entry, own, 0.0);
}

// 0 nothing to do, 1 a recipe waiting for materials, 2 ready to activate.
int entryStatus(const json& data, const json& entry) {
    // The negated comparison also rejects a count that is not a number. An owned entry gives 0
    // whatever else it holds.
    if (jsonTruthy(entry, "owned") || !(jsonNumOr(entry, "recipeHave", 0.0) > 0.0)) return 0;
    // A missing need reads as 0 and is met by any count from 0 up. An entry needing 5 crystals and
    // 2 orbs, with 5 and 1 held, gets status 1.
    const bool enough = held(data, entry, "crystal", "crystalHave", true) >= jsonNumOr(entry, "crystalNeed", 0.0) &&
                        held(data, entry, "orb", "orbHave", true) >= jsonNumOr(entry, "orbNeed", 0.0);
    return enough ? 2 : 1;
}

// Callers check for status 0 first; passed here it would read "(Receita)".
const char* statusText(int status) { return status == 2 ? "(Ativar)" : "(Receita)"; }

// Covers the same box as the row's click area, so a mark fills exactly one row.
std::string leafMark(const char* cls, float y) {
    return std::string("<div class=\"") + cls + "\" style=\"" + boxStyle(4, y, 264.8f, kRow, 1.0f) + "\"></div>";
}

// One column of the material strip: left and width place the slot and its amount, while the name
// has a column of its own.
struct Material {
    const char* name;
    const char* iconCode;  // empty: the entry's own icon
    float left;
    float width;
    float nameLeft;  // the name's column, between the neighbours' middles
    float nameWidth;
};
// The order is fixed: activationView takes index 0 as crystals, 1 as orbs and 2 as the recipe.
constexpr Material kMaterials[3] = {{"Cristal Mágico", "4130220000436", 407.8f, 60.9f, 405.0f, 66.0f},
                                    {"Orbe Eterna", "4130220000437", 478.6f, 53.0f, 474.0f, 62.0f},
                                    {"Receita", "", 541.5f, 33.8f, 534.0f, 50.0f}};

}  // namespace

// Returns the tab's markup, but also changes state on the way: it corrects picked[2] and
// listScroll and sets dragZone. The pick is settled first, because both the tree's highlight and
// the details depend on it.
std::string Modas::activationView() {
    const std::vector<json> entries = allEntries();
    const bool pickedExists = std::any_of(entries.begin(), entries.end(),
                                          [this](const json& e) { return dressIdOf(e) == picked[2]; });
    // Listed ids are positive, so 0 means no choice yet. The pick also falls back when its entry
    // has left the document.
    if (picked[2] == 0 || !pickedExists) {
        const auto firstFree =
            std::find_if(entries.begin(), entries.end(), [](const json& e) { return !jsonTruthy(e, "owned"); });
        // First the first entry not yet owned, then simply the first one, and 0 when the wardrobe
        // is empty.
        picked[2] = firstFree != entries.end() ? dressIdOf(*firstFree) : entries.empty() ? 0 : dressIdOf(entries[0]);
    }

    static constexpr const char* kBooks[2] = {"Livro de Modas", "Livro de Aeronaves"};
    std::string rows;
    float y = 0.0f;
    for (int book = 0; book < 2; ++book) {
        const std::vector<json> list = dressList(book);
        int bookStatus = 0;
        for (const json& e : list)
            if (!jsonTruthy(e, "owned") && jsonNumOr(e, "recipeHave", 0.0) > 0.0) {
                // The first entry with a usable recipe decides for the whole book, not the best
                // one: if it still waits for materials, the heading says "(Receita)" even when a
                // later entry is ready.
                bookStatus = entryStatus(data, e);
                break;
            }
        rows += textDiv(4, y, 160, kRow, 12, "#ffd36a", std::string(bookOpen[book] ? "- " : "+ ") + kBooks[book],
                        "left", true, 1.0f, false, kShadow);
        if (bookStatus != 0)
            rows += textDiv(150, y, 110, kRow, 12, "#00ff00", statusText(bookStatus), "left", false, 1.0f, false, kShadow);
        rows += hitButton(4, y, 264.8f, kRow, "tree", std::to_string(book), 1.0f);
        y += kRow;
        // A closed book adds only its heading to y, so the scroll range shrinks with it.
        if (!bookOpen[book]) continue;
        for (const json& e : list) {
            const int status = entryStatus(data, e);
            const std::int64_t id = dressIdOf(e);
            // Both marks may fall on one row; the selection is written second and the text after
            // both.
            if (status == 2) rows += leafMark("leafok", y);
            if (id == picked[2]) rows += leafMark("leafsel", y);
            const bool owned = jsonTruthy(e, "owned");
            rows += textDiv(22, y, 126, kRow, 12, owned ? qualityColour(jsonNumOr(e, "color", 0.0)) : "#bdbdbd",
                            jsonStr(e, "name"), "left", false, 1.0f, false, kShadow);
            if (status != 0)
                rows += textDiv(150, y, 110, kRow, 12, "#00ff00", statusText(status), "left", true, 1.0f, false, kShadow);
            rows += hitButton(4, y, 264.8f, kRow, "apick", std::to_string(id), 1.0f);
            y += kRow;
        }
    }
    // Has to follow the rows, since y is now their full height. Two open books of 10 entries make
    // 22 rows, 363 dp, and allow 50 dp of scroll; a tree that fits allows none. A value that is
    // not finite is reset first, as clamp would let NaN through, and the max keeps the upper bound
    // from falling below 0.
    listScroll = std::clamp(std::isfinite(listScroll) ? listScroll : 0.0f, 0.0f, std::max(0.0f, y - kTreeHeight));
    // In the order x min, x max, y min, y max. Sideways it reaches slightly beyond the clip box,
    // which spans 20.9 to 293.7.
    dragZone[0] = 18.0f;
    dragZone[1] = 296.0f;
    dragZone[2] = 71.8f;
    dragZone[3] = 384.8f;

    std::string out = "<div class=\"clip\" style=\"" + boxStyle(20.9f, 71.8f, 272.8f, kTreeHeight, 1.0f) +
                      "\"><div style=\"" + boxStyle(0, -listScroll, 272.8f, 10, 1.0f) + "\">" + rows + "</div></div>";

    // Looked up after the pick was corrected. In an empty wardrobe this is an empty object, and
    // the numbers read from it below become 0.
    const json entry = findDress(picked[2]);
    const bool owned = jsonTruthy(entry, "owned");
    // This text is markup, so the name is escaped while the tags around it stay as they are.
    out += richTextDiv(312.5f, 75.7f, 358.1f, 13, 11, "#ffe9a6",
                       "<b style=\"color:#ffe9a6;\">" + escRml(jsonStr(entry, "name")) + "</b>&#160;" +
                           (owned ? "<span style=\"color:#00ff00;\">Esta ilustração está ativada</span>"
                                  : "<span style=\"color:#c9c0a8;\">Não Ativado</span>"),
                       "left");

    out += framedImage("qza-slotbig", 461.8f, 96.7f, 59.7f, 59.7f);
    const std::string icon = entryIconPath(entry);
    if (!icon.empty()) out += withTip(styledImgBox(icon, 466, 100.9f, 51.3f, 51.3f, ""), entryTipJson(entry, 1));

    const double crystals = held(data, entry, "crystal", "crystalHave", false);
    const double orbs = held(data, entry, "orb", "orbHave", false);
    out += textDiv(301.6f, 164.3f, 380, 13, 11, "#bfe8fb",
                   "Cristal Mágico: " + fmtNumber(crystals) + "  Orbe Eterna: " + fmtNumber(orbs), "center", false,
                   1.0f, false, "");

    const double recipes = jsonNumOr(entry, "recipeHave", 0.0);
    for (int m = 0; m < 3; ++m) {
        const Material& material = kMaterials[m];
        // Centres the 33.8 dp slot in the material's box: for crystals 407.8 + 27.1 / 2 = 421.35.
        const float slotX = material.left + (material.width - 33.8f) / 2.0f;
        out += framedImage("qza-mslot", slotX, 185.3f, 33.8f, 33.8f);
        std::string amount;
        bool enough = false;
        std::string path;
        json tip;
        if (m < 2) {
            const double have = m == 0 ? crystals : orbs;
            const double need = jsonNumOr(entry, m == 0 ? "crystalNeed" : "orbNeed", 0.0);
            // Only the need is written under the slot; the colour tells whether the held count
            // reaches it.
            amount = fmtNumber(need);
            enough = have >= need;
            path = iconImagePath(material.iconCode);
            tip = {{"name", material.name}, {"iconCode", material.iconCode},
                   {"stackNum", clampToInt<std::int64_t>(have)}};
        } else {
            // An activation takes one recipe, so two held read "2/1".
            amount = fmtNumber(recipes) + "/1";
            enough = recipes >= 1.0;
            path = icon;
            tip = entryTipJson(entry, recipes);
        }
        if (!path.empty()) out += withTip(styledImgBox(path, slotX + 1, 186.3f, 31.8f, 31.8f, ""), tip);
        out += textDiv(material.left - 10, 221.1f, material.width + 20, 13, 11, enough ? "#ffe28a" : "#ff8a7a", amount,
                       "center", true, 1.0f, false, "");
        // At the legible size a name takes up to two short lines inside its
        // own column, so neighbouring names never run into each other.
        out += textDiv(material.nameLeft, 234.5f, material.nameWidth, 26, 11, "#cdb98a", material.name, "center",
                       false, 1.0f, true, " line-height:13dp;");
    }

    // The same price that the "activate" action confirms. Without one the box is dimmed and gets
    // no click area, though its x can still show, because autoBuy is one setting for all entries.
    const double gold = jsonNumOr(entry, "autoBuyGold", 0.0);
    out += styledImgBox("web/qza-chk.png", 377.2f, 271, 13.9f, 13.9f, gold > 0.0 ? "" : " opacity:0.5;");
    if (autoBuy) out += textDiv(377.2f, 268.5f, 13.9f, 16, 12, "#ffe28a", "x", "center", true, 1.0f, false, "");
    std::string label = "Compra automática quando o cristal e orbe forem insuficientes";
    if (gold > 0.0) label += " (" + fmtNumber(gold) + " Ouros)";
    out += "<div class=\"tx\" style=\"" + boxStyle(394, 264, 212, 28, 1.0f) +
           " white-space:normal; font-size:11dp; line-height:14dp; font-weight:bold; color:#ffe28a;\">" + label +
           "</div>";
    if (gold > 0.0) out += hitButton(377.2f, 264, 228.8f, 28, "autobuy", "", 1.0f);

    // Materials are left out on purpose of this test: the button also works when crystals or orbs
    // are short, and the request carries the auto-buy choice.
    const bool canActivate = !owned && recipes >= 1.0;
    out += framedImage(canActivate ? "qza-green" : "qza-green-off", 448.8f, 300, 85.5f, 22.9f);
    out += textDiv(448.8f, 300, 85.5f, 22.9f, 11, "#06260c", "Ativar Receita", "center", false, 1.0f, false,
                   canActivate ? "" : " opacity:0.6;");
    // Without a click area the dimmed button sends nothing. The id travels as text, and action
    // turns it back into a number.
    if (canActivate) out += hitButton(448.8f, 300, 85.5f, 22.9f, "activate", std::to_string(picked[2]), 1.0f);
    return out;
}

}  // namespace qz
