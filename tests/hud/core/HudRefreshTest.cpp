// The HUD's per-frame refresh: the fixed order of the windows' views, the
// HUD and labels documents shown with the map, a frame with nothing changed
// laying out nothing, the location box, the chat height, the ping, the toast
// and the temporary-bag button.
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/StartState.h"
#include "hud/HudRefresh.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/hud/core/HudCoreFixture.h"
#include "util/TestHooks.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class HudRefreshTest : public HudCoreTest {
protected:
    // The refresh and the interface's layout, without moving the game clock.
    void refresh() {
        game->refreshHud();
        ui.update();
    }
    std::string prop(const char* id, const char* name) {
        Rml::Element* e = game->hudDoc->GetElementById(id);
        return e ? e->GetLocalProperty(name) : std::string("<sem elemento>");
    }
    std::string inner(Rml::ElementDocument* doc, const char* id) {
        Rml::Element* e = doc ? doc->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // A length written in dp, as a number (-1 for anything else).
    static float dp(const std::string& text) {
        if (text.size() < 3 || text.compare(text.size() - 2, 2, "dp") != 0) return -1.0f;
        return std::stof(text);
    }
    void resize(int w, int h) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
        game->drawFrame();  // the renderer reads the new size
        ui.update();
    }
};

TEST_F(HudRefreshTest, ViewsRunInTheirFixedOrder) {
    const std::vector<std::string> expected = {
        "syncConfig", "syncBag",       "syncFlyToBag", "syncCharacter", "syncBattle",      "syncRevive",
        "syncCombat", "syncActorMenu", "syncTrade",    "syncMessenger", "syncSocial",      "syncSkills",
        "syncMarket", "syncCasino",    "syncSystemsMenu", "syncSysPanels", "syncTitles", "syncPet"};
    std::vector<std::string> names;
    for (const HudFrameView& v : hudFrameViews()) {
        names.emplace_back(v.name);
        EXPECT_NE(v.run, nullptr) << v.name;
    }
    EXPECT_EQ(names, expected);
}

TEST_F(HudRefreshTest, HudAndLabelsFollowTheMapAndTheHideKey) {
    makeGame(service.baseUrl());
    refresh();
    EXPECT_FALSE(ui.isDocumentVisible(game->hudDoc));  // the login screen
    enterMap();
    refresh();
    EXPECT_TRUE(ui.isDocumentVisible(game->hudDoc));
    ASSERT_NE(game->labelsDoc, nullptr);
    EXPECT_TRUE(ui.isDocumentVisible(game->labelsDoc));
    EXPECT_EQ(inner(game->hudDoc, "pname"), "Heroi");
    EXPECT_EQ(inner(game->hudDoc, "lvl"), "12");
    // The settings window open when the interface is hidden closes with it.
    game->hudAction("Config", "");
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_LALT));
    game->onKeyDown(SDLK_z);
    SDL_SetModState(KMOD_NONE);
    refresh();
    EXPECT_FALSE(ui.isDocumentVisible(game->hudDoc));
    EXPECT_FALSE(ui.isDocumentVisible(game->labelsDoc));
    EXPECT_FALSE(game->hud->settings.open);
}

TEST_F(HudRefreshTest, AnUnchangedFrameLaysOutNothing) {
    enterMap();
    for (int i = 0; i < 4; ++i) refresh();
    const long long before = ui.context()->layoutCount();
    for (int i = 0; i < 3; ++i) refresh();
    EXPECT_EQ(ui.context()->layoutCount(), before) << "a frame with nothing changed laid something out";
    // A change is written at the next frame, and only then.
    game->handleEvent({"qz:line", {{"ok", true}, {"lineId", 7}}});
    refresh();
    EXPECT_GT(ui.context()->layoutCount(), before);
    EXPECT_NE(inner(game->hudDoc, "loctext").find("Mundo 7"), std::string::npos);
}

