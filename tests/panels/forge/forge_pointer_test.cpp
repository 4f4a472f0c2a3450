// The Forge's pointer and help texts: side-list cells dragged onto the slots
// of the open page through the panel's pointer, the ghost that follows the
// drag, the thresholds that tell a drag from a list scroll, the click that a
// release delivers, what a drop does on each kind of slot, and the rules text
// of every operation.
#include "ForgeFixture.h"

#include "app/ui/DragPicture.h"
#include "app/ui/WindowDrag.h"
#include "rml/Rml.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "support/PanelOnScreen.h"

#include <cmath>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Fixture for driving the panel's pointer by hand. Its first argument is the phase of the gesture
// (0 press, 1 move, 2 release) and the point is in the panel's own dp, so no window or mouse takes
// part. The lookups below return copies, which stay usable when a later draw changes the panel's
// lists.
class ForgePointerTest : public ForgeViewTest {
protected:
    // One bag entry as the server would send it. The slot is derived from the instance id (id 1
    // sits in 2101, id 41 in 2141), so two ids that are a multiple of 100 apart would share a
    // slot; keep the ids in one bag clear of that.
    static json stack(int iid, int tid, int colour, int count, int type = 601) {
        return {{"instanceId", iid}, {"templateId", tid}, {"itemType", type}, {"color", colour}, {"stackNum", count},
                {"slotId", 2100 + iid % 100}, {"name", "Material " + std::to_string(tid)}, {"iconCode", "4030010000111"}};
    }
    // The sword recipe (three of 101, one of 202) chosen in its slot, and a
    // bag of stacks of both materials.
    Forge& withRecipe(const json& bag) {
        Forge& p = loaded();
        // Recipe 7001 has type 103, the group that the "primary-103" click opens. The requirements
        // are pairs of template id and count, so a stack of 101 has to hold three pieces to serve.
        // Recipes and bag both go in before the clicks that choose from them.
        result("getForgeData", true,
               {{"recipes", json::array({{{"id", 7001}, {"type", 103}, {"name", "Espada"}, {"iconCode", "4030200990203"},
                                          {"requirements", json::array({json::array({101, 3}), json::array({202, 1})})}}})}});
        inventory({{"items", bag}});
        act(p, "sub", "primary-103");
        act(p, "recipe", "7001");
        stepUndrawn(0.3);  // past the click guard of any earlier gesture
        return p;
    }
    // The side-list cell of the instance id, as the view registered it.
    Forge::DragItem cell(Forge& p, const std::string& id) {
        // Ids are compared as text, so pass "1" and not a number. A missing cell records a failure
        // but does not stop the test: the caller goes on with an empty item, and later failures
        // may merely follow from this one.
        for (const Forge::DragItem& d : p.dragItems)
            if (d.id == id) return d;
        ADD_FAILURE() << "no side-list cell for " << id;
        return {};
    }
    // Matches on the id alone and takes the first hit. That is enough for "tid:101", but slots of
    // other pages can have an empty id, so the shell test looks them up by act and id together.
    Forge::DropTarget target(Forge& p, const std::string& id) {
        for (const Forge::DropTarget& t : p.dropTargets)
            if (t.id == id) return t;
        ADD_FAILURE() << "no drop target " << id;
        return {};
    }
    static float midX(const Forge::DragItem& d) { return d.x + d.w / 2; }
    static float midY(const Forge::DragItem& d) { return d.y + d.h / 2; }
    // Press on the cell, move to the point, let go there; each step drawn.
    void drag(Forge& p, const Forge::DragItem& from, float x, float y) {
        p.pointer(0, midX(from), midY(from));
        // Drawing between the phases lets the panel rebuild in the middle of the gesture, so the
        // press, the move and the release may each meet a freshly built page.
        view();
        p.pointer(1, x, y);
        view();
        p.pointer(2, x, y);
        view();
    }
};

