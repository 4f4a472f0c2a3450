#pragma once
// The markup of the bag's tab strip and item grid.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class Element;
}

namespace qz {

class Game;

// One cell of the grid: its element's tag, class list, action, id, style
// and inner markup. Everything but the inner markup is one of a few texts
// that live for the whole run (literals and the cells' position table).
struct BagCellRml {
    std::string_view tag;
    std::string_view classes;
    std::string_view act;
    std::string_view dataId;
    std::string_view style;
    std::string content;
    // An open cell a click leaves as it is (empty, with no stack being
    // split to drop there): marked "disabled" in the document.
    bool inert = false;
    bool operator==(const BagCellRml&) const = default;
};

// The 8 tab buttons; tabs 0..5 lock at the open-slot count.
std::string bagTabsRml(int currentTab, int openSlots);
// The inside of a cell holding the item: icon, quality border, count,
// upgrade mark and aura badge.
std::string bagCellContentRml(const nlohmann::json& item);
// The same, appended to `out`.
void appendBagCellContentRml(std::string& out, const nlohmann::json& item);
// The 49 cells of the current tab.
std::vector<BagCellRml> bagGridCells(Game& game);
// A cell as markup.
std::string bagCellMarkup(const BagCellRml& cell);
void appendBagCellMarkup(std::string& out, const BagCellRml& cell);
// Brings the grid element in line with `cells`: the whole grid is written
// when the cells' shape changed (count or tags), otherwise only the cells
// that differ from `shown` are updated. `shown` becomes `cells`. Answers
// the number of cells written.
int applyBagGrid(Rml::Element* grid, std::vector<BagCellRml>& shown, std::vector<BagCellRml> cells);

}  // namespace qz