// The HUD is drawn from its cached layer for as long as its paint version
// holds: whole frames of an idle map must leave it alone, and a change the
// player sees must paint it again in one frame only.
TEST_F(HudRefreshTest, AnIdleMapKeepsTheHudsPaintAndAChangePaintsItOnce) {
    enterMap();
    // Frames of a running game (update, interface, drawing) in which the HUD's
    // commands were painted again.
    auto repaintsOver = [&](int frames) {
        int repaints = 0;
        std::uint64_t last = game->hudDoc->paintVersion();
        for (int i = 0; i < frames; ++i) {
            frame();
            repaints += game->hudDoc->paintVersion() != last;
            last = game->hudDoc->paintVersion();
        }
        return repaints;
    };
    // The first answers, the layout and the first frame-rate figure, then
    // one drawn frame that paints what they changed.
    for (int i = 0; i < 40; ++i) stepUndrawn();
    frame();
    EXPECT_EQ(repaintsOver(45), 0) << "an idle map painted the HUD again";
    struct Change {
        const char* what;
        std::string name;
        json args;
    };
    const std::vector<Change> changes = {
        {"hit points", "onInitViewProp", json::array({{{"hp", 50}, {"hpMax", 200}}})},
        {"a chat line", "onSay", json::array({{{"msg", "oi"}, {"name", "Ana"}, {"channelId", 1}}})},
        {"the world line", "qz:line", {{"ok", true}, {"lineId", 7}}},
    };
    for (const Change& c : changes) {
        game->handleEvent({c.name, c.args});
        EXPECT_EQ(repaintsOver(10), 1) << c.what;
    }
}

TEST_F(HudRefreshTest, LocationBoxWidthFollowsItsText) {
    enterMap();
    game->handleEvent({"qz:line", {{"ok", true}, {"lineId", 2}}});
    refresh();
    // "Mundo 2" (7 bytes), "Orvel" (5), "500,400" (7): (7 + 5 + 7 + 5) × 5.9 + 30 = 171.6.
    EXPECT_FLOAT_EQ(dp(prop("locbar", "width")), 171.0f);
    EXPECT_FLOAT_EQ(dp(prop("loctext", "width")), 147.0f);
    // (The document keeps the no-break spaces as characters.)
    EXPECT_EQ(inner(game->hudDoc, "loctext"),
              "<span class=\"lw\">Mundo 2</span><span class=\"ls\">\u00a0\u00a0|\u00a0\u00a0</span>Orvel\u00a0\u00a0"
              "<span class=\"lp\">500,400</span>");
}

TEST_F(HudRefreshTest, ChatHeightByStepAndWindow) {
    struct Row {
        int width, height, step;
        float heightDp;           // the window's height as the interface sees it
        float box, log, buttons;  // dp
    };
    // A small window holds the stage at its smallest fit: 400 dp tall.
    const int small = static_cast<int>(std::lround(400.0f * Ui::kMinStageFit));
    const std::vector<Row> rows = {
        {1280, 720, 4, 720.0f, 258.0f, 232.0f, 289.0f},  // 20 lines
        {1280, 720, 0, 720.0f, 60.8f, 34.8f, 91.8f},     // 3 lines
        {1280, 720, 1, 720.0f, 84.0f, 58.0f, 115.0f},    // 5 lines
        {320, small, 4, 400.0f, 246.4f, 220.4f, 277.4f},  // the window fits 19 lines
        {320, small, 3, 400.0f, 188.4f, 162.4f, 219.4f},  // 14 lines
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height) + " step " + std::to_string(r.step));
        enterMap();
        resize(r.width, r.height);
        ASSERT_NEAR(static_cast<float>(r.height) / ui.dpRatio(), r.heightDp, 1.0f);
        for (int i = 0; i < 4; ++i) game->hudAction("chat-collapse", "");
        for (int i = 0; i < r.step; ++i) game->hudAction("chat-expand", "");
        refresh();
        EXPECT_FLOAT_EQ(dp(prop("cbox", "height")), r.box);
        EXPECT_FLOAT_EQ(dp(prop("clog", "height")), r.log);
        for (const char* id : {"cmin", "c-exp", "c-col", "c-clr", "c-lock"}) EXPECT_FLOAT_EQ(dp(prop(id, "bottom")), r.buttons) << id;
    }
}

TEST_F(HudRefreshTest, PingShowsTheMiddleSampleEveryFifteenSeconds) {
    enterMap();
    auto ping = [&](int ms) { game->handleEvent({"qz:state", {{"pingMs", ms}, {"posX", 500}, {"posY", 400}}}); };
    ping(50);
    refresh();
    EXPECT_EQ(inner(game->hudDoc, "ping"), "Ping: 50 ms");  // the first sample at once
    for (int ms : {40, 300, 80}) {
        ping(ms);
        game->update(1.0);
    }
    EXPECT_EQ(inner(game->hudDoc, "ping"), "Ping: 50 ms");
    game->update(13.0);
    EXPECT_EQ(inner(game->hudDoc, "ping"), "Ping: 50 ms");  // 15 s have not passed at that frame
    refresh();
    EXPECT_EQ(inner(game->hudDoc, "ping"), "Ping: 80 ms");
    EXPECT_EQ(prop("ping", "color"), "#3ee65a");
    ping(80);  // equal to the previous sample: not recorded again
    game->update(1.0);
    for (int ms : {300, 80}) {
        ping(ms);
        game->update(1.0);
    }
    game->update(14.0);
    refresh();
    EXPECT_EQ(inner(game->hudDoc, "ping"), "Ping: 300 ms");  // the upper of the two middle values
    EXPECT_EQ(prop("ping", "color"), "#ff3b3b");
}

