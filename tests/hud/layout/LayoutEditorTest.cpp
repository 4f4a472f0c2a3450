// The HUD layout editor through its own entry points: the settings
// document's acts, its confirmation boxes, the name field, the pointer; what
// "save" keeps and "cancel" drops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/GameServices.h"
#include "rml/Rml.h"
#include "tests/hud/layout/LayoutFixture.h"
#include "support/ModalClicks.h"
#include "util/Json.h"

namespace qz::test {
namespace {

// Drives the HUD layout editor through game->editorAction, clicks on its confirmation boxes,
// change events on the name field and pointer calls, then reads the resulting state back. The
// fixture enters the map, stores the layouts Alfa and Beta with Beta active, and opens the editor,
// so a test starts at index 1. The editor works on hudEditLayouts, a copy that reaches hudLayouts
// and hud.json with "save" and is dropped by "cancel". Layouts must be stored before the editor is
// opened, because opening takes the copy.
class LayoutEditor : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        enterMap();
        // Two saved layouts, the second active.
        layouts(json::array({{{"name", "Alfa"}}, {{"name", "Beta"}, {"blocks", {{"b-player", {{"dx", 12}}}}}}}), 1);
        game->openHudEditor();
        // Empties the toast, so a message checked later must come from the test's own acts.
        game->showToast("");
    }
    HudState& hud() { return *game->hud; }
    HudLayoutState& view() { return game->world->layout; }
    // Works only while a saved layout is being edited. On the built-in one the index is -1, the
    // cast turns it into a huge number and at() throws, so tests check hudEditLayouts directly
    // there.
    const HudLayout& edited() { return hud().hudEditLayouts.at(static_cast<std::size_t>(hud().hudEditIndex)); }
    // The player's answer to the open confirmation box: a click on its button.
    void answer(const std::string& act) {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(game->isModalOpen());
        ASSERT_TRUE(clickModal(*game, act)) << act;
    }
    void rename(const std::string& text) {
        // The text travels as the event's value, with no keystrokes, so the handler gets the whole
        // string however long it is.
        game->configDoc->GetElementById("lname")->DispatchEvent("change", {{"value", text}});
    }
};

