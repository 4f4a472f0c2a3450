// The wardrobe's recipe and fragment grid, its order, and the conversion
// tab where three recipes are turned into a new one.
#include "panels/appearance/Modas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A cell is 36 dp wide, which leaves 6 dp between columns.
constexpr float kCellStep = 42.0f;
// The same 36 dp cell leaves 4 dp between rows. The scroll range in bagGrid is computed from this
// step too.
constexpr float kRecipeRowStep = 40.0f;

// Colour 4 and above gets one class, exactly 3 another, and the rest stay plain. "ready" is added
// on top of either.
std::string cellClass(const json& item, bool ready) {
    const double colour = jsonNumOr(item, "color", 0.0);
    std::string cls = "cell";
    if (colour >= 4.0)
        cls += " o";
    else if (colour == 3.0)
        cls += " p";
    if (ready) cls += " ready";
    return cls;
}

std::string emptyDiv(const std::string& cls, float x, float y, float w, float h) {
    return "<div class=\"" + cls + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"></div>";
}

// A finite offset inside 0 .. the range.
float clampScroll(float value, float range) {
    // The NaN test is needed because std::clamp hands NaN back unchanged. A negative range, from
    // content shorter than its window, turns into 0 so that the bounds stay ordered.
    return std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, std::max(0.0f, range));
}

}  // namespace

// Orders by count and then colour, both highest first, and then by recipeId, lowest first. As
// count/colour, the entries 5/3, 9/1 and 5/4 come out as 9/1, 5/4, 5/3.
void introsortByCount(std::vector<json>::iterator first, std::vector<json>::iterator last) {
    // A total order even for hostile numbers: NaN keys read as 0.
    auto key = [](const json& record, const char* name) {
        const double v = jsonNumOr(record, name, 0.0);
        return std::isnan(v) ? 0.0 : v;
    };
    // std::sort needs a consistent order and does not keep equal elements in place; the id as last
    // key settles ties between different recipes.
    std::sort(first, last, [&key](const json& a, const json& b) {
        const double ca = key(a, "count"), cb = key(b, "count");
        if (ca != cb) return ca > cb;
        const double qa = key(a, "color"), qb = key(b, "color");
        if (qa != qb) return qa > qb;
        return key(a, "recipeId") < key(b, "recipeId");
    });
}

// Draws the cells and also stores listScroll and dragZone for the scrolling. Both tabs with a grid
// use that same pair, so the grid drawn last decides the limits.
std::string Modas::bagGrid(const std::vector<json>& list, bool fragments, float x, float y, float w, float h,
                           bool pick) {
    // The last column needs no full gap, hence the 4 dp added: a width of 275.9 gives 279.9 / 42,
    // so 6 columns. At least one column is kept because the count is a divisor below.
    const int columns = std::max(1, static_cast<int>((w + 4.0f) / kCellStep));
    std::string cells;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        // With 6 columns, entry 7 falls into column 1 of row 1, at 42, 40.
        const float cx = kCellStep * static_cast<float>(i % static_cast<std::size_t>(columns));
        const float cy = kRecipeRowStep * static_cast<float>(i / static_cast<std::size_t>(columns));
        const double count = jsonNumOr(item, "count", 0.0);
        const double needRead = jsonNumOr(item, "need", 0.0);
        // A missing, zero or negative need becomes 10, which also keeps the division below away
        // from zero.
        const double need = needRead > 0.0 ? needRead : 10.0;
        const bool ready = fragments && count >= need;
        cells += emptyDiv(cellClass(item, ready), cx, cy, 36, 36);
        if (const std::string icon = entryIconPath(item); !icon.empty())
            cells += withTip(styledImgBox(icon, cx + 2, cy + 2, 32, 32, ""), entryTipJson(item, count));
        std::string countText = fmtNumber(count);
        if (fragments) {
            // 7 of 10 fills 21 of the 30 dp, and a surplus stops at the full width. A value that
            // is not finite draws an empty bar.
            const double part = std::clamp(count / need, 0.0, 1.0);
            cells += emptyDiv("fb", cx + 3, cy + 20, 30, 3);
            cells += emptyDiv("fbu", cx + 3, cy + 20, 30.0f * static_cast<float>(std::isfinite(part) ? part : 0.0), 3);
            countText += "/" + fmtNumber(need);
        }
        cells += textDiv(cx, cy + 23, 35, 13, 11, "#ffffff", countText, "right", true, 1.0f, false,
                         " font-effect: shadow(0 0 2dp #000);");
        if (pick) cells += hitButton(cx, cy, 36, 36, "cpick", fmtNumber(jsonNumOr(item, "recipeId", 0.0)), 1.0f);
    }
    // Rounds up, so 13 entries in 6 columns take 3 rows.
    const std::size_t rows = (list.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    // 40 entries take 7 rows, 280 dp, and scroll by at most 72 in a window of 208. Done before the
    // markup below reads the offset.
    listScroll = clampScroll(listScroll, static_cast<float>(rows) * kRecipeRowStep - h);
    // The horizontal range comes first, then the vertical one, the same order as in
    // exchangeOverlay.
    dragZone[0] = x;
    dragZone[1] = x + w;
    dragZone[2] = y;
    dragZone[3] = y + h;
    if (list.empty())
        cells = textDiv(0, 0, 246.6f, 35.8f, 11, "#8f7d58", fragments ? "Nenhum fragmento." : "Nenhuma receita.", "left",
                        false, 1.0f, false, "");
    return "<div class=\"clip\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"><div style=\"" +
           boxStyle(0, -listScroll, w, 10, 1.0f) + "\">" + cells + "</div></div>";
}