// Walks one drag through its stages and then tries three more drops on the same slot. The bag has
// colour 2 with exactly the three pieces the recipe needs, colour 3 with six, colour 4 with one,
// and a stack of the other material.
TEST_F(ForgePointerTest, ACellDraggedOntoARecipeSlotChoosesItsColourUnderAGhost) {
    Forge& p = withRecipe(json::array({stack(1, 101, 2, 3), stack(2, 202, 1, 1), stack(3, 101, 3, 6), stack(4, 101, 4, 1)}));
    const Forge::DropTarget slot = target(p, "tid:101");
    const Forge::DragItem one = cell(p, "1");
    ASSERT_EQ(one.act, "aux");

    p.pointer(0, midX(one), midY(one));
    p.pointer(1, midX(one), midY(one) + 20);
    // Checked before any draw: the move itself has to switch the state, not the next frame.
    EXPECT_TRUE(p.dragging) << "a cell moved 20 dp with a slot to take it is dragged";
    EXPECT_EQ(p.listScroll, 0.0f) << "and the list does not scroll";
    view();
    // The cell's 32 dp icon, a little see-through, drawn above every window
    // with its centre where the panel draws the pointer's point.
    Rml::Element* ghost = dragPictureElement(&ui);
    ASSERT_NE(ghost, nullptr);
    // Maps a panel point to window pixels and expects the ghost's centre there. The panel is
    // scaled about its own centre, which sits at the screen's centre plus the window's drag
    // offset, and the sum is turned from dp into pixels last. A point at the panel's middle
    // therefore lands on the screen's centre plus the offset, whatever the scale.
    const auto expectUnder = [&](float lx, float ly) {
        ui.update();
        float s = p.panelScale();
        // Written as a negated comparison so that a NaN scale falls back to 1 as well as zero or a
        // negative one.
        if (!(s > 0.0f)) s = 1.0f;
        const WindowOffset offset = windowDragOffset(p.document);
        const float d = ui.dpRatio();
        const ScreenBox box = screenBox(ghost);
        EXPECT_TRUE(ghost->IsVisible(true));
        EXPECT_NEAR((box.left + box.right) / 2.0f, (p.screenWidthDp() / 2.0f + offset.x + (lx - p.width() / 2.0f) * s) * d,
                    0.5f);
        EXPECT_NEAR((box.top + box.bottom) / 2.0f, (p.screenHeightDp() / 2.0f + offset.y + (ly - p.height() / 2.0f) * s) * d,
                    0.5f);
        // The icon shrinks and grows with the panel: at scale 0.5 and a dp ratio of 2 it is 32
        // pixels wide.
        EXPECT_NEAR(box.width(), 32.0f * s * d, 0.5f);
    };
    EXPECT_EQ(ghost->GetAttribute("src", std::string()), one.iconPath);
    EXPECT_EQ(ghost->GetLocalProperty("opacity"), "0.85");
    expectUnder(midX(one), midY(one) + 20);

    // Taken while the drag is already under way, so that the comparison after the next move covers
    // that move alone and not the start of the drag.
    const std::string built = markup(p);
    p.pointer(1, 300, 200);
    view();
    EXPECT_TRUE(markup(p) == built) << "a move only moves the ghost";
    expectUnder(300, 200);

    p.pointer(2, slot.x + slot.w / 2, slot.y + slot.h / 2);
    view();
    EXPECT_FALSE(p.dragging);
    // Indexing inserts a 0 for a material without a choice, so a drop that did nothing reads as 0
    // and fails here. Tests that check for no choice at all must use find() or empty() instead.
    EXPECT_EQ(p.matColor[101], 2);
    // The pointer from the start of the drag is used again: the picture is expected to be hidden
    // at the end, not destroyed.
    EXPECT_FALSE(ghost->IsVisible(true)) << "the ghost goes with the drag";

    struct Case {
        const char* id;
        int colour;  // the choice for 101 after the drop
        const char* said;
    };
    const Case cases[] = {
        {"3", 3, ""},                                                  // six pieces of colour 3
        {"4", 3, ""},                                                  // one piece is too few: silent
        {"2", 3, "Este material nao e o deste espaco da receita."},  // template 202 on the 101 slot
    };
    // The rows build on each other. The first changes the choice from 2 to 3, and the two refused
    // drops must leave that 3 in place, so moving a row changes what the others expect.
    for (const Case& c : cases) {
        // A silent refusal is proved by the message staying what it was. An empty text in the row
        // means "unchanged from here", not "no message showing".
        const std::string before = toast();
        stepUndrawn(0.3);
        drag(p, cell(p, c.id), slot.x + slot.w / 2, slot.y + slot.h / 2);
        EXPECT_EQ(p.matColor[101], c.colour) << c.id;
        EXPECT_EQ(toast(), *c.said ? std::string(c.said) : before) << c.id;
    }
}

