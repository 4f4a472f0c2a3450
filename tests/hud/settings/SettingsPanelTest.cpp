// The settings window on the real document: opened on entering the map by
// its hook, driven by clicks on its elements and change events of its
// sliders, and read back from the document and the settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "hud/settings/Settings.h"
#include "rml/Rml.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Drives the window the way a player does: openOn() builds the game and brings the window up,
// press() and slide() act on elements and then run a frame, and text(), hasClass() and savedFile()
// read the result back. Those readers depend on that frame to see the document in step with the
// game.
class SettingsPanelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Set before a game exists, so the hook is in place when the map is entered.
        setEnv("QZ_CFG_OPEN", "1");
    }

    // A game on the platform, in the map with the settings window open.
    void openOn(const std::string& platform = "linux") {
        // The game is built here directly so that a test can choose the platform. If one already
        // exists, the new one is constructed before the old one is destroyed, so a test that opens
        // twice resets the pointer first.
        game = std::make_unique<Game>(renderer, ui, "http://127.0.0.1:9", cache.string() + "/", platform, "segredo-local");
        game->handleEvent({"qz:entered", json::object()});
        frame();
        ASSERT_NE(game->configDoc, nullptr);
        ASSERT_TRUE(ui.isDocumentVisible(game->configDoc));
    }

    // Without an id the selector uses the act alone and yields the first match. The result is null
    // when nothing matches, which tests use to show that a control is absent. The element is
    // looked up anew on each call, so no pointer is kept across frames.
    Rml::Element* control(const std::string& act, const std::string& id) {
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        return game->configDoc->QuerySelector(selector);
    }
    // A click on the element of the document that carries the act and id.
    void press(const std::string& act, const std::string& id = "") {
        Rml::Element* target = control(act, id);
        // A fatal assertion leaves only this helper, which is enough to keep a null target from
        // being clicked.
        ASSERT_NE(target, nullptr) << act << " " << id;
        target->Click();
        frame();
    }
    // Sends the change event with free text, so a test can deliver values a real slider could not
    // produce, such as "nan" or numbers far outside its range. The input's id must exist in the
    // document.
    void slide(const std::string& input, const std::string& text) {
        game->configDoc->GetElementById(input)->DispatchEvent("change", {{"value", text}});
        frame();
    }
    // The id must exist; unlike hasClass(), this does not check for a missing element.
    std::string text(const std::string& id) { return game->configDoc->GetElementById(id)->GetInnerRML(); }
    bool hasClass(const std::string& id, const std::string& name) {
        Rml::Element* e = game->configDoc->GetElementById(id);
        return e && e->IsClassSet(name);
    }
    // With exceptions turned off, text that does not parse yields a discarded value instead of
    // throwing.
    json savedFile() { return json::parse(readFile(cache / "hud.json"), nullptr, false); }
};

TEST_F(SettingsPanelTest, SlidersRoundClampShowAndSave) {
    struct Case {
        const char* input;
        const char* typed;
        // A pointer to member lets one table cover several int settings. It is read with
        // (*game).*setting, since unique_ptr offers no ->* operator.
        int Game::*setting;
        const char* key;
        int stored;
        const char* shown;
        const char* label;
    };
    // Fractions round to the nearest whole number with halves going up, so 4.5 gives 5 and 55.5
    // gives 56, then the range applies: 20 to 120 for fps, at most 10 for speed. "nan" comes after
    // 120 on purpose of order: the result 20 shows it falls to the lower end and does not keep the
    // old value.
    const Case cases[] = {
        {"r-fps", "7", &Game::fpsCap, "fps", 20, "20", "v-fps"},
        {"r-fps", "119.6", &Game::fpsCap, "fps", 120, "120", "v-fps"},
        {"r-fps", "nan", &Game::fpsCap, "fps", 20, "20", "v-fps"},
        {"r-speed", "4.5", &Game::speed, "speed", 5, "5", "v-speed"},
        {"r-speed", "1e308", &Game::speed, "speed", 10, "10", "v-speed"},
        {"r-music", "-3", &Game::musicVolume, "musicVol", 0, "0%", "v-music"},
        {"r-sfx", "55.5", &Game::sfxVolume, "sfxVol", 56, "56%", "v-sfx"},
    };
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " <- " + c.typed);
        slide(c.input, c.typed);
        EXPECT_EQ((*game).*c.setting, c.stored);
        EXPECT_EQ(text(c.label), c.shown);
        EXPECT_EQ(savedFile()[c.key], c.stored);
        EXPECT_TRUE(game->hud->settings.uploadPending);
    }
}