// Draws the three slots, the two convert buttons and the recipe grid. First it checks
// chosenRecipes against the document, because the holdings may have changed since the recipes were
// picked.
std::string Modas::conversionView() {
    std::map<std::int64_t, json> recipes;
    if (const json* list = jsonFind(data, "recipes"); list && list->is_array())
        for (const json& element : *list) {
            json recipe = jsonAsObject(element);
            if (jsonNumOr(recipe, "type", 0.0) != 1.0) continue;
            const std::int64_t id = clampToInt<std::int64_t>(jsonNumOr(recipe, "recipeId", 0.0));
            // If an id appears twice, the later record replaces the earlier one.
            recipes[id] = std::move(recipe);
        }

    // Only recipes still held, each no more often than the player holds it.
    std::vector<std::int64_t> kept;
    // Counts how often each id was met. With 7, 7, 7 chosen and two held, the third is dropped and
    // 7, 7 remain.
    std::map<std::int64_t, int> seen;
    for (std::int64_t id : chosenRecipes) {
        if (kept.size() >= 3) break;
        const auto it = recipes.find(id);
        if (it == recipes.end()) continue;
        if (++seen[id] > jsonNumOr(it->second, "count", 0.0)) continue;
        kept.push_back(id);
    }
    // Stored back, so the slot numbers sent by the clicks below refer to the list as drawn.
    // Dropped entries leave no hole; the later ones move up.
    chosenRecipes = kept;

    std::string out;
    for (int j = 0; j < 3; ++j) {
        const float x = 122.8f + 57.65f * static_cast<float>(j);
        if (static_cast<std::size_t>(j) >= chosenRecipes.size()) {
            out += framedImage("qzc-cell", x, 184.2f, 43.8f, 43.8f);
            continue;
        }
        // Each id left in chosenRecipes was found in the map above, so the index operator adds no
        // empty record here.
        const json& recipe = recipes[chosenRecipes[static_cast<std::size_t>(j)]];
        out += emptyDiv(cellClass(recipe, false), x, 184.2f, 43.8f, 43.8f);
        if (const std::string icon = entryIconPath(recipe); !icon.empty())
            out += withTip(styledImgBox(icon, x + 5.9f, 190.1f, 32, 32, ""), entryTipJson(recipe, 1));
        // Sends the slot's number rather than the recipe's id, since the same recipe may fill more
        // than one slot.
        out += hitButton(x, 184.2f, 43.8f, 43.8f, "cslot", std::to_string(j), 1.0f);
    }

    // Both actions need all three slots filled; with fewer, the buttons are dimmed and get no
    // click areas.
    const bool live = chosenRecipes.size() == 3;
    const char* dim = live ? "" : " opacity:0.6;";
    out += framedImage(live ? "qzc-cbtn" : "qzc-cbtn-off", 117.1f, 234, 65.8f, 22.9f);
    out += textDiv(117.1f, 234, 65.8f, 22.9f, 11, "#2a1800", "Converter", "center", false, 1.0f, false, dim);
    out += framedImage(live ? "qzc-tbtn" : "qzc-tbtn-off", 192.9f, 234, 94.6f, 22.9f);
    out += textDiv(192.9f, 234, 94.6f, 22.9f, 11, "#2a1800", "Conversão total", "center", false, 1.0f, false, dim);
    if (live) {
        out += hitButton(117.1f, 234, 65.8f, 22.9f, "transform", "one", 1.0f);
        out += hitButton(192.9f, 234, 94.6f, 22.9f, "transform", "all", 1.0f);
    }
    out += filterBar();
    // Just recipes are listed, with picking turned on. The rarity chips narrow this grid but not
    // the slots, which were checked against the unfiltered document.
    out += bagGrid(recipeList(1), false, 398.7f, 120.5f, 275.9f, 264.6f, true);
    return out;
}

}  // namespace qz
