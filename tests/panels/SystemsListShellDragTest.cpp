// The systems window's tile grid as the player's mouse works it, at the
// client's window sizes: queued mouse events through the shell's routing.
// Dragging the grid scrolls it (the tiles are drawn higher by the travel,
// also when the pointer leaves the window on the way) and opens nothing,
// not even the system under the press; a tap on a tile opens its system; a
// tap on a tile's star pins it to the HUD's favourites bar, whose button
// then opens the system even right after a drag of the grid.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panels/GameLinks.h"
#include "panels/SysPanel.h"
#include "panels/SystemsState.h"
#include "panels/SystemsWindow.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"

namespace qz::test::systems_list_shell_drag {
namespace {

class SystemsListShellDragTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->setScreenState(kScreenMap);
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        game->playerLevel = 80;
        game->gameTime = 20.0;
        frame();
        game->openSystems();
        frame();
        frame();
    }

    SystemsState& systems() { return *game->systemsState; }
    float dp() const { return std::max(ui.dpRatio(), 0.5f); }

    Rml::Element* tile(const std::string& key, const char* cls = ".tl") {
        Rml::Element* grid = systems().systemsDoc ? systems().systemsDoc->GetElementById("grid") : nullptr;
        std::vector<Rml::Element*> tiles;
        if (grid) grid->QuerySelectorAll(tiles, cls);
        for (Rml::Element* e : tiles)
            if (e->GetAttribute("data-id", std::string()) == key) return e;
        return nullptr;
    }
    // The key of the i-th tile of the grid as drawn now.
    std::string tileKey(std::size_t i) {
        Rml::Element* grid = systems().systemsDoc->GetElementById("grid");
        std::vector<Rml::Element*> tiles;
        grid->QuerySelectorAll(tiles, ".tl");
        return i < tiles.size() ? tiles[i]->GetAttribute("data-id", std::string()) : std::string();
    }
    static SDL_FPoint centre(const ScreenBox& b) { return {(b.left + b.right) / 2.0f, (b.top + b.bottom) / 2.0f}; }

    bool panelOpen(const std::string& key) {
        auto it = game->sysPanels.find(key);
        return it != game->sysPanels.end() && it->second && it->second->open;
    }
    bool anyPanelOpen() {
        for (auto& [key, panel] : game->sysPanels)
            if (panel && panel->open) return true;
        return false;
    }
    bool windowShown() { return ui.isDocumentVisible(systems().systemsDoc); }
};

// Where a drag that starts on a tile of the third row ends, in dp from the
// press, and the scroll it leaves.
struct GridDrag {
    const char* name;
    float dx, dy;   // dp from the press
    float scroll;   // the grid's offset after the release
};

constexpr GridDrag kGridDrags[] = {
    {"up within the grid", 0.0f, -80.0f, 80.0f},
    {"up and out past the window's top edge", 0.0f, -260.0f, 260.0f},
    {"aslant and out past the window's left edge", -300.0f, -40.0f, 40.0f},
};

TEST_P(SystemsListShellDragTest, DraggingTheGridScrollsItAndOpensNothing) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    for (const GridDrag& c : kGridDrags) {
        SCOPED_TRACE(c.name);
        if (!windowShown()) {
            game->openSystems();
            frame();
        }
        ASSERT_TRUE(windowShown());
        ASSERT_FLOAT_EQ(systems().systemsScroll, 0.0f);
        const std::string key = tileKey(8);  // third row, first column
        Rml::Element* pressed = tile(key);
        ASSERT_NE(pressed, nullptr);
        const ScreenBox before = screenBox(pressed);
        const SDL_FPoint from = centre(before);
        mouse.drag(from, {from.x + c.dx * dp(), from.y + c.dy * dp()}, 5);
        for (int i = 0; i < 3; ++i) frame();

        EXPECT_NEAR(systems().systemsScroll, c.scroll, 1.0f / dp() + 0.5f);
        EXPECT_FALSE(systems().systemsDragArmed);
        EXPECT_TRUE(windowShown()) << "the drag's release opened " << key;
        EXPECT_FALSE(anyPanelOpen()) << "the drag's release opened " << key;
        // What the player sees: the tile pressed is drawn higher by the
        // travel, or has left the band.
        Rml::Element* after = tile(key);
        if (c.scroll < 150.0f) {
            ASSERT_NE(after, nullptr);
            EXPECT_NEAR(screenBox(after).top - before.top, -c.scroll * dp(), 2.0f);
        }
        closeEveryWindow(*game, false);
        frame();
    }
}

