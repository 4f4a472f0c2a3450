// The wing workshop's side view: the paged grid of wings (or loose
// feathers) filtered by colour, the grid of the material the current tab
// uses, and the item cell, tooltip record and pager the wing panels share.
#include <algorithm>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "panels/wings/WingMarkup.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// An item without a colour reads as 0, the value the last category keeps, so it is listed there.
int colourOf(const json& item) { return jsonIntField(item, "color", 0); }
std::int64_t int64Of(const json& item, const char* key) { return jsonInt64(item, key, 0, kJsonLoose); }

// Higher colours first; equal colours keep the data's order.
void sortByColour(std::vector<json>& items) {
    std::stable_sort(items.begin(), items.end(), [](const json& a, const json& b) { return colourOf(a) > colourOf(b); });
}

// The lower bound is the caller's because type 1400 belongs in the upper grid of tabs 5 and 7 but
// not in tab 6's bag, which starts at 1401.
bool looseFeather(const json& item, int lowestType) {
    if (!item.is_object() || isWing(item)) return false;
    const int type = jsonIntField(item, "type", 0);
    return type >= lowestType && type <= 1404;
}

struct Category {
    const char* label;
    int colour;  // -1 keeps all
};
constexpr float kCategoryFont = 11.0f;
constexpr float kCategoryRow = 232.0f;  // from the grid frame's left edge to its right one, less the insets
// A category's position here is both its tab's data-id and the index categoryItems looks up, so
// the order here and the bounds of 6 elsewhere have to change together.
constexpr Category kCategories[6] = {{"todos", -1}, {"laranja", 4}, {"roxo", 3}, {"azul", 2}, {"verde", 1}, {"branco", 0}};

}  // namespace

// Fields are added just when they carry something, so a reader has to treat each one but name and
// iconCode as optional. An item that is no object or has no name gives an empty object.
json wingTipJson(const json& item) {
    const std::string name = jsonStr(item, "name");
    if (!item.is_object() || name.empty()) return json::object();
    json tip = {{"name", name}, {"iconCode", jsonStr(item, "iconCode")}};
    if (const std::int64_t tid = int64Of(item, "tid"); tid > 0) tip["templateId"] = tid;
    if (const int colour = colourOf(item); colour >= 1 && colour <= 6) tip["color"] = colour;
    if (const std::int64_t instance = int64Of(item, "itemId"); instance > 0) tip["instanceId"] = instance;
    if (const std::int64_t num = int64Of(item, "num"); num > 1) tip["stackNum"] = num;
    if (jsonIntField(item, "b", 0) == 1) tip["binded"] = 1;
    json lines = json::array();
    for (const json& prop : jsonArrayOrEmpty(jsonMember(item, "props"))) {
        const std::string label = jsonStr(prop, "label");
        if (!label.empty()) lines.push_back(label + " +" + fmtNumber(jsonNumOr(prop, "num", 0)));
    }
    if (!lines.empty()) tip["effectLines"] = std::move(lines);
    return tip;
}

// An empty act makes the cell inert: it gets neither the hit class nor data-act. A negative count
// asks for the item's own stack size, while 0 or 1 shows no number. The id and icon path are
// escaped here, but stateClass and act go into the markup as they are, so callers must pass plain
// words.
std::string wingItemCell(SysPanel& panel, float x, float y, const json& item, const std::string& stateClass,
                         const std::string& act, const std::string& id, int count, bool withTip) {
    std::string cls = "slot";
    // The frame classes run from c1 to c5; colour 0 and colour 6, which the tooltip record still
    // passes on, get the bare slot.
    if (const int colour = colourOf(item); colour >= 1 && colour <= 5) cls += " c" + std::to_string(colour);
    if (!stateClass.empty()) cls += " " + stateClass;
    if (!act.empty()) cls += " hit";
    std::string out = "<div";
    if (withTip && !item.is_null()) out += panel.tipAttr(wingTipJson(item));
    out += " class=\"" + cls + "\"";
    if (!act.empty()) out += " data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\"";
    out += " style=\"" + plainBoxStyle(x, y, 34, 34) + "\">";
    if (const std::string icon = jsonStr(item, "iconCode"); !icon.empty())
        out += "<img src=\"" + escRml(iconPath(icon)) + "\"/>";
    if (count < 0) count = item.is_null() || isWing(item) ? 0 : WingFunc::stackCount(item);
    if (count > 1) out += "<div class=\"num\">" + std::to_string(count) + "</div>";
    if (!item.is_null() && jsonIntField(item, "b", 0) == 1) out += "<div class=\"b\">F</div>";
    return out + "</div>";
}

// The page counts from 0 and is printed from 1, and each arrow's data-id is the step to add. Page
// 0 of 3 prints 1/3 with the left arrow inert and the right one live; with a single page both are
// inert.
std::string wingPager(float x, float y, int page, int pages, const std::string& act) {
    // An arrow with no page to turn to is drawn without "hit" and marked
    // disabled: its click changes nothing.
    std::string out = markedInertIf(page < 1, "<div class=\"pprev" + std::string(page >= 1 ? " hit" : "") +
                                                  "\" data-act=\"" + act + "\" data-id=\"-1\" style=\"left:" +
                                                  fmtFloat2(x) + "dp; top:" + fmtFloat2(y + 1) +
                                                  "dp;\"><img src=\"img/bag-arrow-l.png\"/></div>");
    out += "<div class=\"pno\" style=\"" + plainBoxStyle(x + 17, y, 50, 14) + "\">" + std::to_string(page + 1) + "/" +
           std::to_string(pages) + "</div>";
    out += markedInertIf(page >= pages - 1, "<div class=\"pnext" + std::string(page < pages - 1 ? " hit" : "") +
                                                "\" data-act=\"" + act + "\" data-id=\"1\" style=\"left:" +
                                                fmtFloat2(x + 72) + "dp; top:" + fmtFloat2(y + 1) +
                                                "dp;\"><img src=\"img/bag-arrow-r.png\"/></div>");
    return out;
}