// The same gesture as the player's mouse makes it, queued and routed by the
// shell, at the client's window sizes: a side-list cell dragged onto the
// recipe's slot chooses its colour and the ghost goes with the drop.
class ForgeShellDragTest : public ForgePointerTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // The window size comes from the test parameter, so each test of this class runs once for each
    // size in the suite below.
    SDL_Point windowSize() const override { return GetParam(); }
    // Window pixels of a point of the panel (its own dp), as the hub places it.
    SDL_FPoint onScreen(Forge& p, float lx, float ly) {
        return panelPointOnScreen(ui, p, lx, ly);
    }
};

TEST_P(ForgeShellDragTest, ACellDraggedOntoTheRecipesSlotChoosesItsColour) {
    ASSERT_TRUE(mapDrawn());
    Forge& p = withRecipe(json::array({stack(1, 101, 2, 3), stack(2, 202, 1, 1)}));
    // The mouse is given a callback that advances the game by 0.05 s and draws, which lets time
    // pass and the panel change in the course of a gesture.
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn(0.05);
        view();
    });
    const Forge::DropTarget slot = target(p, "tid:101");
    const Forge::DragItem one = cell(p, "1");
    // The drag starts on the first move; the bag's contents arrive while
    // it is held (another stack of the material), which builds the panel
    // again and takes the cell the press went down on. The press lasts until
    // the button is let go over the slot, however many frames the pointer
    // stays still with the button down meanwhile.
    const SDL_FPoint from = onScreen(p, midX(one), midY(one)), to = onScreen(p, slot.x + slot.w / 2, slot.y + slot.h / 2);
    mouse.move(from);
    mouse.press(from);
    // The element under the press is remembered through its life token. The token is shared with
    // the test and can still be read once the element is gone, when the raw pointer must no longer
    // be touched.
    Rml::Element* pressedElement = ui.context()->GetActiveElement();
    ASSERT_NE(pressedElement, nullptr);
    const std::shared_ptr<bool> pressed = pressedElement->lifeToken();
    // Halfway to the slot is far past the drag threshold, and the button mask says that the left
    // button is still down.
    mouse.move({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f}, SDL_BUTTON_LMASK);
    ASSERT_TRUE(p.dragging) << "no drag started";
    // The new stack is the same material in colour 3. The drop must still choose colour 2, which
    // shows that the drag carries the cell it began with and not whatever the rebuilt list holds.
    inventory({{"items", json::array({stack(1, 101, 2, 3), stack(2, 202, 1, 1), stack(3, 101, 3, 6)})}});
    for (int i = 0; i < 3; ++i) {
        stepUndrawn(0.05);
        view();
    }
    // Guards the premise of the test. If the pressed element were still alive, the panel would not
    // have been rebuilt under the drag and the checks after this would prove nothing about that
    // case.
    ASSERT_FALSE(*pressed) << "the bag's contents did not build the panel again";
    EXPECT_TRUE(p.dragging) << "the drag ended while the button was held";
    // The target point was measured before the bag changed, so this relies on the recipe's slot
    // keeping its place through the rebuild.
    mouse.move(to, SDL_BUTTON_LMASK);
    mouse.release(to);
    EXPECT_FALSE(p.dragging);
    EXPECT_EQ(p.matColor[101], 2);
    EXPECT_FALSE(dragPictureElement(&ui)->IsVisible(true)) << "the ghost goes with the drag";
}