// A drag let go over the HUD (the hotbar below the window) ends there: the
// pointer moved afterwards without a button scrolls nothing, and the drag
// followed the pointer all the way over the HUD.
TEST_P(SystemsListShellDragTest, ADragLetGoOverTheHudEndsThere) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    Rml::Element* slot = game->hudDoc ? game->hudDoc->GetElementById("hs-0") : nullptr;
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->IsVisible(true));
    const SDL_FPoint over = centre(screenBox(slot));
    // Scrolled down first, so that a drag downwards has room.
    const SDL_FPoint grip = centre(screenBox(tile(tileKey(8))));
    mouse.drag(grip, {grip.x, grip.y - 150.0f * dp()}, 4);
    ASSERT_NEAR(systems().systemsScroll, 150.0f, 1.0f / dp() + 0.5f);
    // From the grid's top row down to the hotbar, let go there.
    Rml::Element* top = tile(tileKey(0));
    ASSERT_NE(top, nullptr);
    const SDL_FPoint from = centre(screenBox(top));
    const float travel = (over.y - from.y) / dp();
    ASSERT_GT(travel, 0.0f);
    mouse.drag(from, over, 6);
    EXPECT_NEAR(systems().systemsScroll, std::max(0.0f, 150.0f - travel), 1.0f / dp() + 0.5f);
    const float after = systems().systemsScroll;
    // Back over the grid with no button held: nothing follows the pointer.
    mouse.move(from);
    mouse.move({from.x, from.y - 30.0f * dp()});
    frame();
    EXPECT_FLOAT_EQ(systems().systemsScroll, after);
    EXPECT_FALSE(systems().systemsDragArmed);
    EXPECT_FALSE(anyPanelOpen());
}

// The window moved by its title strip: its grid still scrolls under the
// pointer where the window now stands, and a tap there reaches the tile.
TEST_P(SystemsListShellDragTest, TheGridOfAMovedWindowFollowsThePointer) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    Rml::Element* win = systems().systemsDoc->GetElementById("win");
    ASSERT_NE(win, nullptr);
    const ScreenBox before = screenBox(win);
    const SDL_FPoint grip{before.left + 40.0f * dp(), before.top + 8.0f * dp()};
    mouse.drag(grip, {grip.x + 60.0f * dp(), grip.y + 40.0f * dp()}, 4);
    frame();
    const ScreenBox moved = screenBox(win);
    ASSERT_NEAR(moved.left - before.left, 60.0f * dp(), 2.0f);
    ASSERT_NEAR(moved.top - before.top, 40.0f * dp(), 2.0f);
    EXPECT_FLOAT_EQ(systems().systemsScroll, 0.0f) << "the title strip is no part of the grid";

    const std::string key = tileKey(8);
    const ScreenBox tileBefore = screenBox(tile(key));
    ASSERT_GT(tileBefore.left, moved.left);
    const SDL_FPoint from = centre(tileBefore);
    mouse.drag(from, {from.x, from.y - 50.0f * dp()}, 4);
    frame();
    EXPECT_NEAR(systems().systemsScroll, 50.0f, 1.0f / dp() + 0.5f);
    ASSERT_NE(tile(key), nullptr);
    EXPECT_NEAR(screenBox(tile(key)).top - tileBefore.top, -50.0f * dp(), 2.0f);
    EXPECT_FALSE(anyPanelOpen());

    // A tap on the dragged tile's star, where it is drawn now, pins it.
    Rml::Element* star = tile(key, ".st");
    ASSERT_NE(star, nullptr);
    mouse.click(centre(screenBox(star)));
    frame();
    EXPECT_EQ(systems().systemFavourites, (std::vector<std::string>{key}));
}

TEST_P(SystemsListShellDragTest, ATapOpensTheSystemAndAStarTapPinsItToTheFavouritesBar) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    // A tap on the mail tile's star pins it; the bar shows its button.
    Rml::Element* star = tile("mail", ".st");
    ASSERT_NE(star, nullptr);
    mouse.click(centre(screenBox(star)));
    frame();
    EXPECT_EQ(systems().systemFavourites, (std::vector<std::string>{"mail"}));
    Rml::Element* bar = game->hudDoc ? game->hudDoc->GetElementById("favbar-in") : nullptr;
    ASSERT_NE(bar, nullptr);
    std::vector<Rml::Element*> buttons;
    bar->QuerySelectorAll(buttons, ".fb");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetAttribute("data-id", std::string()), "mail");
    EXPECT_TRUE(buttons[0]->IsVisible(true));
    EXPECT_FALSE(anyPanelOpen());

    // A drag of the grid that begins on the star pins nothing more.
    const SDL_FPoint grip = centre(screenBox(tile("mail", ".st")));
    mouse.drag(grip, {grip.x, grip.y - 40.0f * dp()}, 4);
    frame();
    EXPECT_EQ(systems().systemFavourites, (std::vector<std::string>{"mail"}));
    EXPECT_GT(systems().systemsScroll, 0.0f);

    // Right after that drag the bar's button opens the mail.
    bar->QuerySelectorAll(buttons, ".fb");
    ASSERT_FALSE(buttons.empty());
    mouse.click(centre(screenBox(buttons.back())));
    frame();
    EXPECT_TRUE(panelOpen("mail"));
    EXPECT_FALSE(windowShown());
    closeEveryWindow(*game, false);
    frame();

    // Back in the window, a plain tap on a tile opens its system.
    game->openSystems();
    frame();
    ASSERT_TRUE(windowShown());
    Rml::Element* mail = tile("mail");
    ASSERT_NE(mail, nullptr);
    mouse.click(centre(screenBox(mail)));
    frame();
    EXPECT_TRUE(panelOpen("mail"));
    EXPECT_FALSE(windowShown());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SystemsListShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::systems_list_shell_drag
