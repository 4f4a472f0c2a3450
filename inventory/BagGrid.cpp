// The bag's tab strip and the 49 cells of the current tab. The grid is
// written cell by cell: a cell whose markup did not change keeps its
// elements, so an inventory reload that changes one item rebuilds one cell.
#include "inventory/BagGrid.h"

#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "app/ui/DragPicture.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "inventory/BagGeometry.h"
#include "inventory/Items.h"
#include "panels/ItemTipText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Indexed by tab number: 0..5 show the slots of "items", 6 the "questItems" and 7 the "petItems",
// as bagGridCells reads them.
constexpr const char* kTabLabels[kBagTabs] = {"Slot 1", "Slot 2", "Slot 3", "Slot 4",
                                              "Slot 5", "Slot 6", "Missão", "Mascote"};

// A format with a single placeholder may leave out b, since snprintf ignores surplus arguments.
// Text beyond 159 characters would be cut off.
void appendf(std::string& out, const char* format, double a, double b = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    out += text;
}

// The longest 64-bit value takes 20 characters with its sign, so the buffer always suffices.
// to_chars writes no terminator, hence the append up to its end pointer.
void appendNumber(std::string& out, std::int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// The position text and the decimal index of every cell, written once: a
// rebuild refers to them instead of printing 49 of each again.
struct CellTexts {
    // BagCellRml keeps views into these strings, so they must neither move nor change once cells
    // have been built from them.
    std::string position[kBagCellsPerTab];
    std::string index[kBagCellsPerTab];
};

const CellTexts& cellTexts() {
    // Built on the first call and kept until the program ends, which keeps the views held in the
    // bag's shown cells valid from one redraw to the next.
    static const CellTexts texts = [] {
        CellTexts t;
        for (int cell = 0; cell < kBagCellsPerTab; ++cell) {
            // Row and column come from the cell number: cell 8 is column 1, row 1, so left 71 and
            // top 114. bagGridCellAt does the reverse with the same constants.
            appendf(t.position[cell], "left:%.0fdp; top:%.0fdp;",
                    kBagGridLeft + kBagCellPitch * static_cast<float>(cell % kBagColumns),
                    kBagGridTop + kBagCellPitch * static_cast<float>(cell / kBagColumns));
            t.index[cell] = std::to_string(cell);
        }
        return t;
    }();
    return texts;
}

// "iconPath" by the text rule, kept in `spare`.
std::string_view iconPathOf(const json& item, std::string& spare) {
    // The returned view points into `spare`, so the caller must keep that string alive and
    // unchanged while it uses the icon path.
    if (!jsonFind(item, "iconPath")) return {};
    spare = jsonFieldText(item, "iconPath");
    return spare;
}

}  // namespace

std::string bagTabsRml(int currentTab, int openSlots) {
    std::string out;
    out.reserve(1400);
    for (int i = 0; i < kBagTabs; ++i) {
        // A tab locks when even its first cell lies past the open slots. With 100 open slots, tab
        // 2 starts at 98 and stays unlocked with two usable cells, while tab 3 starts at 147 and
        // locks. The quest and pet tabs never lock.
        const bool locked = i < 6 && kBagCellsPerTab * i >= openSlots;
        out += "<button class=\"vtab hit";
        if (i == currentTab) out += " on";
        if (locked) out += " locked";
        // A locked tab carries its action and number too, so the markup alone does not keep a
        // click on it from being reported.
        out += "\" data-act=\"tab\" data-id=\"" + std::to_string(i) + "\" style=\"";
        appendf(out, "left:%.1fdp; top:30dp; width:%.1fdp; height:24dp;", kBagTabLeft + kBagTabPitch * static_cast<float>(i),
                kBagTabWidth);
        out += "\">";
        if (locked) {
            out += "<img src=\"img/bag-lock.png\" style=\"";
            appendf(out, "left:%.1fdp; top:4dp; width:14dp; height:14dp;", (kBagTabWidth - 2.0f - 14.0f) / 2.0f);
            out += "\"/>";
        } else {
            out += kTabLabels[i];
        }
        out += "</button>";
    }
    return out;
}

