// The HUD's own drags as the player's mouse makes them, at the client's
// window sizes: queued mouse events through the shell's routing move the
// quest guide by its title, and, in the layout editor the player opens from
// the settings window, take a block of the map or of the battle to another
// place of the window. The player sees the block where the drag left it
// (the battle's in the next fight too), the settings file keeps the place, a
// press that does not move far enough moves nothing, a button pressed to
// take its block does not act, and nothing of it reaches the service (no
// walk, no use of a hotbar slot).
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudGeometry.h"
#include "hud/HudLayout.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "world/WorldState.h"

namespace qz::test::hud_shell_drag {
namespace {

using json = nlohmann::json;

SDL_FPoint centre(const ScreenBox& b) { return {(b.left + b.right) / 2.0f, (b.top + b.bottom) / 2.0f}; }

class HudShellDragTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        GameTest::SetUp();
        enterMap();
        sentBefore = sentMethods();
    }

    // A game on the fake service, in the map with the HUD shown.
    void enterMap() {
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        // One accepted quest, so that the guide and its title show.
        game->handleEvent({"onQuestGuideSync",
                           json::array({{{"accepted", json::array({{{"qid", 1}, {"name", "Ronda"}, {"takeDate", 0}}})}}})});
        // The map's loading screen stands over the HUD until it has faded out.
        for (int i = 0; i < 20; ++i) frame(1.0);
        ASSERT_EQ(renderer.windowWidth, GetParam().x);
    }

    float dp() const { return std::max(ui.dpRatio(), 0.5f); }
    HudState& hud() { return *game->hud; }
    Rml::Element* hudElement(const char* id) { return game->hudDoc ? game->hudDoc->GetElementById(id) : nullptr; }
    Rml::Element* configControl(const std::string& act, const std::string& id = "") {
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        return game->configDoc ? game->configDoc->QuerySelector(selector) : nullptr;
    }
    // The player opens the layout editor: the HUD's tools button, the
    // settings' interface tab, its "Alterar HUD".
    void openEditorAsAPlayer(QueuedMouse& mouse) {
        Rml::Element* tools = game->hudDoc->QuerySelector("[data-act=\"Ferramentas\"]");
        ASSERT_NE(tools, nullptr);
        mouse.click(centre(screenBox(tools)));
        ASSERT_TRUE(hud().settings.open);
        Rml::Element* tab = configControl("cfgtab", "5");
        ASSERT_NE(tab, nullptr);
        mouse.click(centre(screenBox(tab)));
        Rml::Element* edit = configControl("edit");
        ASSERT_NE(edit, nullptr);
        mouse.click(centre(screenBox(edit)));
        ASSERT_TRUE(hud().hudEditorOpen);
        frame();
    }
    json savedSettings() { return json::parse(readFile(cache / "hud.json"), nullptr, false); }
    // The saved place of a block in the active saved layout: {dx, dy}, or null.
    json savedOffset(const char* block, const char* group = "blocks") {
        const json s = savedSettings();
        if (!s.is_object() || !s.contains("hudLayouts") || !s["hudLayouts"].is_array()) return nullptr;
        const int active = s.value("hudActive", -1);
        if (active < 0 || active >= static_cast<int>(s["hudLayouts"].size())) return nullptr;
        const json& layout = s["hudLayouts"][static_cast<std::size_t>(active)];
        if (!layout.contains(group) || !layout[group].contains(block)) return json::array({0.0, 0.0});
        const json& b = layout[group][block];
        return json::array({b.value("dx", 0.0), b.value("dy", 0.0)});
    }
    // The methods the service received so far, but the marker and the
    // map's own polls, which come by the clock whatever the player does.
    std::multiset<std::string> sentMethods() {
        std::multiset<std::string> out;
        for (const json& b : rpcsUpToMarker(*game, service)) {
            const std::string method = b.value("method", "");
            if (method != "marcador" && method != "syncMyLongBuffs" && method != "destinyEncounter") out.insert(method);
        }
        return out;
    }
    std::vector<std::string> sentSinceStart() {
        std::multiset<std::string> now = sentMethods();
        for (const std::string& m : sentBefore)
            if (auto it = now.find(m); it != now.end()) now.erase(it);
        return {now.begin(), now.end()};
    }
    void expectBoxMoved(const ScreenBox& before, const ScreenBox& after, SDL_FPoint by) {
        // Events carry whole pixels.
        EXPECT_NEAR(after.left - before.left, by.x, 2.0f);
        EXPECT_NEAR(after.top - before.top, by.y, 2.0f);
    }