TEST_F(SettingsPanelTest, BattleZoomSliderRoundsToFiveAndClamps) {
    openOn();
    // The slider goes to the nearest step of five, so 93 becomes 95, while the settings file
    // reader rounds down. The range is 50 to 130. Text that is no number gives the lower end,
    // which is visible because 999 has just set 130.
    for (const auto& [typed, zoom] : std::vector<std::pair<std::string, int>>{{"93", 95}, {"12", 50}, {"999", 130}, {"x", 50}}) {
        slide("r-bzoom", typed);
        EXPECT_EQ(game->battleZoom, zoom) << typed;
        EXPECT_EQ(text("v-bzoom"), std::to_string(zoom) + "%") << typed;
        EXPECT_EQ(savedFile()["battleZoom"], zoom) << typed;
    }
}

// Buttons, slider and label all show the one fpsCap, so a change made through either control must
// reach the other.
TEST_F(SettingsPanelTest, FrameRatePresetMarksItsButtonAndMovesTheSlider) {
    openOn();
    press("fps-preset", "45");
    EXPECT_EQ(game->fpsCap, 45);
    EXPECT_TRUE(control("fps-preset", "45")->IsClassSet("on"));
    EXPECT_FALSE(control("fps-preset", "60")->IsClassSet("on"));
    EXPECT_EQ(getValueById(game->configDoc, "r-fps"), "45");
    EXPECT_EQ(text("v-fps"), "45");
    // The slider moves the presets too.
    slide("r-fps", "30");
    EXPECT_TRUE(control("fps-preset", "30")->IsClassSet("on"));
    EXPECT_FALSE(control("fps-preset", "45")->IsClassSet("on"));
}

TEST_F(SettingsPanelTest, TabsAreClampedAndShowTheirOwnPage) {
    struct Case {
        const char* id;
        int tab;
        const char* title;
    };
    // Leading digits count, so "2abc" is tab 2; text without any gives tab 0, and numbers are
    // clamped to 0..5. "x" follows tab 3, so the 0 cannot be a tab left over from before.
    const Case cases[] = {{"9", 5, "Interface"}, {"-2", 0, "Gráfico"}, {"3", 3, "Som"}, {"x", 0, "Gráfico"}, {"2abc", 2, "Exibição"}};
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The tab buttons carry the ids "0".."5"; other ids arrive from other callers.
        configAction(*game, "cfgtab", c.id);
        // A direct call does not run a frame as press() does, so the document is brought up to
        // date here.
        frame();
        EXPECT_EQ(game->hud->settings.tab, c.tab);
        EXPECT_EQ(text("pg-title"), c.title);
        // Checking all six buttons and pages shows that the previous tab was switched off as well
        // as the new one on.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(hasClass("ct" + std::to_string(i), "on"), i == c.tab) << i;
            EXPECT_EQ(game->configDoc->GetElementById("pg" + std::to_string(i))->GetProperty("display"),
                      i == c.tab ? "block" : "none")
                << i;
        }
    }
    press("cfgtab", "1");
    EXPECT_EQ(text("pg-desc"), "Deixe o jogo mais leve sem perder o visual.");
}

TEST_F(SettingsPanelTest, TogglesFlipTheirSettingAndShowIt) {
    struct Case {
        int tab;
        const char* flag;
        // True where the switch shows the opposite of the stored flag: with showFashion false, its
        // switch is lit.
        bool inverted;
    };
    const Case cases[] = {{2, "hideNames", false}, {2, "showFashion", true}, {1, "noSkillFx", false},
                          {5, "showPing", false},  {4, "allowTrade", false}, {3, "music", false}};
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // A tab's switches are in the document only while that tab is chosen, so it must be
        // selected before the switch can be found.
        press("cfgtab", std::to_string(c.tab));
        // showPing lives in the world's layout and at the top level of the file, while the other
        // flags are preferences stored under "opt". Building a std::string makes this compare the
        // text, not two pointers.
        const bool before = c.flag == std::string("showPing") ? game->world->layout.showPing : game->prefEnabled(c.flag);
        press("opt", c.flag);
        const bool after = c.flag == std::string("showPing") ? game->world->layout.showPing : game->prefEnabled(c.flag);
        // Compared with the value before the click, so the test does not depend on each flag's
        // start-up value.
        EXPECT_NE(after, before);
        EXPECT_EQ(control("opt", c.flag)->IsClassSet("on"), after != c.inverted);
        const json saved = savedFile();
        if (c.flag == std::string("showPing")) EXPECT_EQ(saved["showPing"], after);
        else EXPECT_EQ(saved["opt"][c.flag], after);
    }
    // The sound switch and the quality choice.
    press("cfgtab", "3");
    // The sound switch is found by its act alone, without an id.
    press("sfx");
    EXPECT_FALSE(game->sfxOn);
    EXPECT_EQ(savedFile()["sfx"], false);
    press("cfgtab", "0");
    press("quality", "0");
    EXPECT_EQ(game->quality, 0);
    EXPECT_TRUE(control("quality", "0")->IsClassSet("on"));
}