// Table of single acts. Each row runs its set-up, sends one act with its id and checks the state,
// starting from the same two layouts with Beta picked.
TEST_F(LayoutEditor, ActsOnTheEditorState) {
    struct Case {
        const char* name;
        // Runs before the act under test, and its own acts count too. DockWrapsAfterThree presses
        // dock twice here, so the tested press is the third: 1, 2, then back to 0.
        std::function<void()> before;
        const char* act;
        const char* id;
        std::function<void()> check;
    };
    // The bigger case presses 14 times here and once more as the act: 15 steps of 0.05 would give
    // 1.75, but the scale stops at 1.6, which the 12th press already reaches.
    const std::vector<Case> cases = {
        {"DockCycles", [] {}, "dock", "", [&] { EXPECT_EQ(view().hudEditorDock, 1); }},
        {"DockWrapsAfterThree", [&] { game->editorAction("dock", ""); game->editorAction("dock", ""); }, "dock", "",
         [&] { EXPECT_EQ(view().hudEditorDock, 0); }},
        {"ListToggles", [] {}, "list", "", [&] { EXPECT_TRUE(view().layoutListOpen); }},
        {"OtherActsCloseTheList", [&] { game->editorAction("list", ""); }, "dock", "",
         [&] { EXPECT_FALSE(view().layoutListOpen); }},
        {"PickClosesTheListAndTheSelection", [&] { select(0); game->editorAction("list", ""); }, "pick", "0",
         [&] {
             // The editor opened on 1, Beta; 0 is Alfa.
             EXPECT_EQ(hud().hudEditIndex, 0);
             // -1 means no block is selected. In hudEditIndex the same value means the built-in
             // layout.
             EXPECT_EQ(hud().hudEditSelected, -1);
             EXPECT_FALSE(view().layoutListOpen);
         }},
        {"PickPastTheEndTakesTheLast", [] {}, "pick", "99", [&] { EXPECT_EQ(hud().hudEditIndex, 1); }},
        {"PickBelowTakesTheBuiltIn", [] {}, "pick", "-7", [&] { EXPECT_EQ(hud().hudEditIndex, -1); }},
        {"NewCopiesTheEditedLayout", [] {}, "new", "",
         [&] {
             // Two stored layouts plus the new one. The ASSERT leaves this lambda before the later
             // lines look into the new entry.
             ASSERT_EQ(hud().hudEditLayouts.size(), 3u);
             EXPECT_EQ(hud().hudEditIndex, 2);
             EXPECT_EQ(edited().name, "Layout 3");
             // The 12 comes from Beta's "b-player" block, which is item 0, and shows that "new"
             // copies the layout being edited instead of starting neutral.
             EXPECT_EQ(edited().items[0].dx, 12);
         }},
        {"NewFromTheBuiltInIsNeutral", [&] { game->editorAction("pick", "-1"); }, "new", "",
         [&] { EXPECT_TRUE(hudItemIsNeutral(edited().items[0])); }},
        {"TabClearsTheSelection", [&] { select(6); }, "tab", "1",
         [&] {
             EXPECT_TRUE(hud().hudEditBattleSet);
             EXPECT_EQ(hud().hudEditSelected, -1);
             EXPECT_FALSE(view().hudDragging);
         }},
        {"BiggerStepsByFiveHundredths", [&] { select(0); }, "bigger", "",
         [&] { EXPECT_FLOAT_EQ(hudLayoutItem(*game, 0).scale, 1.05f); }},
        {"BiggerStopsAtTheTop",
         [&] { game->editorAction("tab", "1"); select(101); for (int i = 0; i < 14; ++i) game->editorAction("bigger", ""); },
         "bigger", "", [&] { EXPECT_FLOAT_EQ(hudLayoutItem(*game, 101).scale, 1.6f); }},
        {"SmallerStopsAtHalf",
         [&] { game->editorAction("tab", "1"); select(101); for (int i = 0; i < 9; ++i) game->editorAction("smaller", ""); },
         "smaller", "", [&] { EXPECT_FLOAT_EQ(hudLayoutItem(*game, 101).scale, 0.5f); }},
        {"SmallerWithoutSelectionDoesNothing", [] {}, "smaller", "",
         [&] { EXPECT_FLOAT_EQ(edited().items[0].scale, 1.0f); }},
        {"MirrorTogglesANormalBlock", [&] { select(2); }, "mirror", "",
         [&] { EXPECT_TRUE(hudLayoutItem(*game, 2).mirror); }},
        {"BattleBlocksDoNotMirror", [&] { game->editorAction("tab", "1"); select(102); }, "mirror", "",
         [&] {
             EXPECT_FALSE(hudLayoutItem(*game, 102).mirror);
             EXPECT_EQ(toast(), "Este item da batalha não espelha (o texto faz parte da arte).");
         }},
        {"MirrorAllOnTheBattleTab", [&] { game->editorAction("tab", "1"); }, "mirror-all", "",
         [&] {
             // These numbers are positions in items, not the block ids that select() takes: block
             // 101, for one, sits in slot 25.
             for (std::size_t slot : {18u, 20u, 21u}) EXPECT_TRUE(edited().items[slot].mirror) << slot;
             // Slots that must stay as they were when mirror-all is pressed on the battle tab.
             for (std::size_t slot : {6u, 8u, 9u, 24u, 30u}) EXPECT_FALSE(edited().items[slot].mirror) << slot;
         }},
        {"MirrorAllTwiceUnmirrors", [&] { game->editorAction("mirror-all", ""); }, "mirror-all", "",
         [&] { for (std::size_t slot = 0; slot <= 9; ++slot) EXPECT_FALSE(edited().items[slot].mirror) << slot; }},
        {"RotateOnlyTheSideBar", [&] { select(4); }, "rotate", "",
         [&] { EXPECT_FALSE(edited().items[4].horiz); }},
        {"CommandsCannotHide", [&] { game->editorAction("tab", "1"); select(100); }, "hide", "",
         [&] {
             // The act is refused with a message and the block stays visible, unlike block 101 in
             // the next case, which does hide.
             EXPECT_FALSE(hudLayoutItem(*game, 100).hidden);
             EXPECT_EQ(toast(), "Comandos não pode ficar oculto: a luta precisa dele.");
         }},
        {"TheTimerHides", [&] { game->editorAction("tab", "1"); select(101); }, "hide", "",
         [&] { EXPECT_TRUE(hudLayoutItem(*game, 101).hidden); }},
        {"ResetItemMakesItNeutral", [&] { select(0); }, "reset-item", "",
         [&] { EXPECT_TRUE(hudItemIsNeutral(edited().items[0])); }},
        {"ResetItemNeedsASavedLayout", [&] { game->editorAction("pick", "-1"); select(0); }, "reset-item", "",
         [&] { EXPECT_EQ(hud().hudEditLayouts.size(), 2u); }},
        {"UnknownActsOnlyLayTheHudOutAgain", [&] { frame(); ASSERT_FALSE(hud().hudLayoutDirty); }, "voar", "",
         [&] {
             EXPECT_TRUE(view().hudEditorDirty);
             // The set-up drew a frame and saw this flag cleared, so the unknown act itself must
             // have raised it again.
             EXPECT_TRUE(hud().hudLayoutDirty);
             EXPECT_EQ(hud().hudEditLayouts.size(), 2u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layouts(json::array({{{"name", "Alfa"}}, {{"name", "Beta"}, {"blocks", {{"b-player", {{"dx", 12}}}}}}}), 1);
        // Reopening takes a fresh copy and drops what the case before changed. The dock shows it:
        // DockCycles leaves it at 1, and the next case needs to start from 0.
        game->openHudEditor();
        c.before();
        // Cleared after the set-up, whose acts may have raised a message of their own.
        game->showToast("");
        game->editorAction(c.act, c.id);
        c.check();
        // None of the acts in the table closes the editor, not even a refused or unknown one.
        EXPECT_TRUE(hud().hudEditorOpen);
    }
}

TEST_F(LayoutEditor, SaveKeepsTheCopyAndCancelDropsIt) {
    select(0);
    game->editorAction("bigger", "");
    game->editorAction("cancel", "");
    EXPECT_FALSE(hud().hudEditorOpen);
    EXPECT_EQ(hud().hudEditSelected, -1);
    // With the editor closed this reads the stored layout, so the 1.05 made in the dropped copy
    // must not show.
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 0).scale, 1.0f);
    EXPECT_EQ(hud().hudLayouts.size(), 2u);

    game->openHudEditor();
    // Beta is the active layout, so picking Alfa lets the test see "save" move hudActive from 1 to
    // 0.
    game->editorAction("pick", "0");
    select(0);
    game->editorAction("bigger", "");
    game->editorAction("save", "");
    EXPECT_FALSE(hud().hudEditorOpen);
    EXPECT_EQ(hud().hudActive, 0);
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 0).scale, 1.05f);
    EXPECT_EQ(toast(), "HUD salvo: Alfa.");
    // Reads the file back from disk, which proves the layouts were written out and not just
    // changed in memory.
    const json file = jsonParse(readFile(cache / "hud.json"));
    ASSERT_TRUE(file.contains("hudLayouts")) << file.dump();
    EXPECT_EQ(file["hudLayouts"][0]["name"], "Alfa");
    EXPECT_EQ(file["hudActive"], 0);

    // Saving with the built-in layout picked makes it active.
    game->openHudEditor();
    game->editorAction("pick", "-1");
    game->editorAction("save", "");
    EXPECT_EQ(hud().hudActive, -1);
    EXPECT_EQ(toast(), "HUD salvo: Clássico.");
    // Choosing the built-in layout changes which one is active but keeps both stored layouts.
    EXPECT_EQ(hud().hudLayouts.size(), 2u);
}