void appendBagCellContentRml(std::string& out, const json& item) {
    std::string spare;
    const std::string_view icon = iconPathOf(item, spare);
    if (!icon.empty()) {
        // The hue suffix ("#cf=h" and digits) has nothing to escape.
        out += "<img src=\"";
        out += escapeRml(icon);
        out += itemIconHueSuffix(item);
        out += "\"/>";
    }
    const char* border = itemQualityBorder(itemQuality(item));
    // An empty colour text means the item gets no quality frame.
    if (*border) {
        out += "<div class=\"q\" style=\"border-color: ";
        out += border;
        out += ";\"></div>";
    }
    const std::int64_t count = itemStackCount(item);
    // A single item shows no number; counts start at 2.
    if (count > 1) {
        out += "<div class=\"n\">";
        appendNumber(out, count);
        out += "</div>";
    }
    // One mark serves both fields: the larger wins and its fraction is dropped, so 3.9 shows +3
    // and 0.5 shows nothing.
    const double upgrade = std::max(jsonNumberOr(item, "upgradeNum", 0.0), jsonNumberOr(item, "starLevel", 0.0));
    const std::int64_t mark = clampToInt<std::int64_t>(std::trunc(upgrade));
    if (mark > 0) {
        out += "<div class=\"st\">+";
        appendNumber(out, mark);
        out += "</div>";
    }
    const int grade = auraGradeOf(item);
    if (grade > 0) out += auraBadgeRml(grade);
}

std::string bagCellContentRml(const json& item) {
    std::string out;
    appendBagCellContentRml(out, item);
    return out;
}

std::vector<BagCellRml> bagGridCells(Game& game) {
    const BagState& bag = *game.inventoryState;
    const json& inventory = game.inventory;
    const int tab = std::clamp(bag.bagTab, 0, kBagTabs - 1);
    const int open = game.bagOpenSlotCount();
    std::vector<BagCellRml> cells(static_cast<std::size_t>(kBagCellsPerTab));

    // The item of each cell, found in one pass over the lists.
    std::vector<const json*> items(static_cast<std::size_t>(kBagCellsPerTab), nullptr);
    // Quest items and pets fill the cells in list order, without regard to slot ids; entries past
    // the 49th are not shown.
    if (tab >= 6) {
        const json& list = jsonMember(inventory, tab == 6 ? "questItems" : "petItems");
        if (list.is_array())
            for (std::size_t j = 0; j < list.size() && j < items.size(); ++j) items[j] = &list[j];
    } else {
        const json& list = jsonMember(inventory, "items");
        const int first = clampToInt<int>(std::trunc(jsonNumberOr(inventory, "firstSlotId", 2101.0)));
        const double capacity = jsonNumberOr(inventory, "slotCapacity", 270.0);
        if (list.is_array()) {
            for (const json& item : list) {
                if (!item.is_object()) continue;
                // Slot ids become cell numbers within the tab. With a first slot of 2101, slot
                // 2155 on tab 1 gives 2155 - 2101 - 49 = cell 5. The wide type keeps the
                // subtraction from overflowing int.
                const long long index = static_cast<long long>(itemSlotId(item)) - first - kBagCellsPerTab * tab;
                if (index < 0 || index >= kBagCellsPerTab) continue;
                const long long overall = kBagCellsPerTab * tab + index;
                // The slot number across all tabs, 54 in that example, must lie below both the
                // capacity and the open count. The negated form also drops the item if the
                // capacity is NaN.
                if (!(static_cast<double>(overall) < capacity) || overall >= open) continue;
                // These pointers lead into the game's inventory, which must not change until the
                // loop below has turned them into markup.
                const json*& at = items[static_cast<std::size_t>(index)];
                if (!at) at = &item;  // the first match in array order
            }
        }
    }

    const CellTexts& texts = cellTexts();
    for (int j = 0; j < kBagCellsPerTab; ++j) {
        BagCellRml& cell = cells[static_cast<std::size_t>(j)];
        const bool isOpen = tab > 5 || kBagCellsPerTab * tab + j < open;
        cell.style = texts.position[j];
        // A locked cell is a div without action or id. Because its tag differs from an open cell's
        // button, unlocking slots on the shown tab makes applyBagGrid rewrite the whole grid.
        if (!isOpen) {
            cell.tag = "div";
            cell.classes = "cell locked";
            cell.content = "<img src=\"img/bag-lock.png\" style=\"left:13dp; top:13dp; width:24dp; height:24dp;\"/>";
            continue;
        }
        const json* item = items[static_cast<std::size_t>(j)];
        const std::int64_t id = item ? jsonId(*item, "instanceId") : 0;
        // An item is dimmed while it is dragged, picked for splitting or part of an open trade
        // offer. The test against 0 keeps empty cells from matching a splitItem of 0, which means
        // no pick.
        const bool dim = (bag.bagDragging && id == bag.bagPressItem) ||
                         (id != 0 && (id == bag.splitItem || (game.marketState->tradeOpen && game.tradeOfferHasItem(id))));
        cell.tag = "button";
        cell.classes = dim ? "cell hit dim" : "cell hit";
        cell.act = "cell";
        // The id is the cell's number within the tab, not the item's instance id.
        cell.dataId = texts.index[j];
        if (item) {
            cell.content.reserve(320);
            appendBagCellContentRml(cell.content, *item);
        } else {
            // Only a stack picked for splitting makes an empty cell answer a click.
            cell.inert = !(bag.bagToolMode == kBagToolSplit && bag.splitItem != 0);
        }
    }
    return cells;
}

