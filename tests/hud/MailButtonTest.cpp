// Dragging the HUD's mail button (the time-card button follows, the place is
// saved) and the memory-pressure image flush of mobile builds.
#include <gtest/gtest.h>

#include "app/ui/UiHelpers.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"
#include "hud/HudState.h"
#include "hud/Hud.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives a mail button with a known box through the press, move and release phases of
// mailButtonPointer, then checks the drag flags and the place kept in the HUD state, the saved
// hud.json and the time-card button's own style. SetUp leaves the game in a state where a press
// arms a drag, and the cases change it from there. The last case leaves the buttons aside and
// checks the image flush through an entry planted in game->images.
class MailButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->screenState = kScreenMap;
        // Button 1 arms a drag on desktop; button 3 does so only when game->mobile is set.
        game->start->lastMouseButton = 1;
        setRmlById(game->hudDoc, "b-player",
                   "<div id=\"mail\" style=\"position: absolute; left: 20px; top: 30px; width: 30px; height: 30px;\">"
                   "</div><div id=\"tcard\" style=\"position: absolute; left: 0px; top: 0px; width: 30px; height: "
                   "30px;\"></div>");
        ui.showDocument(game->hudDoc);
        // The new elements have no layout until the interface updates, and the offsets read below
        // depend on it.
        ui.update();
        mail = game->hudDoc->GetElementById("mail");
        ASSERT_NE(mail, nullptr);
        left = mail->GetAbsoluteLeft();
        top = mail->GetAbsoluteTop();
        // The expected places scale by this factor: 15 * s is the half size that turns the
        // button's corner into its centre.
        s = std::max(ui.dpRatio(), 0.5f);
    }
    // Phase 0 is the press, 1 a move and 2 the release; true means the drag consumed the event.
    bool pointer(int phase, float x, float y) { return game->mailButtonPointer(phase, x, y); }

    Rml::Element* mail = nullptr;
    float left = 0, top = 0, s = 1;
};

TEST_F(MailButtonTest, PressAndReleaseWithoutMovingIsAPlainClick) {
    EXPECT_FALSE(pointer(0, left + 5, top + 5));
    EXPECT_TRUE(game->hud->mailDragArmed);
    EXPECT_FALSE(pointer(1, left + 6, top + 6));  // below 6 s pixels: not consumed
    EXPECT_FALSE(pointer(2, left + 6, top + 6));
    EXPECT_FALSE(game->hud->mailDragArmed);
    // A plain click writes no file, and the first coordinate stays at -1, the mark of a button
    // that was never placed.
    EXPECT_FALSE(std::filesystem::exists(cache / "hud.json"));
    EXPECT_FLOAT_EQ(game->hud->mailPos.first, -1.0f);
}

TEST_F(MailButtonTest, DragMovesTheButtonsAndSavesThePlace) {
    game->gameTime = 3.0;
    const float w = static_cast<float>(renderer.windowWidth), h = static_cast<float>(renderer.windowHeight);
    EXPECT_FALSE(pointer(0, left, top + 30));  // edges count as inside
    EXPECT_TRUE(pointer(1, left + 40, top + 30 + 20));
    // The place is the button's centre as a fraction of the window, not pixels. With left at 20
    // and s at 1, a move of 40 gives (40 + 20 + 15) / w, or 75 / w.
    EXPECT_NEAR(game->hud->mailPos.first, (40 + left + 15 * s) / w, 1e-5f);
    EXPECT_NEAR(game->hud->mailPos.second, (20 + top + 15 * s) / h, 1e-5f);
    EXPECT_TRUE(pointer(1, left + 41, top + 30 + 20));  // once moving, every step is taken
    EXPECT_TRUE(pointer(2, left + 41, top + 30 + 20));
    // The release stamps the end of the drag with the game time set above.
    EXPECT_DOUBLE_EQ(game->hud->mailDragEndTime, 3.0);
    EXPECT_FALSE(game->hud->mailDragMoved);
    const json saved = json::parse(readFile(cache / "hud.json"));
    ASSERT_TRUE(saved["mailPos"].is_array());
    EXPECT_NEAR(saved["mailPos"][0].get<double>(), game->hud->mailPos.first, 1e-5);
    // The time-card button was placed beside the mail button.
    EXPECT_NE(game->hudDoc->GetElementById("tcard")->GetLocalProperty("left"), "");
}