TEST_F(LayoutEditor, DeleteAndResetAskFirstAndActOnTheLayoutTheyAskedAbout) {
    // Delete: cancelled, then confirmed.
    game->editorAction("delete", "");
    EXPECT_EQ(modalMessage(*game), "Excluir o layout &quot;Beta&quot;?");  // as the document writes its text back
    answer("cancel");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(hud().hudEditLayouts.size(), 2u);
    game->editorAction("delete", "");
    answer("go");
    EXPECT_FALSE(game->isModalOpen());
    ASSERT_EQ(hud().hudEditLayouts.size(), 1u);
    // Deleting the picked layout falls back to the built-in one, not to the neighbour Alfa.
    EXPECT_EQ(hud().hudEditIndex, -1);
    EXPECT_EQ(hud().hudEditLayouts[0].name, "Alfa");
    EXPECT_EQ(hud().hudLayouts.size(), 2u) << "saved only with \"save\"";
    // Nothing to delete on the built-in layout.
    game->editorAction("delete", "");
    EXPECT_FALSE(game->isModalOpen());

    // A box answered after the player picked another layout does nothing.
    game->editorAction("pick", "0");
    game->editorAction("delete", "");
    // The box asked about Alfa at index 0. Calling the act directly changes the pick while the box
    // is still open, so "go" no longer matches it and Alfa stays.
    game->editorAction("pick", "-1");
    answer("go");
    EXPECT_EQ(hud().hudEditLayouts.size(), 1u);

    // Reset on the battle tab resets only the battle items.
    game->editorAction("pick", "0");
    // One change to a normal block and one to a battle block, so the two resets can be told apart.
    select(0);
    game->editorAction("bigger", "");
    game->editorAction("tab", "1");
    select(101);
    game->editorAction("hide", "");
    game->editorAction("classic", "");
    EXPECT_EQ(modalMessage(*game), "Voltar os itens da batalha para o padrão Clássico?");
    answer("outside");
    // Slot 25 is block 101, hidden above. A click outside the box counts as a refusal, so it stays
    // hidden.
    EXPECT_TRUE(edited().items[25].hidden);
    game->editorAction("classic", "");
    answer("go");
    EXPECT_FALSE(edited().items[25].hidden);
    EXPECT_FLOAT_EQ(edited().items[0].scale, 1.05f);
    game->editorAction("tab", "0");
    game->editorAction("classic", "");
    EXPECT_EQ(modalMessage(*game), "Voltar todos os itens para o padrão Clássico?");
    answer("go");
    EXPECT_FLOAT_EQ(edited().items[0].scale, 1.0f);
}