TEST_F(HudRefreshTest, ToastShowsForItsTimeWithoutMarkup) {
    enterMap();
    game->showToast("Oi <b>mundo</b>");
    refresh();
    ASSERT_NE(game->hud->toastDoc, nullptr);
    EXPECT_EQ(inner(game->hud->toastDoc, "toast"), "Oi mundo");
    EXPECT_TRUE(game->hud->toastDoc->GetElementById("toast")->IsClassSet("on"));
    game->update(2.6);
    refresh();
    EXPECT_EQ(inner(game->hud->toastDoc, "toast"), "");
    EXPECT_FALSE(game->hud->toastDoc->GetElementById("toast")->IsClassSet("on"));
}

TEST_F(HudRefreshTest, ToastHoldKeepsTheText) {
    setEnv("QZ_TOAST_HOLD", "1");
    enterMap();
    game->showToast("fica");
    game->update(5.0);
    refresh();
    EXPECT_EQ(inner(game->hud->toastDoc, "toast"), "fica");
}

TEST_F(HudRefreshTest, TemporaryBagButtonCountAndPulse) {
    enterMap();
    settleInventory();
    auto tempBag = [&](int n) {
        json list = json::array();
        for (int i = 0; i < n; ++i) list.push_back(json{{"instanceId", i + 1}});
        game->handleEvent({"qz:inventory", {{"inventory", {{"items", json::array()}, {"tempBag", list}}}}});
    };
    tempBag(2);
    refresh();
    EXPECT_EQ(prop("tempbag", "display"), "block");
    EXPECT_EQ(inner(game->hudDoc, "tb-n"), "2");
    ASSERT_EQ(game->gameTime, 0.0);
    EXPECT_FLOAT_EQ(std::stof(prop("tb-glow", "opacity")), 0.0f);
    game->update(0.8);
    refresh();
    // Half the 1.6 s period after the start: the peak, 0.32.
    EXPECT_FLOAT_EQ(std::stof(prop("tb-glow", "opacity")), 0.32f);
    tempBag(0);
    refresh();
    EXPECT_EQ(prop("tempbag", "display"), "none");
    const std::string glow = prop("tb-glow", "opacity");
    game->update(0.3);
    EXPECT_EQ(prop("tb-glow", "opacity"), glow) << "a hidden button's glow is not written";
}

TEST_F(HudRefreshTest, TemporaryBagButtonDrag) {
    enterMap();
    settleInventory();
    game->start->lastMouseButton = 1;
    game->handleEvent({"qz:inventory", {{"inventory", {{"tempBag", json::array({json{{"instanceId", 1}}})}}}}});
    refresh();
    Rml::Element* button = game->hudDoc->GetElementById("tempbag");
    ASSERT_NE(button, nullptr);
    // Pressed where it is drawn: its block of the HUD is scaled.
    const ScreenBox drawn = screenBox(button);
    const float x = drawn.left + 4, y = drawn.top + 4;
    // A press and release without moving stays a click and saves nothing.
    EXPECT_FALSE(dragTempBagButton(*game, 0, x, y));
    EXPECT_FALSE(dragTempBagButton(*game, 2, x, y));
    EXPECT_FALSE(std::filesystem::exists(cache / "hud.json"));
    // A drag moves the button and saves its place.
    EXPECT_FALSE(dragTempBagButton(*game, 0, x, y));
    EXPECT_TRUE(dragTempBagButton(*game, 1, x - 40, y + 30));
    EXPECT_TRUE(dragTempBagButton(*game, 2, x - 40, y + 30));
    const json saved = json::parse(readFile(cache / "hud.json"));
    ASSERT_TRUE(saved["tempBagPos"].is_array());
    EXPECT_NE(prop("tempbag", "left"), "");
    EXPECT_EQ(prop("tempbag", "right"), "auto");
    EXPECT_EQ(game->hud->tempBagDragEnd, game->gameTime);
}

}  // namespace
}  // namespace qz::test
