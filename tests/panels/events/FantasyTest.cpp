// The fantasy page through the HUD button that opens it: one panel object
// for every opening, closed by its close control and by nothing else.
#include <gtest/gtest.h>

#include <string>

#include "hud/Hud.h"
#include "panels/events/Fantasy.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::fantasy {
namespace {

// Opens the fantasy page by its HUD action, then again by its system panel key, and compares the
// two panel pointers. Set-up enters a map before either opening. Clicks go through the elements of
// the panel's document and are followed by a drawn frame, so the next check sees their effect.
class FantasyTest : public PanelFixture<Fantasy> {
protected:
    FantasyTest() : PanelFixture("fantasy") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is tested here
        // before the game is used.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 20);
    }
    void clickIn(const std::string& selector) {
        Rml::Element* e = panel()->document->QuerySelector(selector);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(e, nullptr) << selector;
        e->DispatchEvent("click", {});
        view();
    }
};

TEST_F(FantasyTest, TheHudButtonOpensOnePageThatOnlyItsCloseControlsClose) {
    hudActionHandler(*game, "Fantasia", "");
    view();
    Fantasy* first = panel();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->document, nullptr);
    EXPECT_TRUE(first->open);
    EXPECT_EQ(toast().find("proximas fases"), std::string::npos) << toast();
    clickIn("#lead");
    first->action("other", "");
    EXPECT_TRUE(first->open) << "a click beside the close controls changes nothing";
    clickIn("#go");
    EXPECT_FALSE(first->open);
    game->openSysPanel("fantasy");
    view();
    EXPECT_EQ(panel(), first) << "a second opening shows the same page again";
    EXPECT_TRUE(first->open);
    clickIn("#x");
    EXPECT_FALSE(first->open);
}

}  // namespace
}  // namespace qz::test::fantasy