// The other pages' slots, each dropped on with the mouse: the star page's
// equipment slot, the synthesis page's material slot and both slots of the
// celestial transfer take the dragged cell as its pick.
TEST_P(ForgeShellDragTest, CellsDraggedOntoThePagesOtherSlotsBecomeTheirPicks) {
    ASSERT_TRUE(mapDrawn());
    Forge& p = loaded();
    result("getForgeData", true, {{"recipes", json::array()}});
    const json sword = {{"instanceId", 41}, {"templateType", "18"}, {"kind", 1}, {"name", "Espada"}, {"starLevel", 2}};
    const json starStones = {{"instanceId", 500}, {"templateId", 5}, {"itemType", 508}, {"stackNum", 4},
                             {"iconCode", "4030010000005"}, {"name", "Pedra de Estrela"}};
    // Items 61 and 62 share a template and differ in nothing but their instance id, so the two
    // transfer picks can be right only if the drop passes on the id of the very cell dragged.
    inventory({{"items", json::array({sword, starStones, stack(7, 101, 2, 6),
                                      {{"instanceId", 61}, {"templateId", 1348}}, {{"instanceId", 62}, {"templateId", 1348}}})}});
    game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", json::array()}}}}});
    view();
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn(0.05);
        view();
    });
    // Both keys are needed here: the two transfer slots share the act "mat" and differ by id,
    // while the star page's slot has an empty id and is told apart by its act.
    auto slotOf = [&](const char* act, const char* id) {
        for (const Forge::DropTarget& t : p.dropTargets)
            if (t.act == act && t.id == id) return t;
        ADD_FAILURE() << "no drop target " << act << " " << id;
        return Forge::DropTarget{};
    };
    struct Row {
        const char* page;
        const char* tab;
        const char* side;       // "" the tab's own
        const char* cell;       // the side-list cell dragged
        const char* slotAct;
        const char* slotId;
        // Reads the field the drop should fill. It is a function so that the value is fetched
        // after the drop, not when the table is built.
        std::function<std::int64_t()> pick;
        std::int64_t want;
    };
    // The transfer's source has to come before its target: the check after the loop expects the
    // source from the third row to be still there once the fourth has run.
    const Row rows[] = {
        {"the star page's equipment slot", "1", "star", "41", "eq", "", [&] { return p.auxStarItem; }, 41},
        {"the synthesis material slot", "2", "", "7", "mat", "", [&] { return p.pickedItem; }, 7},
        {"the transfer's source", "4", "transfer", "61", "mat", "mwfrom", [&] { return p.mwFrom; }, 61},
        {"the transfer's target", "4", "transfer", "62", "mat", "mwto", [&] { return p.mwTo; }, 62},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.page);
        stepUndrawn(0.3);  // past the click guard of the last drop
        act(p, "tab", r.tab);
        if (*r.side) act(p, "side", r.side);
        // Slot and cell are looked up afresh after the clicks on tab and side, since both lists
        // belong to the page that is open.
        const Forge::DropTarget slot = slotOf(r.slotAct, r.slotId);
        const Forge::DragItem c = cell(p, r.cell);
        mouse.drag(onScreen(p, midX(c), midY(c)), onScreen(p, slot.x + slot.w / 2, slot.y + slot.h / 2));
        EXPECT_FALSE(p.dragging);
        EXPECT_EQ(r.pick(), r.want);
        EXPECT_FALSE(dragPictureElement(&ui)->IsVisible(true)) << "the ghost goes with the drag";
    }
    EXPECT_EQ(p.mwFrom, 61) << "the target's drop keeps the source";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ForgeShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(ForgePointerTest, ADragStartsPastFiveDpAndDropsWithinFourDpOfASlot) {
    Forge& p = withRecipe(json::array({stack(1, 101, 2, 3), stack(2, 202, 1, 1), stack(3, 101, 3, 6)}));
    const Forge::DropTarget slot = target(p, "tid:101");
    struct Move {
        float dx, dy;
        bool drags;
    };
    // The limit is a straight-line distance and five itself is still no drag. A move of 3 and 4 is
    // exactly 5, while 3.1 and 4 give about 5.06 and do drag, although neither axis reaches five
    // alone.
    const Move moves[] = {{0, 5, false}, {3, -4, false}, {0, 5.1f, true}, {-3.1f, 4, true}, {0, -20, true}};
    for (const Move& m : moves) {
        const Forge::DragItem c = cell(p, "3");
        p.pointer(0, midX(c), midY(c));
        p.pointer(1, midX(c) + m.dx, midY(c) + m.dy);
        EXPECT_EQ(p.dragging, m.drags) << m.dx << "," << m.dy;
        p.pointer(2, 10, 400);  // let go over nothing
        view();
        EXPECT_FALSE(p.dragging);
    }
    // Nothing above may index matColor, as that alone would insert an entry and make this fail.
    EXPECT_TRUE(p.matColor.empty()) << "a release over no slot drops nothing";

    struct Release {
        float x;
        const char* id;
        int colour;  // the choice for 101 after the release, -1 none
    };
    // A slot takes releases up to and including 4 dp outside its edge, and 4.1 is a miss. The
    // misses come first because a choice stays once made; the last row uses another colour, so the
    // 3 left by the row before cannot pass for its result.
    const Release releases[] = {{slot.x + slot.w + 4.1f, "3", -1},
                                {slot.x - 4.1f, "3", -1},
                                {slot.x + slot.w + 4, "3", 3},
                                {slot.x - 4, "1", 2}};
    for (const Release& r : releases) {
        stepUndrawn(0.3);
        drag(p, cell(p, r.id), r.x, slot.y + slot.h / 2);
        // Looked up with find() so that "no choice yet" stays distinct from colour 0 and the
        // lookup leaves the map alone.
        const auto chosen = p.matColor.find(101);
        EXPECT_EQ(chosen == p.matColor.end() ? -1 : chosen->second, r.colour) << r.x - slot.x;
    }
}

