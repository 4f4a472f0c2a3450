// The per-frame panel view: documents follow the open flags in the map
// state, the scale is written only when it moves, shown panels render in key
// order, and the timed preloads after entering the map.
#include "HubFixture.h"

using qz::test::panelLog;
using qz::test::PanelSpec;
using Log = std::vector<std::string>;

namespace {

// Runs the per-frame panel step by hand and checks document visibility, scale and render order
// against the open flags. A test changes flags, screen state or scaleOverride, calls frame(),
// which advances the clock and syncs once, and then reads the documents and the panel log. The hub
// acts on such changes only during a sync, so checks made before frame() see the old view. SetUp
// puts the game on the map with player id 0, which keeps the timed preloads from adding panels and
// log lines.
class HubViewTest : public qz::test::HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        for (const char* key : {"zeta", "alpha", "mid", "clan", "mail", "forge"}) registerPanel(key);
        registerPanel("plain", PanelSpec{.document = "nowin.rml"});
        game_->screenState = qz::kScreenMap;
        game_->player.id = 0;
    }
    // One frame of the view (the game clock moves by dt first).
    void frame(double dt = 0.02) {
        game_->gameTime += dt;
        game_->syncSysPanels();
    }
    std::string transformOf(const std::string& key) {
        // Needs a created panel whose document has a "win" element, so it cannot be used for
        // "plain".
        return panel(key)->document->GetElementById("win")->GetProperty("transform");
    }
    std::string zoomOf(const std::string& key) {
        // The default tells an attribute that was never written from one written as "1.000".
        return panel(key)->document->GetElementById("win")->GetAttribute("data-zoom", std::string("unset"));
    }
};

// Opening only sets the flag; the document appears with the next sync. The first render sees the
// panel dirty and the second clean, so the mark lasts for one render.
TEST_F(HubViewTest, OpenedPanelIsShownAndRenderedDirtyOnTheNextFrame) {
    ASSERT_TRUE(game_->openSysPanel("alpha"));
    auto* alpha = panel("alpha");
    EXPECT_FALSE(alpha->document->IsVisible(false));
    panelLog().clear();
    frame();
    EXPECT_TRUE(alpha->document->IsVisible(false));
    frame();
    EXPECT_EQ(panelLog(), (Log{"alpha:render:dirty", "alpha:render:clean"}));
}

TEST_F(HubViewTest, ShownPanelsRenderInKeyOrderAndHiddenOnesNot) {
    game_->sysPanels.clear();
    for (const char* key : {"zeta", "alpha", "mid"}) ASSERT_TRUE(game_->preloadSysPanel(key));
    // The flags are set directly because openSysPanel closes the other panels, which would leave
    // just one to order.
    for (const char* key : {"zeta", "alpha", "mid"}) panel(key)->open = true;  // open side by side
    panel("mid")->open = false;
    panelLog().clear();
    frame();
    EXPECT_EQ(panelLog(), (Log{"alpha:render:dirty", "zeta:render:dirty"}));
    EXPECT_FALSE(panel("mid")->document->IsVisible(false));
}

TEST_F(HubViewTest, ClosedByAnotherOpenIsHiddenAndMarkedDirty) {
    ASSERT_TRUE(game_->openSysPanel("alpha"));
    frame();
    ASSERT_TRUE(game_->openSysPanel("zeta"));
    auto* alpha = panel("alpha");
    // Cleared by hand so that the true value found after the frame can only come from the hiding
    // step. The hidden panel is not rendered, so it keeps the mark for its next showing.
    alpha->dirty = false;
    panelLog().clear();
    frame();
    EXPECT_FALSE(alpha->document->IsVisible(false));
    EXPECT_TRUE(alpha->dirty);
    EXPECT_TRUE(panel("zeta")->document->IsVisible(false));
    EXPECT_EQ(panelLog(), Log{"zeta:render:dirty"});
}

// The open flag is the player's choice and visibility follows from it and the screen, so returning
// to the map shows the panel again without another open call, rendered dirty.
TEST_F(HubViewTest, LeavingTheMapHidesButKeepsTheOpenFlag) {
    ASSERT_TRUE(game_->openSysPanel("alpha"));
    frame();
    game_->screenState = qz::kScreenLogin;
    panelLog().clear();
    frame();
    auto* alpha = panel("alpha");
    EXPECT_FALSE(alpha->document->IsVisible(false));
    EXPECT_TRUE(alpha->open);
    EXPECT_TRUE(panelLog().empty());
    game_->screenState = qz::kScreenMap;
    frame();
    EXPECT_TRUE(alpha->document->IsVisible(false));
    EXPECT_EQ(panelLog(), Log{"alpha:render:dirty"});
}