    // A fight with one opponent, the player's turn to command; frames until
    // the element shows.
    void startFight(Rml::Element* until) {
        const json fighters = {{"0", {{"type", 1}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                               {"10", {{"type", 2}, {"id", 101}, {"cid", 101}, {"name", "Heroi"}, {"hp", 500}, {"hpMax", 500}}}};
        game->handleEvent({"onBattleStart", json::array({{{"battleFieldId", "b-1"}, {"cList", fighters}}})});
        game->handleEvent({"onCmdReady", json::array({1, -1, json::array()})});
        for (int i = 0; i < 60 && !until->IsVisible(true); ++i) frame(0.1);
        ASSERT_TRUE(game->battle->battleOpen);
    }

    FakeService service;
    std::multiset<std::string> sentBefore;
};

TEST_P(HudShellDragTest, TheGuideFollowsItsTitle) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    Rml::Element* title = hudElement("guide-title");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->IsVisible(true));
    ASSERT_TRUE(hud().hudLayouts.empty());
    const ScreenBox start = screenBox(title);
    const SDL_FPoint grip = centre(start);

    // A press with a move short of the threshold (6 dp) moves nothing.
    mouse.move(grip);
    mouse.press(grip);
    mouse.move({grip.x + std::floor(4.0f * dp()), grip.y}, SDL_BUTTON_LMASK);
    mouse.release({grip.x + std::floor(4.0f * dp()), grip.y});
    const ScreenBox still = screenBox(title);
    EXPECT_NEAR(still.left, start.left, 0.5f);
    EXPECT_NEAR(still.top, start.top, 0.5f);
    EXPECT_FALSE(hud().edit.guideDragging);

    // A drag: the guide follows; the built-in layout gives way to a personal one.
    const SDL_FPoint by{std::round(-150.0f * dp()), std::round(60.0f * dp())};
    mouse.drag(grip, {grip.x + by.x, grip.y + by.y}, 4);
    expectBoxMoved(start, screenBox(title), by);
    EXPECT_FALSE(hud().edit.guideDragging);
    ASSERT_EQ(hud().hudLayouts.size(), 1u);
    EXPECT_EQ(hud().hudLayouts[0].name, "Meu HUD");
    EXPECT_EQ(hud().hudActive, 0);
    const json saved = savedSettings();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["hudLayouts"][0]["name"], "Meu HUD") << saved.dump();
    const json offset = savedOffset("b-guide");
    ASSERT_TRUE(offset.is_array()) << saved.dump();
    EXPECT_NEAR(offset[0].get<double>(), by.x / dp(), 1.0);
    EXPECT_NEAR(offset[1].get<double>(), by.y / dp(), 1.0);

    // A plain click on the title where it now stands moves it no further.
    const ScreenBox moved = screenBox(title);
    mouse.click(centre(moved));
    EXPECT_NEAR(screenBox(title).left, moved.left, 0.5f);
    EXPECT_NEAR(screenBox(title).top, moved.top, 0.5f);
    EXPECT_EQ(hud().hudLayouts.size(), 1u);

    // Dragged on past the window's corner, in the layout now active: the
    // guide stops at the corner, and no other layout is made.
    mouse.drag(centre(moved), {1.0f, 1.0f}, 4);
    Rml::Element* bar = hudElement("guide-bg");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(screenBox(bar).left, 0.0f, 1.5f);
    EXPECT_NEAR(screenBox(bar).top, 0.0f, 1.5f);
    EXPECT_EQ(hud().hudLayouts.size(), 1u);
    EXPECT_EQ(hud().hudActive, 0);

    // Folded to its title bar and dragged past the far corner: the bar
    // stops at the window's right and bottom edges.
    Rml::Element* fold = hudElement("guide-col");
    ASSERT_NE(fold, nullptr);
    mouse.click(centre(screenBox(fold)));
    ASSERT_TRUE(game->world->layout.guideCollapsed);
    const SDL_Point size = GetParam();
    mouse.drag(centre(screenBox(title)), {static_cast<float>(size.x - 1), static_cast<float>(size.y - 1)}, 4);
    EXPECT_NEAR(screenBox(bar).right, static_cast<float>(size.x), 1.5f);
    EXPECT_NEAR(screenBox(bar).bottom, static_cast<float>(size.y), 1.5f);
    // The character stayed where it was: nothing walked.
    EXPECT_EQ(sentSinceStart(), std::vector<std::string>{});
}

