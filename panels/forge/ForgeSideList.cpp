// The side item list at the right edge of the Forge: titled blocks of 18
// cells a page with their refresh button and pager, the equipment and
// material cells of the open operation, the temporary bag's stacks that the
// operation takes, and the pull of such a stack into the bag.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qz {

namespace {

using json = nlohmann::json;

// The list's box in panel coordinates. Cells are laid out relative to it, so anything that has to
// be found on the panel, such as a drag source, needs this origin added.
constexpr float kListX = 498, kListY = 33, kListW = 240, kListH = 367;
// The height from one block to the next. Two blocks take 332 and fit in the 367 of the list; three
// take 498 and can scroll by 131.
constexpr float kBlockPitch = 166;
// A pending pull refuses another one for this long (game seconds).
constexpr double kPullGuard = 4.0;

// Six cells to a row: cell 8 is in column 2 of row 1, at 78.5 and 38.
float cellX(int k) { return static_cast<float>(k % 6) * 37 + 4.5f; }
float cellY(int k) { return static_cast<float>(k / 6) * 38; }

// Both ends are included.
bool between(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

}  // namespace

// Draws the picture and an optional badge independently: an item whose icon has no path still
// shows its count.
std::string Forge::itemIcon(const json& item, float x, float y, float size, const std::string& badge, float badgeX,
                            float badgeY, bool withLink) {
    std::string m;
    // A code the resource mapping cannot place gives no path: no image then,
    // rather than an image of nothing that the loader reports as missing.
    const std::string path = iconPath(jsonStr(item, "iconCode"));
    if (!path.empty()) {
        std::string img = styledImgBox(path, x, y, size, size * 0.97f, "");
        if (withLink) {
            // An item with an instance id gets a link to that very instance; one without it, such
            // as a template or a temporary bag stack, gets a link made from its fields.
            const std::string token = item.is_object() && item.contains("instanceId") ? itemLinkTokenFromJson(item)
                                                                                       : itemLinkFromJson(item);
            img = withTip(withItemLink(std::move(img), token), item);
        }
        m += img;
    }
    if (!badge.empty()) {
        // The badge grows to the left and its right edge stays put. The text x12 needs 3 * 4.1 + 5
        // = 17.3, so it starts 3.7 further left than the narrowest badge of 13.6.
        const float w = std::max(static_cast<float>(badge.size()) * 4.1f + 5, 13.6f);
        m += "<div class=\"em\" style=\"" + boxStyle(badgeX + 13.6f - w, badgeY - 1, w, 10, 1) +
             " font-size:7.60dp; line-height:8.00dp; font-effect: outline(0.6dp #000000);\">" + escRml(badge) + "</div>";
    }
    return m;
}

// Takes over the state left by building the cells, bagCount and listCells, and resets both. It
// must therefore be called once for each block, after that block's cells and before the next
// block's, or the counts and drag sources end up in the wrong block.
Forge::ItemBlock Forge::makeItemBlock(const std::string& title, const std::string& cells, int count) {
    ItemBlock block;
    // A bagCount of zero or more overrides the count passed in; -1 means that none was set.
    if (bagCount >= 0) {
        auto it = bagPage.find(beforePipe(title));
        const int page = it == bagPage.end() ? 0 : it->second;
        // Cells in use on the current page: 40 items on page 2 leave 40 - 36 = 4. A page past the
        // end gives a negative number, which becomes 0. The wide type keeps the product from
        // overflowing.
        block.shown = static_cast<int>(std::clamp<long long>(
            static_cast<long long>(bagCount) - static_cast<long long>(page) * kPageCells, 0, kPageCells));
        block.total = bagCount;
    } else {
        block.shown = std::clamp(count, 0, kPageCells);
        block.total = count;
    }
    bagCount = -1;
    block.title = title;
    block.cells = cells;
    // A container that was moved from has no specified content, so it is cleared before the next
    // block collects its cells.
    block.cellItems = std::move(listCells);
    listCells.clear();
    return block;
}

// Stacks the blocks from top to bottom inside one clipped box and registers the drag source of
// each visible cell on the way.
std::string Forge::itemBlocksView(const std::vector<ItemBlock>& blocks) {
    const float content = kBlockPitch * static_cast<float>(blocks.size()) - kListH;
    // The content may have shrunk since the last scroll, so the stored offset is pulled back into
    // range. The inner maximum keeps the upper bound from going below zero when everything fits.
    listScroll = std::clamp(listScroll, 0.0f, std::max(0.0f, content));
    std::string m = "<div class=\"clip\" style=\"" + boxStyle(kListX, kListY, kListW, kListH, 1) + "\">";
    const std::string shadow = textShadow(1);
    float s = -listScroll;
    for (const ItemBlock& b : blocks) {
        const std::string key = beforePipe(b.title);
        // The title's tab takes the width of its bold letters.
        const float tabW = std::max(textWidth(key, 10.54f) * kBoldWidth + 12, 50.0f);
        m += frameBox(5, s + 4, tabW, 17, "#2a2440");
        m += textDiv(5, s + 4, tabW, 16, 10.54f, "#ffe9a6", key, "center", true, 1, false, shadow.c_str());
        m += frameBox(0, s + 21, 240, 142, "#0b102200");
        m += frameBox(175, s + 4, 60, 17, "#2a2440");
        m += textDiv(175, s + 4, 60, 16, 9.3f, "#ffe9a6", "Atualizar", "center", true, 1, false, shadow.c_str());
        m += hitButton(175, s + 4, 60, 17, "refresh", "", 1);
        const float c = s + 24;
        // Empty frames are drawn only from the first free cell on; the occupied cells bring their
        // own.
        for (int k = std::max(b.shown, 0); k < kPageCells; ++k) m += fgImgBox("aux-slot", cellX(k), cellY(k) + c, 34, 34, "");
        for (const DragItem& d : b.cellItems) {
            // Turns a position within the block into one on the panel, where 33 is the top of the
            // list. Unscrolled, a second row cell of the first block lies at 24 + 33 + 38 = 95.
            // Cells scrolled out of the visible band are left out, so they cannot be dragged while
            // hidden.
            const float panelY = c + 33 + d.y;
            if (panelY > 21 && panelY < 388) {
                DragItem copy = d;
                copy.x = d.x + kListX;
                copy.y = panelY;
                dragItems.push_back(std::move(copy));
            }
        }
        m += "<div style=\"" + boxStyle(0, c, 240, 110, 1) + "\">" + b.cells + "</div>";
        // Rounds up and gives at least one page: 18 items make 1 page, 19 make 2, and none still
        // shows 1 / 1.
        const int pages = std::max(1, (std::max(b.total, 0) + kPageCells - 1) / kPageCells);
        // The clamp affects only what is shown; the stored page keeps its value.
        const int page = std::clamp(bagPage[key], 0, pages - 1);
        const float y = c + 118;
        m += pageChip(60, y, page > 0, "<");
        m += pageChip(160, y, page + 1 < pages, ">");
        m += textDiv(82, y, 76, 11, 8.5f, "#f2e6c2", std::to_string(page + 1) + " / " + std::to_string(pages), "center",
                     true, 1, false, shadow.c_str());
        // An arrow with no page to turn to (a list of one page has none) says so.
        m += markedInertIf(page <= 0, hitButton(56, y - 2, 28, 15, "bagpg", key + "|-1", 1));
        // The id joins the block's key and the step, for example Material|1, so each block turns
        // its pages separately.
        m += markedInertIf(page + 1 >= pages, hitButton(156, y - 2, 28, 15, "bagpg", key + "|1", 1));
        s += kBlockPitch;
    }
    return m + "</div>";
}

// Anything but an array counts as an empty list. The cells must be built before makeItemBlock,
// which collects what they leave behind.
std::string Forge::itemListView(const json& items, const std::string& title) {
    json list = json::array();
    if (items.is_array())
        for (const json& it : items) list.push_back(it);
    const int n = static_cast<int>(list.size());
    const std::string cells = auxMaterialCells(list, title);
    std::vector<ItemBlock> blocks;
    blocks.push_back(makeItemBlock(title + "|" + std::to_string(n), cells, n));
    return itemBlocksView(blocks);
}

// Builds the cells of the current page only. The source of an entry decides the click action, and
// a worn piece is identified by its slot while all others use their instance id.
std::string Forge::auxEquipCells(const std::vector<EquipEntry>& entries, const std::string& title) {
    // Limits the size before the cast, so that it cannot turn negative.
    const int n = static_cast<int>(std::min<std::size_t>(entries.size(), 2147483647));
    const int first = pageStart(title, n);
    std::string m;
    for (int i = first; i < std::min(n, first + kPageCells); ++i) {
        const EquipEntry& e = entries[static_cast<std::size_t>(i)];
        const int k = i - first;
        std::string act = "auxbag", id = std::to_string(e.instanceId);
        bool dim = true;
        if (e.source == "star") {
            act = "auxstar";
            dim = false;
        } else if (e.source == "petequip") {
            act = "auxpet";
            // Pet equipment that is not worn is dimmed, as are plain bag pieces.
            dim = e.state != "equipped";
        } else if (e.source == "equipped") {
            act = "auxeq";
            id = std::to_string(e.slotId);
            dim = false;
        }
        m += bagCell(e.item, cellX(k), cellY(k), dim, act, id, "");
    }
    return m;
}

std::string Forge::auxMaterialCells(const json& items, const std::string& title) {
    json all = json::array();
    if (items.is_array())
        for (const json& it : items) all.push_back(it);
    // Temporary bag stacks follow the given items, so they fill the last pages. The equipment list
    // never gets them.
    if (title != "Equipamento")
        for (json& t : tempBagMaterials()) all.push_back(std::move(t));
    const int n = static_cast<int>(std::min<std::size_t>(all.size(), 2147483647));
    const int first = pageStart(title, n);
    std::string m;
    for (int i = first; i < std::min(n, first + kPageCells); ++i) {
        const json& item = all[static_cast<std::size_t>(i)];
        const int k = i - first;
        const std::int64_t stack = itemStackCount(item);
        const std::int64_t pos = wholeNumber(jsonNumOr(item, "auxPos", 0));
        const std::string count = stack >= 2 ? "x" + std::to_string(stack) : std::string();
        // Only temporary bag stacks carry a position of 1 or more. Clicking one asks for a pull by
        // that position, while an ordinary item is used directly by its instance id.
        const bool pulled = pos >= 1;
        const std::string act = pulled ? "auxpull" : "aux";
        const std::string id = pulled ? std::to_string(pos) : std::to_string(wholeNumber(readNum(item, {"instanceId", "id"}, 0)));
        m += bagCell(item, cellX(k), cellY(k), false, act, id, count);
        // Drawn over the cell's corner, letting its clicks through to the cell.
        if (pulled)
            m += "<div class=\"badge\" style=\"" + boxStyle(cellX(k) + 1, cellY(k) + 1, 15, 8, 1) +
                 " font-size:5.60dp; line-height:8.00dp; pointer-events: none;\">Aux</div>";
    }
    return m;
}

std::string Forge::auxListView(const std::vector<EquipEntry>& entries, const json& materials,
                               const std::vector<std::pair<std::string, json>>& extraGroups) {
    std::vector<json> mats;
    if (materials.is_array())
        for (const json& it : materials) mats.push_back(it);
    for (const auto& group : extraGroups)
        if (group.second.is_array())
            for (const json& it : group.second) mats.push_back(it);
    // A stable sort keeps stacks that compare equal in their incoming order, so they do not change
    // places between redraws of the same data.
    std::stable_sort(mats.begin(), mats.end(), colorOrder);
    // A single pet entry switches the whole block to pet equipment: the title, and with it the
    // page memory, changes, and worn pieces are hidden.
    const bool petMode = std::any_of(entries.begin(), entries.end(), [](const EquipEntry& e) { return e.source == "petequip"; });
    std::vector<EquipEntry> shown;
    for (const EquipEntry& e : entries)
        if (!petMode || e.state != "equipped") shown.push_back(e);
    const std::string title = petMode ? "Equipamento do Mascote" : "Equipamento";
    const int equipCount = static_cast<int>(std::min<std::size_t>(shown.size(), 2147483647));
    std::vector<ItemBlock> blocks;
    // Cells and block are made in pairs, equipment first; building both cell strings ahead of the
    // two blocks would mix their state.
    const std::string equipCells = auxEquipCells(shown, title);
    blocks.push_back(makeItemBlock(title + "|" + std::to_string(equipCount), equipCells, equipCount));
    const json matList(mats);
    const std::string matCells = auxMaterialCells(matList, "Material");
    const int matCount = static_cast<int>(std::min<std::size_t>(mats.size(), 2147483647));
    blocks.push_back(makeItemBlock("Material|" + std::to_string(matCount), matCells, matCount));
    return itemBlocksView(blocks);
}

// Decides whether the open operation can use a stack, where t is its template and i its item type.
// The tab is looked at first, then the side.
bool Forge::tempBagAccepts(std::int64_t t, int i) const {
    switch (tab) {
        case 0: {
            // With a recipe only its own materials pass; without one, every material of type 600
            // to 605 does.
            const json recipe = currentRecipe(slotRecipes());
            if (recipe.is_null()) return between(i, 600, 605);
            for (const MaterialNeed& need : materialNeeds(recipe))
                if (need.templateId == t) return true;
            return false;
        }
        case 1:
            if (side == "gem") return i == 503;
            if (side == "open") return t == 16;
            if (side == "enchant") return t == 4841;
            if (side == "enchantColor") return t == 4842;
            if (side == "soul") return between(t, 1659, 1662);
            if (side == "star") return t == 5;
            if (side == "remove") return false;
            // The remaining seal operations, such as upgrade, signature or prefix, take all five
            // material kinds and leave the exact match to their page.
            return between(i, 601, 605);
        case 2: return between(i, 600, 605);
        case 3: return i == 503;
        case 4:
            if (side == "repair") return t == 2330;
            if (side == "attribute") return t == 3228;
            if (side == "transfer") return t == 2356;
            if (side == "reset") return t == 2331;
            if (side == "practice") return t == 3740;
            return false;
        default:
            if (side == "pet-star") return t == 5;
            if (side == "pet-equip") return t == 2333;
            if (side == "pet-color") return t == 2334 || t == 2335;
            if (side == "pet-bind") return t == 2809;
            if (side == "pet-reset") return t == 3491;
            if (side == "pet-sublime") return t == 4841;
            return t == 4842;
    }
}

// Turns the temporary bag, an object keyed by position, into items shaped like bag items, so that
// the same cell code can draw them. The added auxPos tells them apart.
json Forge::tempBagMaterials() const {
    json out = json::array();
    if (!tempBag.is_object()) return out;
    const json& templates = jsonObjectAt(data, "materialTemplates");
    // nlohmann's object keeps its members ordered by name, as text.
    for (auto it = tempBag.begin(); it != tempBag.end(); ++it) {
        const json& s = it.value();
        const std::int64_t t = wholeNumber(jsonNumOr(s, "t", 0));
        const std::int64_t n = wholeNumber(jsonNumOr(s, "n", 0));
        // Entries without a template or with nothing left in the stack are skipped.
        if (t <= 0 || n <= 0) continue;
        const json& tpl = jsonObjectAt(templates, std::to_string(t));
        // The stack's own type comes first, and the template's type is used only if the stack has
        // none.
        const int type = wholeInt(readNum(s, {"type"}, readNum(tpl, {"type", "itemType"}, 0)));
        if (!tempBagAccepts(t, type)) continue;
        out.push_back({{"auxPos", wholeNumber(std::strtod(it.key().c_str(), nullptr))},
                       {"templateId", t},
                       {"stackNum", n},
                       {"color", wholeInt(jsonNumOr(s, "c", 0))},
                       {"itemType", type},
                       {"iconCode", jsonStr(s, "iconCode")},
                       {"name", jsonStr(s, "name")}});
    }
    return out;
}

// Asks for one temporary bag stack to be moved into the bag. The position is looked up among the
// stacks accepted right now, so a click left over from another operation finds nothing, sends
// nothing and does not start the waiting time.
void Forge::pullTempBagItem(int position) {
    const double t = now();
    // A negative pullAt means that no pull is pending. After a pull at 10.0 the next one is
    // accepted from 14.0 on.
    if (pullAt >= 0 && t - pullAt < kPullGuard) return;
    for (const json& m : tempBagMaterials()) {
        if (wholeNumber(jsonNumOr(m, "auxPos", 0)) != position) continue;
        pullTemplate = wholeInt(jsonNumOr(m, "templateId", 0));
        pullColor = wholeInt(jsonNumOr(m, "color", 0));
        // The count is taken before the request goes out, so it is the amount held without the
        // pulled stack.
        pullHave = bagCountOf(pullTemplate);
        pullAt = t;
        sendRpc("tempToBag", json::array({nullptr, position}));
        return;
    }
}

}  // namespace qz