// The new scale is compared with the one last applied. From 0.9 to 0.9004 the step is 0.0004 and
// nothing is written; 1.0005 is far enough from 0.9 to be applied, but it is so close to one that
// the transform is removed.
TEST_F(HubViewTest, ScaleIsWrittenOnlyWhenItMoves) {
    ASSERT_TRUE(game_->openSysPanel("alpha"));
    auto* alpha = panel("alpha");
    struct Step {
        float scale;
        const char* zoom;
        const char* transform;  // as the document reads the property back
    };
    const Step steps[] = {
        {0.85f, "0.850", "scale(0.85, 0.85)"},
        {0.9f, "0.900", "scale(0.9, 0.9)"},
        {0.9004f, "0.900", "scale(0.9, 0.9)"},  // moved by less than 0.001: nothing written
        {1.0005f, "1.000", "none"},
    };
    for (const Step& s : steps) {
        alpha->scaleOverride = s.scale;
        frame();
        EXPECT_EQ(zoomOf("alpha"), s.zoom) << s.scale;
        EXPECT_EQ(transformOf("alpha"), s.transform) << s.scale;
    }
    EXPECT_FLOAT_EQ(alpha->appliedScale, 1.0005f);
    // A change of less than 0.001 leaves even the applied scale alone.
    alpha->scaleOverride = 0.9004f;
    frame();
    alpha->scaleOverride = 0.9008f;
    frame();
    // The zoom text would read "0.900" for the first value whether or not it was rounded down from
    // 0.9004, so the stored float is what shows that 0.9008 was not applied.
    EXPECT_FLOAT_EQ(alpha->appliedScale, 0.9004f);
}

// A new panel must not count as already being at 1.0, or the comparison with the applied scale
// would skip the write and leave data-zoom unset.
TEST_F(HubViewTest, FirstShownFrameWritesEvenAUnitScale) {
    ASSERT_TRUE(game_->openSysPanel("alpha"));
    panel("alpha")->scaleOverride = 1.0f;
    EXPECT_EQ(zoomOf("alpha"), "unset");
    frame();
    EXPECT_EQ(zoomOf("alpha"), "1.000");
    EXPECT_FLOAT_EQ(panel("alpha")->appliedScale, 1.0f);
}

TEST_F(HubViewTest, BaseScaleFollowsTheScreenInDp) {
    ASSERT_TRUE(game_->openSysPanel("alpha"));
    auto* alpha = panel("alpha");
    const float ratio = ui_->dpRatio();
    // Pixels are divided by the dp ratio: at a ratio of 2, a 1280 px window is 640 dp wide.
    EXPECT_FLOAT_EQ(alpha->screenWidthDp(), 1280.0f / ratio);
    EXPECT_FLOAT_EQ(alpha->panelScale(),
                    qz::basePanelScale(400, 300, 1280.0f / ratio, 720.0f / ratio, true));
    renderer_->windowWidth = 0;  // a screen too small for anything: never below one half
    EXPECT_FLOAT_EQ(alpha->panelScale(), 0.5f);
}

// Without a "win" element there is nothing to scale, yet the value is still recorded as applied
// and the panel renders as usual.
TEST_F(HubViewTest, DocumentWithoutWinIsShownAndRenderedButNotScaled) {
    ASSERT_TRUE(game_->openSysPanel("plain"));
    panel("plain")->scaleOverride = 0.7f;
    panelLog().clear();
    frame();
    EXPECT_TRUE(panel("plain")->document->IsVisible(false));
    EXPECT_FLOAT_EQ(panel("plain")->appliedScale, 0.7f);
    EXPECT_EQ(panelLog(), Log{"plain:render:dirty"});
}

TEST_F(HubViewTest, TimedPreloadsOncePerCharacter) {
    // The timing state belongs to the process; this test alone uses these ids.
    game_->gameTime = 100.0;
    // A frame off the map comes first so that the next map frame counts as an entry and starts the
    // timing afresh.
    game_->screenState = qz::kScreenLogin;
    frame();
    game_->screenState = qz::kScreenMap;
    game_->player.id = 0;
    for (int i = 0; i < 5; ++i) frame(1.0);
    EXPECT_TRUE(game_->sysPanels.empty()) << "nothing before a character is chosen";

    game_->screenState = qz::kScreenLogin;
    frame();
    game_->screenState = qz::kScreenMap;
    game_->player.id = 9012;
    // The wait is counted from this frame, so its own 0.5 s does not add to it. The following
    // frames stand at 2.0, 3.0 and 3.1 s, and the last one brings clan and mail; forge is there by
    // 8.1 s.
    frame(0.5);  // map entry
    frame(2.0);
    EXPECT_FALSE(game_->sysPanels.count("clan"));
    frame(1.0);  // 3.0 s: not yet more than 3
    EXPECT_FALSE(game_->sysPanels.count("clan"));
    frame(0.1);
    EXPECT_TRUE(game_->sysPanels.count("clan"));
    EXPECT_TRUE(game_->sysPanels.count("mail"));
    EXPECT_FALSE(game_->sysPanels.count("forge"));
    frame(5.0);
    EXPECT_TRUE(game_->sysPanels.count("forge"));
    EXPECT_EQ(panelLog(), (Log{"clan:preload", "mail:preload", "forge:preload"}));
    EXPECT_FALSE(panel("clan")->open);

    // Same character again: nothing; another character: all three again.
    panelLog().clear();
    game_->screenState = qz::kScreenCharacters;
    frame();
    game_->screenState = qz::kScreenMap;
    // The first of the ten frames is the entry, so the last stands at 9 s, late enough for all
    // three preloads had they been due.
    for (int i = 0; i < 10; ++i) frame(1.0);
    EXPECT_TRUE(panelLog().empty());
    game_->screenState = qz::kScreenCharacters;
    frame();
    game_->screenState = qz::kScreenMap;
    game_->player.id = 9013;
    for (int i = 0; i < 10; ++i) frame(1.0);
    EXPECT_EQ(panelLog(), (Log{"clan:preload", "mail:preload", "forge:preload"}));
}

}  // namespace