TEST_P(HudShellDragTest, TheEditorMovesTheBlockThePlayerDrags) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    openEditorAsAPlayer(mouse);

    // Blocks whose parts take clicks outside the editor, each gripped by one
    // of them and dragged where no other block lies at either size.
    struct BlockCase {
        int id;
        const char* grip;    // the part pressed
        const char* key;     // the block in the settings file
        SDL_FPoint byDp;     // the drag
    };
    const BlockCase cases[] = {
        {6, "#hs-3", "b-hotbar", {-100.0f, 20.0f}},
        {7, "[data-act=\"Bolsa\"]", "b-nav", {-100.0f, -20.0f}},
    };
    std::vector<ScreenBox> starts, ends;
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.key);
        Rml::Element* part = game->hudDoc->QuerySelector(c.grip);
        ASSERT_NE(part, nullptr);
        const ScreenBox start = screenBox(part);
        starts.push_back(start);
        const SDL_FPoint grip = centre(start);

        // A press with a 3-pixel move selects the block, moves nothing and
        // does not act as a click on the part.
        mouse.move(grip);
        mouse.press(grip);
        mouse.move({grip.x + 3.0f, grip.y}, SDL_BUTTON_LMASK);
        mouse.release({grip.x + 3.0f, grip.y});
        EXPECT_EQ(hud().hudEditSelected, c.id);
        EXPECT_NEAR(screenBox(part).left, start.left, 0.5f);
        EXPECT_NEAR(screenBox(part).top, start.top, 0.5f);
        EXPECT_FALSE(game->world->layout.hudDragging);
        EXPECT_FALSE(game->inventoryState->bagOpen);
        EXPECT_EQ(hud().toastText, "");
        EXPECT_TRUE(hud().hudEditorOpen);

        // At 4 pixels it follows, by just as much.
        const SDL_FPoint nudged{grip.x - 4.0f, grip.y};
        mouse.move(grip);
        mouse.press(grip);
        mouse.move(nudged, SDL_BUTTON_LMASK);
        mouse.release(nudged);
        const ScreenBox after4 = screenBox(part);
        EXPECT_NEAR(after4.left - start.left, -4.0f, 0.6f);
        // The navigation bar stands a little past the bottom edge at first:
        // the editor's first move brings it inside its 2-pixel margin.
        EXPECT_LE(std::fabs(after4.top - start.top), 2.0f * dp() + 0.5f);

        // The drag: the block follows the pointer from where it stood.
        const SDL_FPoint by{std::round(c.byDp.x * dp()), std::round(c.byDp.y * dp())};
        mouse.drag(nudged, {grip.x + by.x, grip.y + by.y}, 4);
        expectBoxMoved(after4, screenBox(part), {by.x + 4.0f, by.y});
        EXPECT_FALSE(game->world->layout.hudDragging);
        EXPECT_EQ(hud().toastText, "");
        ends.push_back(screenBox(part));
    }

    // "Salvar layout" keeps them: the blocks stay, the settings file has them.
    Rml::Element* save = game->configDoc->GetElementById("e-save");
    ASSERT_NE(save, nullptr);
    mouse.click(centre(screenBox(save)));
    EXPECT_FALSE(hud().hudEditorOpen);
    ASSERT_EQ(hud().hudLayouts.size(), 1u);
    EXPECT_EQ(hud().hudLayouts[0].name, "Layout 1");
    EXPECT_EQ(hud().hudActive, 0);
    frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const BlockCase& c = cases[i];
        SCOPED_TRACE(c.key);
        const ScreenBox now = screenBox(game->hudDoc->QuerySelector(c.grip));
        EXPECT_NEAR(now.left, ends[i].left, 0.5f);
        EXPECT_NEAR(now.top, ends[i].top, 0.5f);
        // The file keeps the offset the player sees (dp).
        const json offset = savedOffset(c.key);
        ASSERT_TRUE(offset.is_array()) << savedSettings().dump();
        EXPECT_NEAR(offset[0].get<double>(), (now.left - starts[i].left) / dp(), 0.5);
        EXPECT_NEAR(offset[1].get<double>(), (now.top - starts[i].top) / dp(), 0.5);
        EXPECT_GT(std::fabs(offset[0].get<double>()), 50.0);
    }
    // No slot was used, nothing walked, no window opened.
    EXPECT_EQ(sentSinceStart(), std::vector<std::string>{});
    EXPECT_FALSE(game->inventoryState->bagOpen);

    // The next start of the client shows the blocks where they were left.
    game.reset();
    enterMap();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        const ScreenBox now = screenBox(game->hudDoc->QuerySelector(cases[i].grip));
        EXPECT_NEAR(now.left, ends[i].left, 0.5f);
        EXPECT_NEAR(now.top, ends[i].top, 0.5f);
    }
}