TEST_F(SettingsPanelTest, PlatformDecidesTheGameplayAndInterfaceTabs) {
    struct Case {
        const char* platform;
        std::vector<std::string> gameplay;
        bool cursor;
    };
    const Case cases[] = {
        {"android", {"mobileJoystick", "allowPrivateMessages", "allowTrade", "allowGroupJoin"}, false},
        {"linux", {"allowPrivateMessages", "allowTrade", "allowGroupJoin"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        openOn(c.platform);
        press("cfgtab", "4");
        std::vector<Rml::Element*> toggles;
        // The search covers the whole document, yet the list must equal the gameplay tab's
        // switches exactly, so order, extra entries and switches left from another tab are all
        // checked.
        game->configDoc->QuerySelectorAll(toggles, ".tg");
        std::vector<std::string> ids;
        for (Rml::Element* t : toggles) ids.push_back(t->GetAttribute("data-id"));
        EXPECT_EQ(ids, c.gameplay);
        press("cfgtab", "5");
        EXPECT_EQ(control("opt", "customCursor") != nullptr, c.cursor);
        EXPECT_NE(control("edit", ""), nullptr);
        // Destroys this game before the next openOn() builds another with the same renderer and
        // interface.
        game.reset();
    }
}

TEST_F(SettingsPanelTest, CloseHidesTheWindowAndTheTabSurvives) {
    openOn();
    press("cfgtab", "3");
    press("close");
    EXPECT_FALSE(game->hud->settings.open);
    // Closing the window hides the whole document, unlike opening the editor, which keeps it
    // visible.
    EXPECT_FALSE(ui.isDocumentVisible(game->configDoc));
    // Leaving the map hides it as well; the tab is kept for the next opening.
    EXPECT_EQ(game->hud->settings.tab, 3);
}

TEST_F(SettingsPanelTest, EditorTakesEveryActAndTheSettingsAreNotSavedByThePage) {
    openOn();
    press("cfgtab", "5");
    press("edit");
    EXPECT_TRUE(game->hud->hudEditorOpen);
    EXPECT_FALSE(game->hud->settings.open);
    ASSERT_TRUE(ui.isDocumentVisible(game->configDoc));  // the editor lives in the same document
    EXPECT_EQ(game->configDoc->GetElementById("cfg")->GetProperty("display"), "none");
    EXPECT_EQ(game->configDoc->GetElementById("dock")->GetProperty("display"), "block");
    // With the file gone, any save made by the two acts below would create it again and be
    // noticed.
    fs::remove(cache / "hud.json");
    // The window's own controls are hidden by now, so the acts are sent directly. Both must have
    // no effect: quality keeps its nonzero value and "close" does not end the editor.
    configAction(*game, "quality", "0");
    configAction(*game, "close", "");
    frame();
    EXPECT_NE(game->quality, 0);
    EXPECT_FALSE(fs::exists(cache / "hud.json"));
    EXPECT_TRUE(game->hud->hudEditorOpen);
}

TEST_F(SettingsPanelTest, EditorViewMarksLimitsAndPlacesTagsInsideTopBlocks) {
    // Twenty saved layouts: no room for another one.
    json layouts = json::array();
    // Twenty is the limit at which "new" is greyed out; deleting stays possible.
    for (int i = 0; i < 20; ++i) layouts.push_back({{"name", "L" + std::to_string(i)}});
    // Written before openOn() because the game reads its settings during construction. The active
    // index counts from zero, so 4 selects "L4".
    std::ofstream(cache / "hud.json") << json{{"hudLayouts", layouts}, {"hudActive", 4}, {"guideRight", true}}.dump();
    openOn();
    press("cfgtab", "5");
    press("edit");
    EXPECT_TRUE(hasClass("b-new", "off"));
    EXPECT_FALSE(hasClass("b-del", "off"));
    EXPECT_EQ(text("lsel-t"), "L4");
    EXPECT_EQ(getValueById(game->configDoc, "lname"), "L4");
    // Every block's tag sits inside its box when the box starts near the top.
    std::string tags;
    Rml::Element* frames = game->configDoc->GetElementById("frames");
    // Joins the style text of all the frames, so that a tag's position can be searched for without
    // knowing which child belongs to which block.
    for (int i = 0; i < frames->GetNumChildren(); ++i) tags += frames->GetChild(i)->GetAttribute("style") + "|";
    int inside = 0;
    for (int id : hudBlockIds(0)) {
        const HudBox box = hudSlotRect(*game, id, true);
        // Blocks starting at 22 or lower down the screen are skipped, since the rule under test
        // concerns boxes close to the top edge.
        if (box.y >= 22.0f) continue;
        char expected[80];
        // The tag sits 2 units in from the box's corner: a box at x 10, y 4 gives "left:12dp;
        // top:6dp;". Rounding to whole numbers has to match the style text exactly.
        std::snprintf(expected, sizeof expected, "left:%.0fdp; top:%.0fdp;", static_cast<double>(box.x + 2.0f),
                      static_cast<double>(box.y + 2.0f));
        EXPECT_NE(tags.find(expected), std::string::npos) << id << " " << tags;
        ++inside;
    }
    // Without this, a layout with no block near the top would pass with nothing checked.
    EXPECT_GT(inside, 0);
}

TEST_F(SettingsPanelTest, AnimationSpeedFollowsTheSpeedSetting) {
    openOn();
    // The factor grows evenly from 1.0 at speed 1 to 1.5 at speed 10, which is 1 + (speed - 1) /
    // 18. Speed 4 therefore gives 1 + 3 / 18, about 1.1667. The battle factor stays at 1
    // throughout.
    for (const auto& [typed, factor] : std::vector<std::pair<std::string, float>>{{"1", 1.0f}, {"10", 1.5f}, {"4", 1.1666666f}}) {
        slide("r-speed", typed);
        EXPECT_NEAR(animSpeedFactor(*game), factor, 1e-5) << typed;
        EXPECT_FLOAT_EQ(battleSpeedFactor(*game), 1.0f);
    }
}

// The sliders as the player's mouse moves them at the client's window
// sizes: queued events through the shell's routing take the thumb along
// the track; the setting, the number beside it and the settings file follow.
class SettingsSliderShellTest : public SettingsPanelTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // Takes the size from the test parameter, so the same drags run against a differently sized
    // layout in each instance.
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(SettingsSliderShellTest, TheThumbDraggedAlongTheTrackSetsTheValue) {
    openOn();
    // The drag needs the map fully loaded, so the test stops here if loading does not end.
    ASSERT_TRUE(passLoadingScreen()) << "the map never finished loading";
    for (int i = 0; i < 3; ++i) frame();
    // The mouse is given a callback that runs a frame, so the game can handle the queued events.
    // It refers to the current game and must be created after openOn().
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    struct Case {
        const char* input;
        float from, to;  // where along the track, 0 its left end, 1 its right end
        int Game::*setting;
        const char* key;
        int stored;
        const char* shown;
        const char* label;
    };
    // The targets lie beyond the track, so the value has to stop at its limit while the pointer
    // goes on. The second case begins at the right end because the first one left fps at 120.
    const Case cases[] = {
        {"r-fps", 0.4f, 1.1f, &Game::fpsCap, "fps", 120, "120", "v-fps"},
        {"r-fps", 1.0f, -0.2f, &Game::fpsCap, "fps", 20, "20", "v-fps"},
        {"r-bzoom", 0.0f, 1.2f, &Game::battleZoom, "battleZoom", 130, "130%", "v-bzoom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        Rml::Element* range = game->configDoc->GetElementById(c.input);
        ASSERT_NE(range, nullptr);
        const ScreenBox track = screenBox(range);
        // Also keeps the usable length in along() positive, since 8 pixels are taken off the
        // width.
        ASSERT_GT(track.width(), 20.0f) << "the slider is not drawn";
        const float y = (track.top + track.bottom) / 2.0f;
        // Leaves 4 pixels free at each end. For a track starting at 100 and 208 wide, 0 maps to
        // 104, 1 to 304, and 1.1 to 324, which is past the right edge at 308.
        const auto along = [&](float t) { return track.left + 4.0f + (track.width() - 8.0f) * t; };
        // The thumb first, where the value stands now.
        mouse.click({along(c.from), y});
        mouse.drag({along(c.from), y}, {along(c.to), y}, 4);
        EXPECT_EQ((*game).*c.setting, c.stored);
        EXPECT_EQ(text(c.label), c.shown);
        EXPECT_EQ(savedFile()[c.key], c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsSliderShellTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test