// The limit is 24 bytes, not characters. The 26 letters are cut to a..x; a cut that would fall
// inside a two-byte é drops the whole é and leaves 23 bytes; a name left blank becomes "Layout".
TEST_F(LayoutEditor, RenamingCutsTrimsAndNeverSplitsACharacter) {
    struct Case {
        std::string typed, name;
    };
    const std::string a23(23, 'a');
    const Case cases[] = {
        {"Caçada", "Caçada"},
        {"   ", "Layout"},
        {"Noite  ", "Noite"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
        {a23 + "é", a23},                            // 25 bytes: the é would be split
        {"abcdefghijklmnopqrstuvw ação", "abcdefghijklmnopqrstuvw"},  // cut, then trimmed
    };
    for (const Case& c : cases) {
        rename(c.typed);
        EXPECT_EQ(edited().name, c.name) << c.typed;
        // The mark keeps the text as typed, before cutting and trimming: for the blank case it
        // ends in three spaces while the layout is already called "Layout".
        EXPECT_EQ(view().editorRenameMark, "1#" + c.typed);
        Rml::Element* label = game->configDoc->GetElementById("lsel-t");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetInnerRML(), c.name);
    }
    // The built-in layout has no name to change.
    game->editorAction("pick", "-1");
    rename("Outro");
    EXPECT_EQ(hud().hudEditLayouts[0].name, "Alfa");
    // Beta still carries the name from the last row of the table, so "Outro" reached neither
    // layout.
    EXPECT_EQ(hud().hudEditLayouts[1].name, cases[5].name);
}