TEST_P(HudShellDragTest, AnEditorDragLetGoOverTheEditorsPanelEnds) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    openEditorAsAPlayer(mouse);
    Rml::Element* dock = game->configDoc->GetElementById("dock");
    ASSERT_NE(dock, nullptr);
    // The chat block, gripped low on its left, clear of the editor's panel,
    // goes up through free space, then the pointer goes on over the panel
    // (the block stops short of the guide) and is let go there.
    const HudBox chat = hudSlotRect(*game, 9, true);
    const SDL_FPoint grip{std::round((chat.x + 100.0f) * dp()), std::round((chat.y + chat.height - 60.0f) * dp())};
    ASSERT_LT(grip.x, screenBox(dock).left);
    const float up = std::round(100.0f * dp());
    mouse.move(grip);
    mouse.press(grip);
    for (int i = 1; i <= 3; ++i) mouse.move({grip.x, grip.y - up * static_cast<float>(i) / 3.0f}, SDL_BUTTON_LMASK);
    EXPECT_EQ(hud().hudEditSelected, 9);
    EXPECT_NEAR(hudSlotRect(*game, 9, true).y - chat.y, -up / dp(), 1.0f);
    const SDL_FPoint over = centre(screenBox(dock));
    mouse.move({(grip.x + over.x) / 2.0f, (grip.y - up + over.y) / 2.0f}, SDL_BUTTON_LMASK);
    mouse.move(over, SDL_BUTTON_LMASK);
    mouse.release(over);
    // The panel kept the release; the drag ended all the same.
    EXPECT_FALSE(game->world->layout.hudDragging);
    const HudBox left = hudSlotRect(*game, 9, true);
    // The pointer goes on without its button: the block stays.
    mouse.move({over.x, grip.y});
    mouse.move(grip);
    const HudBox after = hudSlotRect(*game, 9, true);
    EXPECT_FLOAT_EQ(after.x, left.x);
    EXPECT_FLOAT_EQ(after.y, left.y);
    EXPECT_TRUE(hud().hudEditorOpen);
}

TEST_P(HudShellDragTest, TheEditorsBattleTabMovesTheBattleCommands) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    openEditorAsAPlayer(mouse);
    Rml::Element* tab = game->configDoc->GetElementById("tab-b");
    ASSERT_NE(tab, nullptr);
    mouse.click(centre(screenBox(tab)));
    ASSERT_TRUE(hud().hudEditBattleSet);
    Rml::ElementDocument* battle = game->battle->battleDoc;
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(ui.isDocumentVisible(battle)) << "the battle blocks are shown to be placed";
    // The commands block, gripped by its "Atacar" button.
    Rml::Element* attack = battle->QuerySelector("[data-act=\"b-attack\"]");
    ASSERT_NE(attack, nullptr);
    const ScreenBox start = screenBox(attack);
    const SDL_FPoint grip = centre(start);
    mouse.click(grip);
    EXPECT_EQ(hud().hudEditSelected, 100);
    EXPECT_EQ(hud().toastText, "") << "the button acted in the editor";
    const SDL_FPoint by{std::round(-120.0f * dp()), std::round(-60.0f * dp())};
    mouse.drag(grip, {grip.x + by.x, grip.y + by.y}, 4);
    expectBoxMoved(start, screenBox(attack), by);
    EXPECT_FALSE(game->world->layout.hudDragging);

    mouse.click(centre(screenBox(game->configDoc->GetElementById("e-save"))));
    EXPECT_FALSE(hud().hudEditorOpen);
    const json offset = savedOffset("bt-cmd", "battle");
    ASSERT_TRUE(offset.is_array()) << savedSettings().dump();
    EXPECT_NEAR(offset[0].get<double>(), by.x / dp(), 1.0);
    EXPECT_NEAR(offset[1].get<double>(), by.y / dp(), 1.0);
    EXPECT_EQ(sentSinceStart(), std::vector<std::string>{});

    // In the next fight the commands stand where the player put them.
    startFight(attack);
    ASSERT_TRUE(attack->IsVisible(true));
    expectBoxMoved(start, screenBox(attack), by);
}

TEST_P(HudShellDragTest, ASavedBattleLayoutHoldsInAFight) {
    // The settings file of an earlier session: the commands block moved.
    game.reset();
    std::ofstream(cache / "hud.json") << json{{"hudActive", 0},
                                              {"hudLayouts", json::array({{{"name", "Luta"},
                                                                           {"battle", {{"bt-cmd", {{"dx", -120}, {"dy", -60}}}}}}})}}
                                             .dump();
    enterMap();
    ASSERT_EQ(hud().hudLayouts.size(), 1u);
    ASSERT_NE(game->battle->battleDoc, nullptr);
    Rml::Element* menu = game->battle->battleDoc->GetElementById("menu");
    ASSERT_NE(menu, nullptr);
    startFight(menu);
    ASSERT_TRUE(menu->IsVisible(true));
    // Its default place, in the window's dp, moved by the layout.
    const HudBox home = hudItemRect(*game, 0, false);
    EXPECT_NEAR(screenBox(menu).left, (home.x - 120.0f) * dp(), 1.5f);
    EXPECT_NEAR(screenBox(menu).top, (home.y - 60.0f) * dp(), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::hud_shell_drag
