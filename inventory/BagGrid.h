#pragma once
// The markup of the bag's tab strip and item grid.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class Element;
}

namespace qz {

class Game;

// One cell of the grid: its element's tag, class list, action, id, style
// and inner markup.
struct BagCellRml {
    std::string tag;
    std::string classes;
    std::string act;
    std::string dataId;
    std::string style;
    std::string content;
    bool operator==(const BagCellRml&) const = default;
};

// The 8 tab buttons; tabs 0..5 lock at the open-slot count.
std::string bagTabsRml(int currentTab, int openSlots);
// The inside of a cell holding the item: icon, quality border, count,
// upgrade mark and aura badge.
std::string bagCellContentRml(const nlohmann::json& item);
// The 49 cells of the current tab.
std::vector<BagCellRml> bagGridCells(Game& game);
// A cell as markup.
std::string bagCellMarkup(const BagCellRml& cell);
// Brings the grid element in line with `cells`: the whole grid is written
// when the cells' shape changed (count or tags), otherwise only the cells
// that differ from `shown` are updated. `shown` becomes `cells`. Answers
// the number of cells written.
int applyBagGrid(Rml::Element* grid, std::vector<BagCellRml>& shown, const std::vector<BagCellRml>& cells);

}  // namespace qz