TEST_F(LayoutEditor, AReleaseInTheEditorEndsThePressTheWorldWasGiven) {
    // With a box open the press goes to the world, which keeps it pending.
    game->editorAction("delete", "");
    ASSERT_TRUE(game->isModalOpen());
    // The open box keeps the editor from taking this press, and the world records it as pending.
    // Left pending after the box closes, it could still make the character walk.
    game->onMouseDown(400.0f, 300.0f);
    EXPECT_TRUE(game->world->movement.pressPending);
    answer("cancel");
    // The release reaches the editor, which ends the press: nothing walks.
    game->onMouseUp(400.0f, 300.0f);
    EXPECT_FALSE(game->world->movement.pressPending);
    EXPECT_FALSE(view().hudDragging);
    // The editor's own release path does the same.
    game->editorAction("delete", "");
    game->onMouseDown(400.0f, 300.0f);
    answer("cancel");
    // Called directly, past the shell's routing, and it reports true although no block was being
    // dragged.
    EXPECT_TRUE(hudEditorMouseUp(*game, 400.0f, 300.0f));
    EXPECT_FALSE(game->world->movement.pressPending);
}

TEST_F(LayoutEditor, TheEditorFramesEveryBlockOnTheScreen) {
    // The frames of the blocks one can take, in the editor's gold and, for
    // the selected one, its cyan.
    auto count = [&](int r, int g, int b) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        int n = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4)
            if (std::abs(px[i] - r) < 12 && std::abs(px[i + 1] - g) < 12 && std::abs(px[i + 2] - b) < 12) ++n;
        return n;
    };
    // The loading screen would cover the frames, and the pixel counts would miss them.
    passLoading();
    select(6);
    // The selection shows on screen only once a new frame is drawn, so this comes before the
    // pixels are read.
    frame();
    EXPECT_GT(count(255, 214, 102), 100);
    EXPECT_GT(count(111, 250, 235), 100);
    // Pictures are written only when this variable names a folder; otherwise the loop ends at its
    // first pass and the test goes on to the closing checks.
    const std::string dir = std::getenv("QZ_TEST_SHOTS") ? std::getenv("QZ_TEST_SHOTS") : "";
    for (const WindowSize& size : {WindowSize{800, 600}, WindowSize{1920, 1080}}) {
        if (dir.empty()) break;
        resize(size.width, size.height);
        // Only for the picture: the editor panel as the settings view shows it.
        showIf(ui, game->configDoc, true);
        setPropertyById(game->configDoc, "cfg", "display", "none");
        for (const char* id : {"dock", "frames", "item"}) setPropertyById(game->configDoc, id, "display", "block");
        setPropertyById(game->configDoc, "hint", "display", "none");
        setTextById(game->configDoc, "it-name", "Hotbar");
        frame();
        // Requested between two frames: the one before applies the panel changes, the one after
        // gives the renderer a frame to capture.
        renderer.requestScreenshot(dir + "/hud-editor-" + std::to_string(size.width) + ".png");
        frame();
    }
    game->editorAction("cancel", "");
    frame();
    // Exactly zero, so nothing else on the map screen may use a colour this close to the editor's
    // gold or cyan.
    EXPECT_EQ(count(255, 214, 102), 0);
    EXPECT_EQ(count(111, 250, 235), 0);
}

}  // namespace
}  // namespace qz::test
