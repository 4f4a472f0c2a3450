#pragma once
// The battle formation: 20 slots, the opposing side upper left and the
// player's side lower right, each with an owner row and a pet row.

#include <map>
#include <set>

namespace qz {

struct Combatant;

// The slot's point in the 900 x 570 design space (slot taken 0..19).
struct FormationPoint {
    float x = 0.0f, y = 0.0f;
};
FormationPoint formationDesignPoint(int slot);

// What the screen placement of the formation depends on, in dp.
struct FormationFrame {
    float width = 0.0f, height = 0.0f;  // the window
    bool hotbarShown = false;
    float hotbarX = 0.0f, hotbarY = 0.0f, hotbarWidth = 0.0f, hotbarHeight = 0.0f;
    int hotbarRows = 1;
};

// The slot's place on screen in dp: the formation centred on the window,
// scaled to fit and lifted clear of the hotbar (or 18 dp above the bottom).
FormationPoint formationScreenPoint(int slot, const FormationFrame& frame);

// The slot a combatant is drawn in: its own slot (a slot of the wrong side
// is mapped into its side's rows), with the owner and pet rows of its
// column swapped when the column's player stands in the pet row.
// `selfStageSlot` is the own character's stage slot, `frontLineStat` the
// player's "battleFrontLine" stat is 1.
struct FormationSwaps {
    int selfStageSlot = 10;
    bool frontLineStat = false;
    bool selfRowSwapped = false;
    const std::set<int>* swappedColumns = nullptr;
};
int formationSlot(const Combatant& c, const std::map<int, Combatant>& combatants, const FormationSwaps& swaps);

}  // namespace qz