std::vector<json> WingFunc::categoryItems() const {
    std::vector<json> items;
    if (tab == 5 || tab == 7) {
        // listItems returns copies, and the loop keeps that temporary list alive to its end, so
        // its items can be moved out without touching data.
        for (json& item : listItems("featherBag"))
            if (looseFeather(item, 1400)) items.push_back(std::move(item));
    } else {
        items = listItems("wings");
    }
    sortByColour(items);
    // A category outside 0 to 5 falls back to -1 and keeps everything. Category 2 gives colour 3,
    // so the table's colour is compared, not the index.
    const int keep = category >= 0 && category < 6 ? kCategories[category].colour : -1;
    if (keep >= 0) std::erase_if(items, [&](const json& item) { return colourOf(item) != keep; });
    return items;
}

std::vector<json> WingFunc::bagItems() const {
    std::vector<json> items;
    if (tab == 6) {
        for (json& item : listItems("featherBag"))
            if (looseFeather(item, 1401)) items.push_back(std::move(item));
        sortByColour(items);
        return items;
    }
    const char* member = nullptr;
    std::int64_t fallback = 0;
    switch (tab) {
    case 1: member = "prefixItem", fallback = 2937; break;
    case 2: member = "bindItem", fallback = 2843; break;
    case 3: member = "holeItem", fallback = 2907; break;
    case 4: member = "starItem", fallback = 2906; break;
    case 5: member = "featherLucky", fallback = 3021; break;
    case 7: member = "featherLucky2", fallback = 3017; break;
    default: return items;
    }
    // The fallback applies when data names no template id. These members and fallbacks must match
    // those in slotAccepts, or the bag would offer a material that the tab's slot refuses.
    const auto tid = jsonInt64(data, member, fallback, kJsonLoose);
    for (json& item : listItems("matBag"))
        if (int64Of(item, "tid") == tid) items.push_back(std::move(item));
    return items;
}

// The page is the caller's own counter and is corrected in place, so when the list shrinks below
// it the grid falls back to the last page. Filled cells are appended to dragCells, which is not
// emptied here.
std::string WingFunc::itemGrid(const std::vector<json>& items, int& page, float x, float y,
                               const std::string& pagerAct) {
    const int n = static_cast<int>(items.size());
    // Rounds up, and an empty list still has one page: 0 items give 1, 12 give 1 and 13 give 2.
    const int pages = std::max(1, (n + 11) / 12);
    if (page > pages - 1) page = pages - 1;
    if (page < 0) page = 0;
    std::string out;
    for (int m = 0; m < 12; ++m) {
        // Six columns 37 dp apart and two rows 38 dp apart; m = 7 lands in column 1 of row 1, at x
        // + 37, y + 38.
        const float cx = x + 37.0f * static_cast<float>(m % 6), cy = y + 38.0f * static_cast<float>(m / 6);
        const int index = page * 12 + m;
        if (index >= n) {
            out += wingItemCell(*this, cx, cy, json(), "", "", "", -1, true);
            continue;
        }
        const json& item = items[static_cast<std::size_t>(index)];
        const std::int64_t id = int64Of(item, "id");
        const bool inSlot = std::any_of(slots.begin(), slots.end(), [&](const auto& s) { return s.second == id; });
        out += wingItemCell(*this, cx, cy, item, inSlot ? "sel" : "", "bi", std::to_string(id), -1, true);
        dragCells.push_back({id, cx, cy, 34.0f});
    }
    return out + wingPager(x + 57, y + 80, page, pages, pagerAct);
}

std::string WingFunc::sideView() {
    std::string out;
    // Each colour tab is as wide as its word at the legible size; the row
    // spans the grid's frame.
    float widths[6], total = 0.0f;
    for (int i = 0; i < 6; ++i) total += widths[i] = estimateTextWidth(kCategories[i].label, kCategoryFont, true) + 4.0f;
    // The five 1 dp gaps come off first, then the rest is shared equally: words totalling 197 dp
    // leave 30, so each tab gains 5. When the words already overfill the row the stretch is 0, so
    // no tab becomes narrower than its word.
    const float stretch = std::max(0.0f, (kCategoryRow - 5.0f - total) / 6.0f);
    float x = 503.0f;
    for (int i = 0; i < 6; ++i) {
        const float w = widths[i] + stretch;
        out += "<div class=\"htab hit" + std::string(i == category ? " on" : "") + "\" data-act=\"upc\" data-id=\"" +
               std::to_string(i) + "\" style=\"" + plainBoxStyle(x, 38, w, 16) + " font-size:" + fmtFloat2(kCategoryFont) +
               "dp;\">" + kCategories[i].label + "</div>";
        x += w + 1.0f;
    }
    out += "<div class=\"area\" style=\"" + plainBoxStyle(498, 54, 240, 114) + "\"></div>";
    out += itemGrid(categoryItems(), listPage, 507, 61, "upp");
    out += "<div class=\"htab on\" style=\"" + plainBoxStyle(503, 178, 40, 16) + "\">Bolsa</div>";
    out += "<div class=\"htab hit\" data-act=\"shop\" data-id=\"\" style=\"" + plainBoxStyle(544, 178, 62, 16) +
           "\">Armazém</div>";
    out += "<div class=\"area\" style=\"" + plainBoxStyle(498, 194, 240, 128) + "\"></div>";
    out += itemGrid(bagItems(), bagPage, 507, 203, "dnp");
    return out;
}

}  // namespace qz
