// Start-screen and settings-window bindings: the language flags, the slider
// rows, the HUD item size, the connection-lost popup and the roster.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/GameServices.h"
#include "hud/settings/LanguagePack.h"
#include "rml/Rml.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"
#include "hud/HudState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

using StartBindings = GameTest;

// Readings are counted through the refusal line in the captured log, so the count after the first
// switch is the baseline for the later ones: going to Portuguese and back to English must leave it
// unchanged, although the language itself toggles each time.
TEST_F(StartBindings, LanguageFlagsSwitchThePackWhichIsReadOnlyOnce) {
    // A pack without its header is read and refused with a log line, which
    // tells each reading apart.
    const std::filesystem::path uiDir = cache / "ui";
    std::filesystem::create_directories(uiDir / "lang");
    std::ofstream(uiDir / "lang" / "en.pack") << "nao e um pacote";
    makeGame();
    // The folder has to be set before the first click, since that click is what may read the pack.
    ui.uiDir = uiDir.string();
    LogCapture log;
    const auto reads = [&] { return log.countContaining("Idioma: pacote ignorado"); };
    Rml::Element* us = game->loginDoc->GetElementById("flag-us");
    Rml::Element* br = game->loginDoc->GetElementById("flag-br");
    ASSERT_NE(us, nullptr);
    ASSERT_NE(br, nullptr);

    us->Click();
    EXPECT_TRUE(game->english);
    EXPECT_TRUE(languagePackOn());
    // The pack is read once per process: here, unless an earlier test in the
    // same process switched it on already.
    const int readsAtFirstSwitch = reads();
    EXPECT_LE(readsAtFirstSwitch, 1);
    us->Click();
    EXPECT_TRUE(game->english);
    EXPECT_TRUE(languagePackOn());
    EXPECT_EQ(reads(), readsAtFirstSwitch);

    br->Click();
    EXPECT_FALSE(game->english);
    EXPECT_FALSE(languagePackOn());
    br->Click();  // already Portuguese
    EXPECT_FALSE(game->english);

    us->Click();
    EXPECT_TRUE(game->english);
    EXPECT_TRUE(languagePackOn());
    EXPECT_EQ(reads(), readsAtFirstSwitch);

    // Away from the login screen the flags do nothing.
    game->screenState = kScreenConnecting;
    br->Click();
    EXPECT_TRUE(game->english);
}

// One row drives one slider: text is the raw event value, value the integer the setting must end
// at, and shown the label's markup. When changes is false the setting already held that value, so
// neither the label nor the settings file may be touched.
struct SliderCase {
    const char* name;
    const char* id;
    const char* label;
    // A pointer to member lets one test body check whichever setting the row is about.
    int Game::*member;
    const char* settingsKey;
    const char* text;
    int value;
    const char* shown;
    bool changes;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in messages instead
// of the struct's raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

// Rounding and clamping both show here: 64.5 becomes 65, 500 stops at 120, and 1e400, too large
// for a double, still ends at 100. Text that is no number does not keep the old setting: "abc"
// gives 20 for the frame cap and "nan" gives 0 for the effects volume.
const SliderCase kSliderCases[] = {
    {"FpsRounds", "r-fps", "v-fps", &Game::fpsCap, "fps", "65.4", 65, "65", true},
    {"FpsRoundsHalfUp", "r-fps", "v-fps", &Game::fpsCap, "fps", "64.5", 65, "65", true},
    {"FpsAboveRange", "r-fps", "v-fps", &Game::fpsCap, "fps", "500", 120, "120", true},
    {"FpsNotANumber", "r-fps", "v-fps", &Game::fpsCap, "fps", "abc", 20, "20", true},
    {"SpeedRounds", "r-speed", "v-speed", &Game::speed, "speed", "3.5", 4, "4", true},
    {"SpeedUnchangedIsNotSaved", "r-speed", "v-speed", &Game::speed, "speed", "0", 1, "1", false},
    {"MusicAboveRange", "r-music", "v-music", &Game::musicVolume, "musicVol", "101", 100, "100%", true},
    {"MusicHuge", "r-music", "v-music", &Game::musicVolume, "musicVol", "1e400", 100, "100%", true},
    {"SfxBelowRange", "r-sfx", "v-sfx", &Game::sfxVolume, "sfxVol", "-5", 0, "0%", true},
    {"SfxNan", "r-sfx", "v-sfx", &Game::sfxVolume, "sfxVol", "nan", 0, "0%", true},
};

class SliderRows : public GameTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderRows, RoundClampShowAndSave) {
    const SliderCase& c = GetParam();
    makeGame();
    ASSERT_NE(game->configDoc, nullptr);
    const std::filesystem::path saved = cache / "hud.json";
    // With the file gone beforehand, its existence after the event proves that this change saved
    // it.
    std::filesystem::remove(saved);
    const std::string labelBefore = game->configDoc->GetElementById(c.label)->GetInnerRML();

