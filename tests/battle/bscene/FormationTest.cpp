// The battle formation: where the slots land on screen for a window and a
// hotbar, and which slot a combatant is drawn in once rows are swapped.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/BattleState.h"
#include "battle/Formation.h"

namespace qz::test {
namespace {

// A window with its hotbar, a slot, and the screen point expected for that slot.
struct PlaceCase {
    const char* what;
    FormationFrame frame;
    int slot;
    float x, y;
};

// Checks the formation's scale and lift through single slots. The hotbar matters only if it is
// shown, lies below the window's centre and overlaps the formation sideways; `high`, `aside` and
// `hidden` each break one of these conditions and must give the design position.
TEST(FormationPlace, SlotsFitTheWindowAndClearTheHotbar) {
    // Hotbar 300 dp wide in the middle of a 900 x 570 window, 40 dp high at y 500.
    FormationFrame bar{900, 570, true, 300, 500, 300, 40, 1};
    FormationFrame bar3 = bar;
    bar3.hotbarRows = 3;
    FormationFrame high = bar;
    high.hotbarY = 100;  // above the centre: no clearance
    FormationFrame aside = bar;
    aside.hotbarX = 0;
    // The bar now ends at x 100, while the formation's left limit is 450 - 339 = 111.
    aside.hotbarWidth = 100;  // right edge left of cx - 339
    FormationFrame hidden = bar;
    hidden.hotbarShown = false;
    // With the bar: bottom 482, s = (482 - 102.6) / 384.4, lifted so that
    // the lowest slot (13, design y 518) sits on the bottom line.
    const float sBar = (482.0f - 102.6f) / 384.4f;
    // Three rows reserve a further 1.6 x 40 = 64 dp, so the bottom line moves from 482 up to 418.
    const float s3 = (418.0f - 102.6f) / 384.4f;
    // Scaling works about the window's centre: at twice the design size slot 10 goes from 685 to
    // 900 + 2 x (685 - 450) = 1370, and from 406 to 570 + 2 x (406 - 285) = 812.
    const PlaceCase cases[] = {
        {"design size, slot 10 unscaled and unlifted", {900, 570}, 10, 685, 406},
        {"design size, slot 3", {900, 570}, 3, 347, 133.6f},
        {"hidden hotbar changes nothing", hidden, 10, 685, 406},
        {"hotbar above the centre changes nothing", high, 10, 685, 406},
        {"hotbar beside the formation changes nothing", aside, 10, 685, 406},
        {"twice the size, capped at fit 2", {1800, 1140}, 10, 1370, 812},
        {"hotbar lifts the lowest slot to its top", bar, 13, 117 * sBar + 450, 482},
        {"three hotbar rows reserve 1.6 bar heights", bar3, 13, 117 * s3 + 450, 418},
        {"out-of-range slot clamps", {900, 570}, 25, 728, 259},
    };
    for (const PlaceCase& c : cases) {
        const FormationPoint p = formationScreenPoint(c.slot, c.frame);
        EXPECT_NEAR(p.x, c.x, 0.01f) << c.what;
        EXPECT_NEAR(p.y, c.y, 0.01f) << c.what;
    }
}

// A scale of zero would put both slots at the same x, and a negative one would mirror the
// formation and put slot 14 on the left.
TEST(FormationPlace, TinyWindowKeepsAPositiveScale) {
    const FormationPoint a = formationScreenPoint(0, {40, 30});
    const FormationPoint b = formationScreenPoint(14, {40, 30});
    EXPECT_LT(a.x, b.x);  // still ordered, never collapsed or flipped
}

// Builds a combatant with just the fields set here, keeping `isPet` in step with `type`.
// `position` is the key in the battle's map, while `stageSlot` may differ from it or be out of
// range.
Combatant fighter(int position, int stageSlot, int type, int frontLine = -1) {
    Combatant c;
    c.position = position;
    c.stageSlot = stageSlot;
    c.type = type;
    c.isPet = type == kCombatantPet;
    c.frontLine = frontLine;
    return c;
}

// `side` must contain `position`, since the loop looks it up with at(), which throws for a missing
// key.
struct SlotCase {
    const char* what;
    std::map<int, Combatant> side;  // the battle's combatants
    int position;                   // the one asked about
    bool frontLineStat;
    bool selfRowSwapped;
    std::set<int> swappedColumns;
    int slot;
};

// A front-line stat and a played swap each exchange an owner with the pet five slots further on,
// so both together cancel out. `self` keeps frontLine 0 throughout: its row follows the flags in
// FormationSwaps, while the other players' rows follow their own field.
TEST(FormationSlot, RowsSwapByFrontLineStatAndPlayedSwaps) {
    const Combatant self = fighter(10, 10, kCombatantPlayer, 0);
    const Combatant pet = fighter(15, 15, kCombatantPet);
    const Combatant mate = fighter(11, 11, kCombatantPlayer, 1);
    const Combatant matePet = fighter(16, 16, kCombatantPet);
    const Combatant foe = fighter(2, 2, kCombatantPlayer, 1);
    const Combatant foePet = fighter(7, 7, kCombatantPet);
    // Odd stage slots wrap modulo 5 within the combatant's own row: 27 leaves 2, giving 15 + 2 =
    // 17, and -3 becomes 2. Swapped columns are keyed by slot, plus 100 on the player's side, so
    // slot 11 is entered as 111 and opposing slot 2 as plain 2.
    const SlotCase cases[] = {
        {"a stage slot of the other side is ignored", {{3, fighter(3, 14, 1)}}, 3, false, false, {}, 3},
        {"an out-of-range pet slot maps into its row", {{17, fighter(17, 27, kCombatantPet)}}, 17, false, false, {}, 17},
        {"a negative slot maps to 0..4", {{4, fighter(4, -3, 1)}}, 4, false, false, {}, 2},
        {"front-line stat swaps self and pet", {{10, self}, {15, pet}}, 10, true, false, {}, 15},
        {"... and the pet", {{10, self}, {15, pet}}, 15, true, false, {}, 10},
        {"a played swap undoes the stat", {{10, self}, {15, pet}}, 10, true, true, {}, 10},
        {"a played swap alone swaps", {{10, self}, {15, pet}}, 15, false, true, {}, 10},
        {"without a pet behind the stat changes nothing", {{10, self}}, 10, true, false, {}, 10},
        {"a teammate with front line 1 stands in the pet row", {{11, mate}, {16, matePet}}, 11, false, false, {}, 16},
        {"... and its pet in the owner row", {{11, mate}, {16, matePet}}, 16, false, false, {}, 11},
        {"a played swap of its column (plus 100) undoes it", {{11, mate}, {16, matePet}}, 11, false, false, {111}, 11},
        {"an opposing player's column swap has no 100", {{2, foe}, {7, foePet}}, 2, false, false, {2}, 2},
        {"an opposing player with front line 1", {{2, foe}, {7, foePet}}, 7, false, false, {}, 2},
    };
    for (const SlotCase& c : cases) {
        // Made afresh for each case so that no flag carries over from the one before.
        FormationSwaps swaps;
        swaps.selfStageSlot = 10;
        swaps.frontLineStat = c.frontLineStat;
        swaps.selfRowSwapped = c.selfRowSwapped;
        // Only a pointer is stored, so the set must outlive the call; here it belongs to the
        // `cases` array.
        swaps.swappedColumns = &c.swappedColumns;
        EXPECT_EQ(formationSlot(c.side.at(c.position), c.side, swaps), c.slot) << c.what;
    }
}

}  // namespace
}  // namespace qz::test