TEST_F(MailButtonTest, DragOutsideTheWindowStopsAtTheEdges) {
    pointer(0, left + 5, top + 5);
    // Both coordinates are held to the range 0 to 1, so a pointer far outside the window gives
    // exactly an edge value.
    pointer(1, -5000, 9000);
    EXPECT_FLOAT_EQ(game->hud->mailPos.first, 0.0f);
    EXPECT_FLOAT_EQ(game->hud->mailPos.second, 1.0f);
    pointer(1, 9000, -5000);
    EXPECT_FLOAT_EQ(game->hud->mailPos.first, 1.0f);
    EXPECT_FLOAT_EQ(game->hud->mailPos.second, 0.0f);
    EXPECT_TRUE(pointer(2, 9000, -5000));
}

TEST_F(MailButtonTest, PressesThatDoNotArmADrag) {
    struct Case {
        const char* name;
        int screen, button;
        bool editor, mobile;
        float dx;
    };
    // Screen 4 is the map and 2 is another screen; dx is the press's distance from the button's
    // left edge.
    const Case cases[] = {
        {"right button on desktop", 4, 3, false, false, 5},
        {"right button on mobile arms", 4, 3, false, true, 5},
        {"layout editor open", 4, 1, true, false, 5},
        {"not in the map", 2, 1, false, false, 5},
        {"outside the button", 4, 1, false, false, 60},
    };
    for (const Case& c : cases) {
        game->screenState = static_cast<ScreenState>(c.screen);
        game->start->lastMouseButton = c.button;
        game->hud->hudEditorOpen = c.editor;
        game->mobile = c.mobile;
        pointer(0, left + c.dx, top + 5);
        EXPECT_EQ(game->hud->mailDragArmed, std::string(c.name) == "right button on mobile arms") << c.name;
        // The flag is read after the move has run, so this fails only if a move is consumed while
        // no drag is armed.
        EXPECT_FALSE(pointer(1, left + 200, top + 200) && !game->hud->mailDragArmed) << c.name;
        // The release ends the drag that the mobile case arms, so the flag does not carry over
        // into the next case.
        pointer(2, left + 200, top + 200);
    }
    // A hidden button is not dragged either.
    game->screenState = kScreenMap;
    game->start->lastMouseButton = 1;
    game->hud->hudEditorOpen = false;
    game->mobile = false;
    mail->SetProperty("display", "none");
    pointer(0, left + 5, top + 5);
    EXPECT_FALSE(game->hud->mailDragArmed);
}

TEST_F(MailButtonTest, UnplacedMailLeavesTheTimeCardAlone) {
    game->hud->mailPlacePending = true;
    placeMailButtons(*game);
    EXPECT_FALSE(game->hud->mailPlacePending);
    EXPECT_EQ(game->hudDoc->GetElementById("tcard")->GetLocalProperty("left"), "0px");
    game->hud->mailPos = {0.0f, 0.5f};  // at the left edge the time card goes to the right
    placeMailButtons(*game);
    // The property is text such as "0px"; stof reads the leading number and stops at the unit.
    const float tcardLeft = std::stof(game->hudDoc->GetElementById("tcard")->GetLocalProperty("left"));
    const float mailLeft = std::stof(mail->GetLocalProperty("left"));
    EXPECT_GT(tcardLeft, mailLeft);
}

TEST_F(MailButtonTest, MemoryPressureFlushesOnlyOnMobileAndIgnoresTheTenSecondGuard) {
    // A failed image: a flush sends it back to "not requested" (entries are
    // emptied, never erased).
    auto seedImage = [&] {
        SpriteEntry failed;
        failed.state = 3;
        failed.failures = 2;
        game->images["img/x.png"] = failed;
    };
    // at() throws on a missing key, so the entry itself must survive the flush.
    auto flushed = [&] { return game->images.at("img/x.png").state == 0 && game->images.at("img/x.png").failures == 0; };
    game->gameTime = 5.0;
    seedImage();
    game->flushImagesFor("memoria baixa");  // desktop: nothing
    EXPECT_FALSE(flushed());
    game->mobile = true;
    LogCapture log;
    game->flushImagesFor("memoria baixa");
    EXPECT_TRUE(flushed());
    EXPECT_TRUE(log.contains("Atlas liberado (memoria baixa)"));
    // Only one second has passed since the last flush, well inside ten, and the entry must still
    // be reset.
    game->gameTime = 6.0;
    seedImage();
    game->flushImagesFor("segundo plano");
    EXPECT_TRUE(flushed());
    EXPECT_TRUE(log.contains("Atlas liberado (segundo plano)"));
    // A null reason has to be accepted; the call only needs to return.
    game->flushImagesFor(nullptr);
}

}  // namespace
}  // namespace qz::test
