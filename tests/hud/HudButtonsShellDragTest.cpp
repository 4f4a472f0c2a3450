// The HUD's movable buttons as the player's mouse moves them, at the
// client's window sizes: queued mouse events through the shell's routing
// take the mail button and the temporary bag's button to another place of
// the window. The player sees the button where the drag left it, the place
// is kept in the client settings, the drag opens nothing, and a plain click
// on the button afterwards still opens its window.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/GameLinks.h"
#include "panels/SysPanel.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"

namespace qz::test::hud_buttons_shell_drag {
namespace {

using json = nlohmann::json;

struct ButtonCase {
    const char* element;     // the HUD's button
    const char* panel;       // the window its click opens
    const char* settingKey;  // where the client settings keep its place
};

constexpr ButtonCase kButtons[] = {
    {"mail", "mail", "mailPos"},
    {"tempbag", "tempbag", "tempBagPos"},
};

class HudButtonsShellDragTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->setScreenState(kScreenMap);
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        // One item waits in the temporary bag, so that its button shows.
        game->handleEvent({"qz:inventory", json{{"inventory", json::parse(R"({
            "items": [], "tempBag": [{"instanceId": 7001, "templateId": 21001, "name": "Poção", "stackNum": 1}],
            "slotCapacity": 294, "openSlotCapacity": 120})")}}});
        game->gameTime = 20.0;
        frame();
        frame();
    }

    bool panelOpen(const std::string& name) {
        auto it = game->sysPanels.find(name);
        return it != game->sysPanels.end() && it->second && it->second->open;
    }
    json savedSettings() {
        const std::string text = readFile(cache / "hud.json");
        return json::parse(text, nullptr, false);
    }
};

TEST_P(HudButtonsShellDragTest, TheButtonGoesWhereTheDragLeavesIt) {
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const float d = std::max(ui.dpRatio(), 0.5f);
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(c.element);
        Rml::Element* button = game->hudDoc->GetElementById(c.element);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsVisible(true));
        const ScreenBox before = screenBox(button);
        const SDL_FPoint grip{(before.left + before.right) / 2.0f, (before.top + before.bottom) / 2.0f};
        const SDL_FPoint to{grip.x - 160.0f * d, grip.y + 120.0f * d};
        mouse.drag(grip, to, 4);

        const ScreenBox after = screenBox(button);
        // Events carry whole pixels, the place is kept as a fraction.
        EXPECT_NEAR(after.left - before.left, to.x - grip.x, 3.0f);
        EXPECT_NEAR(after.top - before.top, to.y - grip.y, 3.0f);
        EXPECT_FALSE(game->hud->mailDragArmed);
        EXPECT_FALSE(game->hud->tempBagDragArmed);
        EXPECT_FALSE(panelOpen(c.panel)) << "the drag ended as a click";
        const json saved = savedSettings();
        ASSERT_TRUE(saved.is_object());
        const json* place = saved.contains(c.settingKey) ? &saved[c.settingKey] : nullptr;
        ASSERT_TRUE(place && place->is_array() && place->size() == 2u) << saved.dump();
        for (const json& v : *place) EXPECT_TRUE(v.is_number() && v.get<double>() > 0.0 && v.get<double>() < 1.0);

        // Past the moment a drag's release could pass for a click, a click
        // on the button where it now stands opens its window.
        for (int i = 0; i < 12; ++i) frame();
        const ScreenBox now = screenBox(button);
        mouse.click({(now.left + now.right) / 2.0f, (now.top + now.bottom) / 2.0f});
        EXPECT_TRUE(panelOpen(c.panel));
        const ScreenBox still = screenBox(button);
        EXPECT_NEAR(still.left, now.left, 0.5f) << "a click moved the button";
        closeEveryWindow(*game, false);
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudButtonsShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::hud_buttons_shell_drag