void appendBagCellMarkup(std::string& out, const BagCellRml& cell) {
    out += '<';
    out += cell.tag;
    out += " class=\"";
    out += cell.classes;
    out += '"';
    // The id is written only along with an action; bagGridCells sets both or neither, so this
    // agrees with the attribute updates in applyBagGrid.
    if (!cell.act.empty()) {
        out += " data-act=\"";
        out += cell.act;
        out += "\" data-id=\"";
        out += cell.dataId;
        out += '"';
    }
    if (cell.inert) out += " disabled=\"\"";
    out += " style=\"";
    out += cell.style;
    out += "\">";
    out += cell.content;
    out += "</";
    out += cell.tag;
    out += '>';
}

std::string bagCellMarkup(const BagCellRml& cell) {
    std::string out;
    appendBagCellMarkup(out, cell);
    return out;
}

int applyBagGrid(Rml::Element* grid, std::vector<BagCellRml>& shown, std::vector<BagCellRml> cells) {
    if (!grid) return 0;
    // The order matters: the sizes and the child count are compared first, so the tag loop never
    // indexes past `shown` or the element's children. Checking the real children also catches a
    // grid whose content no longer fits `shown`.
    const bool sameShape = shown.size() == cells.size() &&
                           grid->GetNumChildren() == static_cast<int>(cells.size()) &&
                           [&] {
                               for (std::size_t j = 0; j < cells.size(); ++j)
                                   if (shown[j].tag != cells[j].tag || grid->GetChild(static_cast<int>(j))->GetTagName() != cells[j].tag)
                                       return false;
                               return true;
                           }();
    if (!sameShape) {
        std::size_t size = 0;
        // The 120 is a rough allowance for each cell's own tag and attributes, to spare the string
        // repeated growth.
        for (const BagCellRml& cell : cells) size += cell.content.size() + 120;
        std::string all;
        all.reserve(size);
        for (const BagCellRml& cell : cells) appendBagCellMarkup(all, cell);
        // An existing element cannot change its tag, so a new shape needs new elements. The cells
        // are moved into `shown` only after their markup has been written.
        grid->SetInnerRML(all);
        shown = std::move(cells);
        return static_cast<int>(shown.size());
    }
    int rebuilt = 0;
    for (std::size_t j = 0; j < cells.size(); ++j) {
        BagCellRml& want = cells[j];
        BagCellRml& was = shown[j];
        // The views compare by text, not by address, so equal cells are skipped and keep their
        // elements.
        if (want == was) continue;
        Rml::Element* e = grid->GetChild(static_cast<int>(j));
        if (want.classes != was.classes) e->SetClassNames(std::string(want.classes));
        if (want.act != was.act) {
            if (want.act.empty()) e->RemoveAttribute("data-act");
            else e->SetAttribute("data-act", std::string(want.act));
        }
        if (want.dataId != was.dataId) {
            if (want.dataId.empty()) e->RemoveAttribute("data-id");
            else e->SetAttribute("data-id", std::string(want.dataId));
        }
        if (want.style != was.style) e->SetAttribute("style", std::string(want.style));
        if (want.inert != was.inert) {
            if (want.inert) e->SetAttribute("disabled", "");
            else e->RemoveAttribute("disabled");
        }
        // Setting the inner markup replaces the cell's children, so it happens only for changed
        // content. When a drag merely dims a cell, its class list changes and the icon element
        // stays.
        if (want.content != was.content) e->SetInnerRML(want.content);
        // Done last because the comparisons above need both the old and the new cell; `want` is
        // not usable afterwards.
        was = std::move(want);
        ++rebuilt;
    }
    return rebuilt;
}

void Game::renderBagGrid() {
    InventoryState& bag = *inventoryState;
    Rml::ElementDocument* doc = bag.bagDocument;
    if (!doc) return;
    setRmlById(doc, "tabs", bagTabsRml(bag.bagTab, bagOpenSlotCount()));
    // Leaving the split tool drops the picked stack and its drag picture. This must come before
    // bagGridCells, which would otherwise still dim the stack.
    if (bag.splitItem != 0 && bag.bagToolMode != kBagToolSplit) {
        bag.splitItem = 0;
        hideDragPicture(ui, doc);
    }
    Rml::Element* grid = doc->GetElementById("grid");
    // The remembered cells describe one particular element. With another one, clearing them makes
    // the sizes differ, so applyBagGrid writes the full grid. If the document has no grid, it
    // writes nothing.
    if (grid != bag.gridElement) {
        bag.gridElement = grid;
        bag.gridShown.clear();
    }
    applyBagGrid(grid, bag.gridShown, bagGridCells(*this));
}

}  // namespace qz