TEST_F(ForgePointerTest, ReleasesThatEndAGestureSwallowTheirClickButAPlainClickPasses) {
    Forge& p = withRecipe(json::array({stack(1, 101, 2, 3), stack(2, 202, 1, 1)}));
    const Forge::DragItem c = cell(p, "1");
    drag(p, c, 10, 400);
    // The recipe's group is already open, and a click on an open group closes it, leaving the side
    // empty. A side that is still "primary" therefore means the click was swallowed.
    act(p, "side", "primary");
    EXPECT_EQ(p.side, "primary") << "the click of the release is ignored";
    act(p, "tab", "2");
    EXPECT_EQ(p.tab, 2) << "but a tab still switches";
    act(p, "tab", "0");
    stepUndrawn(0.3);
    act(p, "side", "primary");
    EXPECT_EQ(p.side, "") << "a quarter second later clicks act again";
    // Opens the group again, so that the click at the end of the test has something to close.
    act(p, "side", "primary");

    // The time of the last gesture's end is what the click guard goes by. A press and release
    // without a move must not touch it, hence the exact comparison.
    const double before = p.dragEndAt;
    p.pointer(0, midX(c), midY(c));
    p.pointer(2, midX(c), midY(c));
    EXPECT_EQ(p.dragEndAt, before) << "a press and release in place is a click";
    act(p, "side", "primary");
    EXPECT_EQ(p.side, "");
}

TEST_F(ForgePointerTest, TheRecipeListScrollsPastSixDpAndTheSideListWithoutSlots) {
    Forge& p = loaded();
    json recipes = json::array();
    // Thirty recipes make the list long enough to scroll by the 40 dp used below.
    for (int i = 0; i < 30; ++i)
        recipes.push_back({{"id", 8000 + i}, {"type", 103}, {"name", "Espada " + std::to_string(i)}, {"level", i}});
    result("getForgeData", true, {{"recipes", recipes}});
    inventory({{"items", json::array({stack(1, 101, 2, 3)})}});
    act(p, "sub", "primary-103");
    view();
    ASSERT_TRUE(p.dropTargets.empty()) << "no recipe chosen: no slot takes a cell";
    struct Step {
        float dy;
        float scroll;
    };
    // Each offset is measured from the press, not from the step before. Six dp is not yet a
    // scroll; at 20 the list moves the whole 20, not just the 14 past the threshold. Once
    // scrolling, the threshold is spent, so coming back to 3 gives 3. Pulling down by 50 stops at
    // the top, and the list still follows afterwards.
    const Step steps[] = {{-6, 0}, {-20, 20}, {-3, 3}, {50, 0}, {-40, 40}};
    p.pointer(0, 170, 150);
    for (const Step& s : steps) {
        p.pointer(1, 170, 150 + s.dy);
        view();
        EXPECT_FLOAT_EQ(p.recipeScroll, s.scroll) << s.dy;
    }
    // Ends at the last step's point (150 - 40 = 110), so the release itself adds no scroll.
    p.pointer(2, 170, 110);
    view();
    EXPECT_FLOAT_EQ(p.recipeScroll, 40);
    act(p, "recipe", "8003");
    EXPECT_EQ(p.recipeId, 0) << "the end of a scroll is no click";

    stepUndrawn(0.3);
    const Forge::DragItem c = cell(p, "1");
    // With no slot on the page the choice between dragging and scrolling goes the other way: 20
    // dp, enough for a drag in the first test, moves the side list here.
    p.pointer(0, midX(c), midY(c));
    p.pointer(1, midX(c), midY(c) - 20);
    EXPECT_FALSE(p.dragging) << "nothing can take the cell";
    EXPECT_FLOAT_EQ(p.listScroll, 20) << "so the same gesture scrolls the side list";
    p.pointer(2, midX(c), midY(c) - 20);
    view();
}

