#pragma once
// The talent stone bag (key "pet-talent-stones"), the talent window's
// companion: 28 bag cells a page, and a work area whose tabs combine five
// stones into one of the next level, reset two into a new one or break
// stones into spirit points. Stones are dragged between bag cells, into the
// work cells, onto the talent window's stone slots and back off them.
#include <string>

#include "app/ui/ScrollThumb.h"
#include "panels/petgrowth/TalentBase.h"

namespace qz {

class PetTalentStones : public TalentBase {
public:
    PetTalentStones() = default;
    ~PetTalentStones() override;

    const char* documentFile() override { return "pettalentbag.rml"; }
    float width() override { return 442.0f; }
    float height() override { return 385.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    void actionDone(const std::string& method, bool success) override;

    // Empties every work cell and sets the break count back to 1.
    void clearSelection();
    // Pages enough to reach the position after the highest one in use.
    int bagPageCount() const;
    // The bag position under a panel-local point on the shown page; 0 for none.
    int positionAt(float x, float y) const;
    // The stone in a work cell of the current tab ({0, 0} for an empty one),
    // as the view draws it.
    std::string stoneCell(float x, float y, int position, const char* act, int cell) const;

    int tab = 0;
    int bagPage = 0;
    int synthPicks[5] = {0, 0, 0, 0, 0};
    int resetPicks[2] = {0, 0};
    int breakPos = 0;
    int breakCount = 1;
    bool useSymbol = false;
    float partnerWidth = -1;
    // Where the rules' scroll thumb was last put.
    ScrollThumbPlace rulesThumb;

private:
    void carryOut();
    // Whether every work cell of the synthesis or reset tab holds a stone
    // still in the bag (what their request needs).
    bool cellsFilled() const;
    // The cell of the current tab under the point took the dragged stone.
    bool dropOnWorkCells(float x, float y);
    void place();
};

// The corner of work cell `cell` of `tab` (synthesis 5, reset 2, decomposition 1); false past the last.
bool talentWorkCell(int tab, int cell, float& x, float& y);
// The rules text of the bag, one line each.
std::string talentBagRulesText();
// The spirit points a synthesis of stones of `level` consumes; 0 when none is shown.
int talentSynthesisCost(int level);

}  // namespace qz
