// Windows taken by their own title strips, as the player's mouse takes them
// at the client's window sizes: queued mouse events through the shell's
// routing move the skills window, the auto-combat window, the systems
// window, the star qualification, the settings panel and the titles
// picker. The player sees the
// window where the drag left it; a hand that barely moves leaves it where it
// was; pulled far up and left, the strip's top stays on the screen and 40 dp
// of it stay in view.
#include <gtest/gtest.h>
#include <SDL.h>

#include "rml/Rml.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/ui/WindowDrag.h"
#include "panels/GameLinks.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"

namespace qz::test::window_handles_shell_drag {
namespace {

struct HandleCase {
    const char* name;
    const char* document;  // the window's document
    const char* handle;    // the element the strip belongs to (moved with it)
    std::function<void(Game&)> open;
};

const HandleCase kHandles[] = {
    {"skills", "skills.rml", "sk", [](Game& g) { g.openSkills(); }},
    {"auto-combat", "combat.rml", "cb", [](Game& g) { g.openCombat(); }},
    {"systems", "systems.rml", "win", [](Game& g) { g.openSystems(); }},
    {"star qualification", "starqual.rml", "win", [](Game& g) { g.openStarAdd(); }},
    {"settings", "config.rml", "panel", [](Game& g) { g.hudAction("Config", ""); }},
    {"titles", "titles.rml", "dlg",
     [](Game& g) {
         g.openCharacter();  // the picker stands over the character sheet
         g.openTitlePicker();
     }},
};

class WindowHandlesShellDragTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->setScreenState(kScreenMap);
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        frame();
        frame();
    }

    Rml::ElementDocument* shown(const std::string& file) {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i);
                doc && ui.isDocumentVisible(doc) && docFileName(doc) == file)
                return doc;
        return nullptr;
    }

    // A point of the strip that takes a drag: under it the handle itself or
    // a plain child of it, no button, a few dp below the strip's top.
    bool gripPoint(Rml::Element* handle, SDL_FPoint& out) {
        const ScreenBox box = screenBox(handle);
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float y = box.top + 5.0f * d;
        for (float x = box.left + 12.0f * d; x < box.right - 12.0f * d; x += 4.0f * d) {
            Rml::Element* under = ui.context()->GetElementAtPoint({x, y});
            if (!under || findDragHandle(under) != handle || hitsControl(under, handle)) continue;
            out = {x, y};
            return true;
        }
        return false;
    }
};

TEST_P(WindowHandlesShellDragTest, EachWindowFollowsItsStripAndStaysOnTheScreen) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const float d = std::max(ui.dpRatio(), 0.5f);
    for (const HandleCase& c : kHandles) {
        SCOPED_TRACE(c.name);
        c.open(*game);
        for (int i = 0; i < 3; ++i) frame();
        Rml::ElementDocument* doc = shown(c.document);
        ASSERT_NE(doc, nullptr) << c.document << " is not shown";
        Rml::Element* handle = doc->GetElementById(c.handle);
        ASSERT_NE(handle, nullptr);
        SDL_FPoint grip{};
        ASSERT_TRUE(gripPoint(handle, grip)) << "no free point on the title strip";
        const ScreenBox before = screenBox(handle);

        // Barely moved (under 6 dp): the window stays.
        mouse.drag(grip, {grip.x + 3.0f * d, grip.y + 2.0f * d}, 2);
        ScreenBox after = screenBox(handle);
        EXPECT_NEAR(after.left, before.left, 0.5f);
        EXPECT_NEAR(after.top, before.top, 0.5f);

        // Pulled 60 dp right and 40 dp down: the window is drawn there.
        mouse.drag(grip, {grip.x + 60.0f * d, grip.y + 40.0f * d});
        after = screenBox(handle);
        // Events carry whole pixels: a pixel or two of rounding.
        EXPECT_NEAR(after.left - before.left, 60.0f * d, 2.0f);
        EXPECT_NEAR(after.top - before.top, 40.0f * d, 2.0f);
        const WindowOffset offset = windowDragOffset(doc);
        EXPECT_NEAR(offset.x, 60.0f, 2.0f / d);
        EXPECT_NEAR(offset.y, 40.0f, 2.0f / d);

        // Thrown far up and left: the strip's top stops at the screen's top
        // and 40 dp of the window stay in view on the left.
        SDL_FPoint again{};
        ASSERT_TRUE(gripPoint(handle, again));
        mouse.drag(again, {again.x - 3000.0f, again.y - 3000.0f}, 4);
        after = screenBox(handle);
        EXPECT_NEAR(after.top, 0.0f, 2.0f);
        EXPECT_NEAR(after.right, 40.0f * d, 3.0f);

        closeEveryWindow(*game, false);
        for (int i = 0; i < 3; ++i) frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowHandlesShellDragTest,
                         ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}), windowSizeName);

}  // namespace
}  // namespace qz::test::window_handles_shell_drag