// Calls dropItem directly with hand-made slots and items, so positions play no part and the checks
// concern the two acts and the ids. A drop on a "mat" slot refuses the equipment-like cells, and
// one on "eq" refuses the material-like ones, each with its own message.
TEST_F(ForgePointerTest, ADropChecksTheSlotKindThenActsAsAClickForThatSlot) {
    Forge& p = loaded();
    inventory({{"items", json::array({stack(5, 601, 2, 3)})}});
    struct Kind {
        const char* slotAct;
        const char* itemAct;
        const char* said;
    };
    // Alternating, so that each drop shows a new message.
    const Kind kinds[] = {
        {"mat", "auxeq", "Este espaco e para material."},  {"eq", "aux", "Este espaco e para o equipamento."},
        {"mat", "auxpet", "Este espaco e para material."}, {"eq", "auxcel", "Este espaco e para o equipamento."},
        {"mat", "auxbag", "Este espaco e para material."}, {"eq", "auxpull", "Este espaco e para o equipamento."},
        {"mat", "auxstar", "Este espaco e para material."},
    };
    for (const Kind& k : kinds) {
        p.dropItem({k.slotAct, "", 0, 0, 34, 34}, {k.itemAct, "5", "", 0, 0, 34, 34});
        EXPECT_EQ(toast(), k.said) << k.slotAct << " <- " << k.itemAct;
    }

    act(p, "tab", "1");
    act(p, "side", "upgrade");
    // The number after the colon names the slot, and the drop selects it before it runs the item's
    // click. Slot 0 staying empty below shows that the item did not go to the first slot instead.
    p.dropItem({"mat", "upgslot:7", 0, 0, 34, 34}, {"aux", "5", "", 0, 0, 34, 34});
    EXPECT_EQ(p.upgradeMats[2], 5) << "slot 7 is slot 2, chosen before the pick; one drop is enough";
    EXPECT_EQ(p.upgradeMats[0], 0);

    act(p, "side", "prefix");
    p.dropItem({"mat", "prefslot:2", 0, 0, 34, 34}, {"aux", "5", "", 0, 0, 34, 34});
    EXPECT_EQ(p.prefixSlot, 2);
    // The pick is refused for want of equipment, but its message proves it was attempted, and the
    // slot chosen on the way stays chosen.
    EXPECT_EQ(toast(), "Selecione um equipamento com receita de forja.") << "the pick ran";
    // The rest of the ids probe how the number is read: a blank before a negative number ends at
    // slot 0, letters after the digits are ignored, and a value too large for an int stops at the
    // largest one. The "hole" ids take effect although the prefix side is open, as the id decides
    // and not the page.
    p.dropItem({"mat", "prefslot: -1", 0, 0, 34, 34}, {"aux", "5", "", 0, 0, 34, 34});
    EXPECT_EQ(p.prefixSlot, 0);
    p.dropItem({"mat", "hole:3x", 0, 0, 34, 34}, {"aux", "5", "", 0, 0, 34, 34});
    EXPECT_EQ(p.sealHole, 3);
    p.dropItem({"mat", "hole:99999999999", 0, 0, 34, 34}, {"aux", "5", "", 0, 0, 34, 34});
    EXPECT_EQ(p.sealHole, 2147483647) << "a huge number saturates";

    struct Transfer {
        const char* slot;
        const char* id;
        std::int64_t from, to;
    };
    // The rows run on from one another. One item cannot be both ends of a transfer: with 77 as
    // source and 78 as target, dropping 77 on the target replaces 78 and empties the source. "0",
    // "-5" and "x" are no instance ids and change nothing. The last row moves 77 back, which
    // empties the target.
    const Transfer transfers[] = {
        {"mwfrom", "77", 77, 0}, {"mwto", "78", 77, 78}, {"mwto", "77", 0, 77},
        {"mwfrom", "0", 0, 77},  {"mwfrom", "-5", 0, 77}, {"mwfrom", "x", 0, 77}, {"mwfrom", "77", 77, 0},
    };
    for (const Transfer& t : transfers) {
        p.dropItem({"mat", t.slot, 0, 0, 34, 34}, {"auxcel", t.id, "", 0, 0, 34, 34});
        EXPECT_EQ(p.mwFrom, t.from) << t.slot << " " << t.id;
        EXPECT_EQ(p.mwTo, t.to) << t.slot << " " << t.id;
    }
}