    // The event is dispatched by hand, so out-of-range and non-numeric text reaches the handler
    // exactly as the row spells it.
    game->configDoc->GetElementById(c.id)->DispatchEvent("change", {{"value", c.text}});

    EXPECT_EQ((*game).*(c.member), c.value);
    if (!c.changes) {
        EXPECT_EQ(game->configDoc->GetElementById(c.label)->GetInnerRML(), labelBefore);
        EXPECT_FALSE(std::filesystem::exists(saved));
        return;
    }
    EXPECT_EQ(game->configDoc->GetElementById(c.label)->GetInnerRML(), c.shown);
    ASSERT_TRUE(std::filesystem::exists(saved));
    const json doc = json::parse(readFile(saved), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    // The fallback -1 matches no row's value, so a missing key fails here too.
    EXPECT_EQ(doc.value(c.settingsKey, -1), c.value);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SliderRows, ::testing::ValuesIn(kSliderCases),
                         [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

// The slider's text is a percentage while scale is a factor, so "125" means 1.25. The marked field
// tells whether both dirty flags must be raised.
struct SizeCase {
    const char* name;
    float start;
    const char* text;
    float scale;
    bool marked;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// Small moves are ignored: 100.3 would be 1.003 and leaves the scale at 1.0, while 100.5 gives
// 1.005 and counts. The comparison comes after clamping, so 900 on an item already at 1.6 changes
// nothing.
const SizeCase kSizeCases[] = {
    {"AboveRange", 1.0f, "170", 1.6f, true},
    {"BelowRange", 1.0f, "20", 0.5f, true},
    {"InRange", 1.0f, "125", 1.25f, true},
    {"WithinTolerance", 1.0f, "100.3", 1.0f, false},
    {"JustOutsideTolerance", 1.0f, "100.5", 1.005f, true},
    {"ClampedToTheSameScale", 1.6f, "900", 1.6f, false},
    {"NotANumber", 1.0f, "grande", 0.5f, true},
};

class HudSizeSlider : public GameTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    // The editor on the battle set with the battle block 100 (item 24) selected.
    HudLayoutItem& openEditorOnBattleBlock() {
        makeGame();
        game->openHudEditor();
        game->editorAction("new", "");  // a layout of its own: the built-in one is never changed
        game->hud->hudEditBattleSet = true;
        game->hud->hudEditSelected = 100;
        // Both flags are lowered after the setup steps, so one found raised later comes from the
        // slide.
        game->hud->settings.editorViewDirty = false;
        game->hud->hudLayoutDirty = false;
        // The caller gets a reference into the stored layout, so it must not add or remove layouts
        // while holding it.
        return game->hud->hudEditLayouts.at(static_cast<std::size_t>(game->hud->hudEditIndex)).items[24];
    }
    void slide(const char* text) {
        game->configDoc->GetElementById("r-size")->DispatchEvent("change", {{"value", text}});
    }
};

TEST_P(HudSizeSlider, ScaleOfTheSelectedItem) {
    const SizeCase& c = GetParam();
    HudLayoutItem& item = openEditorOnBattleBlock();
    item.scale = c.start;
    slide(c.text);
    // The allowed error is far below the 0.003 step of the tolerance row, so a wrongly applied
    // 1.003 would still fail.
    EXPECT_NEAR(item.scale, c.scale, 1e-5);
    EXPECT_EQ(game->hud->settings.editorViewDirty, c.marked);
    EXPECT_EQ(game->hud->hudLayoutDirty, c.marked);
}

INSTANTIATE_TEST_SUITE_P(Table, HudSizeSlider, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Each condition is broken alone: first no selection with the editor open, then a selection with
// the editor closed. Applied, 150 would give 1.5. A plain test can share the parameterized fixture
// because its helpers never call GetParam.
TEST_F(HudSizeSlider, NeedsTheOpenEditorAndASelection) {
    HudLayoutItem& item = openEditorOnBattleBlock();
    game->hud->hudEditSelected = -1;
    slide("150");
    EXPECT_FLOAT_EQ(item.scale, 1.0f);
    game->hud->hudEditSelected = 100;
    game->hud->hudEditorOpen = false;
    slide("150");
    EXPECT_FLOAT_EQ(item.scale, 1.0f);
    EXPECT_FALSE(game->hud->settings.editorViewDirty);
    EXPECT_FALSE(game->hud->hudLayoutDirty);
}

TEST_F(StartBindings, DisconnectPopupOkGoesBackToTheLogin) {
    makeGame();
    game->screenState = kScreenMap;
    game->showDisconnectPopup();
    ASSERT_TRUE(game->isModalOpen());
    // An action from outside the popup must not dismiss it; only the OK button does.
    game->disconnectPopupAction("outside", "");
    EXPECT_TRUE(game->start->connectionLost);
    EXPECT_TRUE(game->isModalOpen());
    EXPECT_EQ(game->screenState, 4);

    game->disconnectPopupAction("dc-ok", "");
    EXPECT_FALSE(game->start->connectionLost);
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->statusText, "Conexão perdida. Entre novamente para continuar.");
    EXPECT_TRUE(game->statusIsError);
    EXPECT_EQ(game->screenState, 0);
    EXPECT_TRUE(game->start->updateCheckRequested);
    game->update(1.0 / 30.0);
    EXPECT_FALSE(game->isModalOpen());  // the popup does not come back
}

TEST_F(StartBindings, RosterIndexOutsideTheListIsKeptAndPlayRefusesIt) {
    makeGame();
    // Two characters make 0 and 1 the valid indices, so 7 and -1 below miss the list on either
    // side.
    game->handleEvent({"qz:characters", json::array({json{{"id", 1}, {"classId", 2}}, json{{"id", 2}, {"classId", 3}}})});
    Rml::Element* roster = game->lobbyDoc->GetElementById("roster");
    Rml::Element* classes = game->lobbyDoc->GetElementById("classes");
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(classes, nullptr);
    classes->SetInnerRML("<div id=\"c5\" data-act=\"cls\" data-id=\"5\">5</div>");
    game->lobbyDoc->GetElementById("c5")->Click();
    // Class 5 belongs to neither character, so a pick that copied a character's class would show.
    ASSERT_EQ(game->selectedClass, 5);

    for (const char* id : {"7", "-1"}) {
        roster->SetInnerRML(std::string("<div id=\"far\" data-act=\"pick\" data-id=\"") + id + "\">x</div>");
        game->lobbyDoc->GetElementById("far")->Click();
        EXPECT_EQ(game->selectedCharacter, std::atoi(id));
        EXPECT_EQ(game->selectedClass, 5);
    }
    const int state = game->screenState;
    // The loop's last pass leaves -1 selected, and that is the index play is refused with here.
    game->lobbyDoc->GetElementById("play")->Click();
    EXPECT_EQ(game->statusText, "Crie um personagem para jogar.");
    EXPECT_TRUE(game->statusIsError);
    EXPECT_EQ(game->screenState, state);
}

}  // namespace
}  // namespace qz::test