TEST(ForgeHelpTest, EveryOperationExplainsItselfUnderItsHeading) {
    struct Case {
        const char* key;
        const char* heading;
        int breaks;
        const char* opening;
    };
    // Headings and openings are matched byte for byte, including a blank before or after the
    // colon, so a tidied text needs its row changed too. The count of breaks includes the one that
    // ends the heading.
    const Case cases[] = {
        {"weapon", "Descrição:", 2, "1.A atualização principal de artefato precisa consumir um certo número de "},
        {"dismantle", "Descrição:", 3,
         "1.Todos os artefatos podem ser decompostos e você precisa inserir uma senha secundária ao decompor."},
        {"repair", "Descrição: ", 2,
         "1. Armas Celestiais possuem uma durabilidade fixa (mesmas regras de consumo de equipamentos comuns)."},
        {"practice", "Descrição: ", 5, "1.Quando chegar ao nível 50 o jogador poderá utilizar Armas Celestiais Secundárias,"},
        {"reset", "Descrição: ", 3, "1. Apenas as técnicas desenvolvidas da Arma Celestial podem ser redefinidas."},
        {"transfer", "explicação:", 4, "1. Apenas entre um grande artefato com atributos podem ser transferidos."},
        {"attribute", "Descrição: ", 3,
         "1. Cinco ou mais artefatos podem ser redefinidos, isto é, re-random os artefatos principais:"},
        {"advanced", "Descrição:", 3, "1.Se o nível da AC é <span class=\"in\" style=\"color:#00FF00\">20</span>"},
        {"open", "Descrição: ", 2,
         "1. Os equipamentos deixados por monstros e por seres criados pelos jogadores irão conter de 1 a 4 engastes "
         "para encaixar gemas."},
        {"upgrade", "Descrição: ", 4,
         "1. Após gastar uma certa quantia de dinheiro em equipamentos roxos vinculados de baixa classificação,"},
        {"signature", "Descrição:", 2, "1. Modifique a assinatura do equipamento empacotado para sua própria assinatura,"},
        {"element", "Descrição:", 3, "1. Modifique as propriedades do elemento do dispositivo empacotado,"},
        {"soul", "Descrição: ", 2, "1. Modifique a alma para re-mudar a alma dos atributos do link do equipamento,"},
        {"bind", "Descrição: ", 2, "1. Modificar os Atributos Vinculados de um equipamento vinculado."},
        {"remove", "Nota:", 3, "1.Somente <span class=\"in\" style=\"color:#00FF00\">verde</span>"},
        {"prefix", "Descrição: ", 3, "1.<span class=\"in\" style=\"color:#FF00FF\"> Purple</span>"},
        {"star", "Descrição: ", 4,
         "1. A Gema da Ascensão Estelar pode ser usada para aprimorar a classificação da estrela do equipamento."},
        {"mix", "Descrição: ", 4,
         "1. Usar materiais da mesma qualidade e vinculados resultarão em materiais de classificação ainda melhores"},
        {"jewelup", "Descrição: ", 3,
         "1. A mesma qualidade e o mesmo tipo de propriedades de ligação da gema podem ser atualizadas"},
        {"gem", "Descrição:", 5, "1.Coloque o equipamento no meio da barra de equipamentos,"},
        {"enchant", "Descrição :", 3, "1.Jogadores de nível <span class=\"in\" style=\"color:#00FF00\">50</span>"},
        {"enchantColor", "Descrição :", 3, "1.Consome <span class=\"in\" style=\"color:#00FF00\">1</span>"},
        {"pet-star", "Descrição:", 4, "1. <span class=\"in\" style=\"color:#FF0000\"> gema da ascencao estelar </span>"},
        {"pet-equip", "Descrição:", 1, "1. Somente os pet sets com <span class=\"in\" style=\"color:#FF0000\"> binding </span>"},
        {"pet-color", "Descrição:", 4,
         "1.Elevar a qualidade do equipamento do animal de estimação A cor pode melhorar as propriedades abrangentes"},
        {"pet-bind", "Descrição:", 2, "1. Somente o <span class=\"in\" style=\"color:#FF0000\">binding</span>"},
        {"pet-reset", "Descrição: ", 2, "1. Apenas vinculado<span class=\"in\" style=\"color:#FF00FF\"> Roxo</span>"},
        {"pet-sublime", "Descrição:", 3,
         "1.Qualidade <span class=\"in\" style=\"color:#00FF00\">Roxa ou Superior</span>"},
        {"pet-contain", "Descrição:", 3, "1.Consome <span class=\"in\" style=\"color:#00FF00\">1</span>"},
    };
    for (const Case& c : cases) {
        const std::string& text = Forge::helpText(c.key);
        const std::string head = std::string(c.heading) + "<br/>";
        // Stops the whole test on a wrong heading, because the check of the opening starts right
        // after it and would compare the wrong place.
        ASSERT_EQ(text.compare(0, head.size(), head), 0) << c.key << ": " << text.substr(0, 40);
        EXPECT_EQ(text.compare(head.size(), std::string(c.opening).size(), c.opening), 0) << c.key;
        EXPECT_EQ(hits(text, "<br/>"), c.breaks) << c.key;
        // Numbered points after the breaks (the last break of "enchantColor"
        // and "pet-contain" continues point 2).
        const int points = std::string(c.key) == "enchantColor" || std::string(c.key) == "pet-contain" ? c.breaks - 1
                                                                                                         : c.breaks;
        // "weapon", for instance, has two breaks and must contain both "<br/>1." and "<br/>2.", so
        // a point that is missing or misnumbered is caught even when the number of breaks is
        // right.
        for (int k = 1; k <= points; ++k)
            EXPECT_NE(text.find("<br/>" + std::to_string(k) + "."), std::string::npos) << c.key << " point " << k;
        // Only spans of the listed colours and line breaks.
        for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
            // The tag runs from "<" through the next ">". If a tag is never closed, the length
            // wraps to a huge number and the piece becomes the rest of the text, which matches no
            // known tag and fails below.
            const std::string tag = text.substr(at, text.find('>', at) - at + 1);
            const bool known = tag == "<br/>" || tag == "</span>" || tag == "<span class=\"in\" style=\"color:#00FF00\">" ||
                               tag == "<span class=\"in\" style=\"color:#FF0000\">" ||
                               tag == "<span class=\"in\" style=\"color:#FF00FF\">" ||
                               tag == "<span class=\"in\" style=\"color:#1deefb\">" ||
                               tag == "<span class=\"in\" style=\"color:#FA5B05\">";
            EXPECT_TRUE(known) << c.key << ": " << tag;
        }
        // Compares the counts only, so a span left open shows up here, but the order of the tags
        // is not checked.
        EXPECT_EQ(hits(text, "<span"), hits(text, "</span>")) << c.key;
    }
    EXPECT_EQ(Forge::helpText("reset"),
              "Descrição: <br/>1. Apenas as técnicas desenvolvidas da Arma Celestial podem ser redefinidas.<br/>2. "
              "Redefinir as técnicas da Arma Celestial requer o item \"Estrela do Vermelho Profundo\". Cada redefinição "
              "consumirá um. Selecione a técnica a ser redefinida no campo abaixo. <br/>3. Após redefinir a técnica "
              "original, uma nova Técnica Nível Um será recebida aleatoriamente.");
    // The colon matters: the text may speak of a "senha secundária", as its opening does, but must
    // not go on to state one.
    EXPECT_EQ(Forge::helpText("dismantle").find("senha:"), std::string::npos) << "no password in the text";

    // Text that fits keeps the full 10.2. Text that is too tall is scaled by the height available
    // over the height needed: 48.9 of 49 gives about 10.18. The twelve lines in 60.2 dp would come
    // to about 5.35 and are held at the floor of 6.6.
    EXPECT_FLOAT_EQ(Forge::helpFontSize(Forge::helpText("reset"), 60.2f), 10.2f) << "five lines, 49 dp";
    EXPECT_FLOAT_EQ(Forge::helpFontSize(Forge::helpText("reset"), 48.9f), 48.9f * 10.2f / 49) << "just too low";
    EXPECT_FLOAT_EQ(Forge::helpFontSize(Forge::helpText("star"), 114.8f), 10.2f) << "twelve lines, 114.8 dp";
    EXPECT_FLOAT_EQ(Forge::helpFontSize(Forge::helpText("star"), 60.2f), 6.6f) << "raised to the smallest size";

    const std::string empty = Forge::helpBox("help-frame", "nada", 126, 66.3f, 350.7f, 68.2f);
    EXPECT_NE(empty.find("web/fg-help-frame.png"), std::string::npos) << empty;
    // The clip lies inside the frame by 6 dp on the left and 4 at the top and bottom: 126 + 6 =
    // 132, 66.3 + 4 = 70.3 and 68.2 - 8 = 60.2. The width loses 26 in all, 350.7 - 26 = 324.7.
    // That 60.2 is the height used in the font size checks above.
    EXPECT_NE(empty.find("<div class=\"clip\" style=\"left:132.00dp; top:70.30dp; width:324.70dp; height:60.20dp;\">"),
              std::string::npos)
        << empty;
    EXPECT_EQ(empty.find("<span"), std::string::npos) << "an unknown key shows an empty clip";
    const std::string star = Forge::helpBox("help-frame", "star", 126, 66.3f, 350.7f, 68.2f);
    EXPECT_NE(star.find("Gema da Ascensão Estelar"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
