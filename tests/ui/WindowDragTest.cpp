/*
 * Drives window dragging through synthetic pointer events against documents laid out in a hidden
 * SDL window, then checks the stored offsets, the style properties written for them and the
 * pointer point handed back. The fixture writes small RML files to a temporary directory, loads
 * them through a real Ui and Renderer, and keeps one pixel per dp so pointer pixels compare
 * directly with dp offsets. Drag state lives behind free functions rather than in the fixture, so
 * it is cleared before and after each fixture case. The last test needs no window and checks title
 * strip heights chosen by file name.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "rml/Rml.h"
#include "hud/HudState.h"
#include "support/UiWindow.h"
#include "util/Format.h"

namespace {

// A 640 x 360 window at one pixel per dp. The window "win" of win.rml sits at
// (100, 50) with size 200 x 120; its title strip is 24 dp high. The renderer
// starts on the GPU context the case before kept.
class WindowDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qz::test::startVideo()) << SDL_GetError();
        // SDL applies GL attributes when a window is created, so this has to come before
        // SDL_CreateWindow.
        qz::Renderer::setWindowAttributes();
        window = SDL_CreateWindow("drag", 0, 0, 640, 360, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(renderer.init(window, qz::test::keptGpuContext())) << renderer.lastError();
        // The process id in the name keeps test processes running at the same time from
        // overwriting or deleting each other's files.
        dir = std::filesystem::temp_directory_path() / ("qz-ui-drag-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The body is absolutely positioned so that left and top set on a document shift it with
        // all its content; most drags here move a window that way.
        const std::string body = "body{position:absolute;left:0;top:0;width:640px;height:360px;}";
        write("win.rml", "<rml><head><style>" + body +
                             "#win{position:absolute;left:100dp;top:50dp;width:200dp;height:120dp;}"
                             "#close{position:absolute;left:150dp;top:0;width:40dp;height:20dp;}"
                             "</style></head><body><div id=\"win\"><button id=\"close\">x</button>"
                             "<div id=\"body\">texto</div></div></body></rml>");
        write("hud.rml", "<rml><head><style>" + body +
                             "#team{position:absolute;left:300dp;top:100dp;width:120dp;height:60dp;}"
                             "</style></head><body><div id=\"team\"><div id=\"row\">membro</div></div></body></rml>");
        write("config.rml", "<rml><head><style>" + body +
                                "#panel{position:absolute;left:100dp;top:50dp;width:200dp;height:120dp;}"
                                "</style></head><body><div id=\"panel\"></div></body></rml>");
        write("bag.rml", "<rml><head><style>" + body +
                             "#win{position:absolute;left:0;top:0;width:100dp;height:100dp;}"
                             "</style></head><body><div id=\"win\"></div><div id=\"veil\"></div>"
                             "<div id=\"modal\"></div><div id=\"tip\"></div></body></rml>");
        ASSERT_TRUE(ui.init(window, renderer, dir.string() + "/"));
        ui.setUiScale(1.0f / qz::Ui::kMinStageFit);  // 640 x 360 holds the stage at its smallest fit
        doc = ui.loadDocument("win.rml");
        ASSERT_NE(doc, nullptr);
        ui.showDocument(doc);
        // One frame lays the document out, giving the handle a box before a case presses on it.
        frame();
        // The cases mix pixel coordinates with dp offsets, so at another ratio their expected
        // numbers would be meaningless.
        ASSERT_NEAR(ui.dpRatio(), 1.0f, 0.001f);
        qz::resetWindowDrag();
    }
    // GoogleTest runs this even when an assertion in SetUp failed, hence the null check on window.
    // The order is the reverse of setup: drag state goes before the documents, the Ui before the
    // renderer it draws with, and the renderer before its window.
    void TearDown() override {
        qz::resetWindowDrag();
        ui.shutdown();
        qz::test::shutdownKeepingContext(renderer);
        if (window) SDL_DestroyWindow(window);
        qz::test::stopVideo();
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a document is loaded from it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    void frame() {
        renderer.beginFrame();
        ui.update();
        renderer.endFrame();
    }
    // Phase 0 is a press, 1 a move and 2 a release. x and y are passed in and may be rewritten;
    // the result tells whether the drag took the event. The update afterwards lays out the new
    // position, so the next event is tested against the moved window.
    bool pointer(int phase, float& x, float& y) {
        bool consumed = qz::dragWindowPointer(ui.context(), ui.dpRatio(), 640, 360, phase, &x, &y);
        ui.update();
        return consumed;
    }
    // Press at p, move to m, release at m; the rewritten release point is returned.
    std::pair<float, float> drag(float px, float py, float mx, float my, bool* movedConsumed = nullptr) {
        float x = px, y = py;
        EXPECT_FALSE(pointer(0, x, y));
        x = mx;
        y = my;
        bool consumed = pointer(1, x, y);
        if (movedConsumed) *movedConsumed = consumed;
        // A release is expected to be passed on even after a drag; only its coordinates may differ
        // from the pointer's.
        EXPECT_FALSE(pointer(2, x, y));
        return {x, y};
    }

    SDL_Window* window = nullptr;
    qz::Renderer renderer;
    qz::Ui ui;
    std::filesystem::path dir;
    Rml::ElementDocument* doc = nullptr;
};

TEST_F(WindowDragTest, TitleStripDragMovesTheDocumentAndRewritesTheRelease) {
    bool consumed = false;
    // The press is 10 dp into the strip, which spans y 50 to 74, and the move of (50, 40) becomes
    // the offset. The release comes back at the press point, not at (200, 100).
    auto release = drag(150, 60, 200, 100, &consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(release, std::make_pair(150.0f, 60.0f));
    qz::WindowOffset o = qz::windowDragOffset(doc);
    EXPECT_FLOAT_EQ(o.x, 50);
    EXPECT_FLOAT_EQ(o.y, 40);
    EXPECT_TRUE(doc->IsPropertyUnchanged("left", "50.00dp"));
    EXPECT_TRUE(doc->IsPropertyUnchanged("top", "40.00dp"));
    // The offset sits on the document, so the element keeps its own left of 100 and appears at 100
    // + 50.
    EXPECT_NEAR(doc->GetElementById("win")->GetAbsoluteLeft(), 150, 0.5f);
}

TEST_F(WindowDragTest, GesturesThatDoNotDrag) {
    struct Case { const char* name; float px, py, mx, my; };
    // The first case moves 3 dp on each axis, about 4.2 dp in all. The button covers x 250 to 290
    // and y 50 to 70, so it wins over the strip beneath it. The cases share one document, and each
    // relies on the ones before having left the window in place.
    const Case cases[] = {
        {"moved less than 6 dp", 150, 60, 153, 63},
        {"press on a button in the strip", 260, 60, 400, 200},
        {"press just below the strip", 150, 75, 300, 200},
        {"press above the window", 150, 45, 300, 200},
        {"press outside every handle", 500, 300, 560, 330},
    };
    for (const Case& c : cases) {
        bool consumed = true;
        auto release = drag(c.px, c.py, c.mx, c.my, &consumed);
        EXPECT_FALSE(consumed) << c.name;
        EXPECT_EQ(release, std::make_pair(c.mx, c.my)) << c.name;
        EXPECT_FLOAT_EQ(qz::windowDragOffset(doc).x, 0) << c.name;
    }
}

TEST_F(WindowDragTest, BoundsKeepPartOfTheHandleOnScreen) {
    drag(150, 60, -2000, -2000);
    qz::WindowOffset o = qz::windowDragOffset(doc);
    // The right edge, 100 + 200 + x, stops at 40, so x is -260.
    EXPECT_FLOAT_EQ(o.x, 40 - 200 - 100);  // 40 dp of the handle stay visible
    EXPECT_FLOAT_EQ(o.y, -50);              // its top stops at the window top
    // The handle now starts at (-160, 0), so the press point is shifted by the offset to hit the
    // strip again, at x -110, left of the screen.
    drag(150 + o.x, 60 + o.y, 5000, 5000);
    o = qz::windowDragOffset(doc);
    // Here the left edge stops at 600 and the top at 320, 40 dp short of the right and bottom
    // window edges, giving offsets of 500 and 270.
    EXPECT_FLOAT_EQ(o.x, 640 - 40 - 100);
    EXPECT_FLOAT_EQ(o.y, 360 - 40 - 50);
}

TEST_F(WindowDragTest, ZoomedHandleUsesItsVisibleBox) {
    doc->GetElementById("win")->SetAttribute("data-zoom", "0.5");
    ui.update();
    // Drawn at half size about its centre: visible top 80, strip 12 dp.
    bool consumed = false;
    // The press at y 95 would fall within an unscaled 24 dp strip measured from the visible top,
    // but the scaled strip ends at 92.
    drag(200, 95, 260, 140, &consumed);
    EXPECT_FALSE(consumed);  // 15 dp below the visible top
    drag(200, 85, -3000, 85, &consumed);
    EXPECT_TRUE(consumed);
    // The visible box is 100 wide and starts at x 150, so its right edge stops at 40 with an
    // offset of -210. The layout box would have given -260.
    EXPECT_FLOAT_EQ(qz::windowDragOffset(doc).x, (40 - 100) - 150);
}

TEST_F(WindowDragTest, HidingTheWindowEndsTheDragAndForgetsTheOffset) {
    float x = 150, y = 60;
    pointer(0, x, y);
    x = 200;
    y = 100;
    EXPECT_TRUE(pointer(1, x, y));
    qz::resetHiddenWindowOffsets();  // seen visible
    ui.hideDocument(doc);
    x = 220;
    // The first move after hiding is still swallowed while it ends the drag; the one after it
    // passes through.
    EXPECT_TRUE(pointer(1, x, y));   // consumed, drag over
    x = 240;
    EXPECT_FALSE(pointer(1, x, y));  // no drag any more
    qz::resetHiddenWindowOffsets();
    EXPECT_FLOAT_EQ(qz::windowDragOffset(doc).x, 0);
    EXPECT_TRUE(doc->IsPropertyUnchanged("left", "0.00dp"));
}

TEST_F(WindowDragTest, PlacementRulesByDocument) {
    Rml::ElementDocument* config = ui.loadDocument("config.rml");
    Rml::ElementDocument* bag = ui.loadDocument("bag.rml");
    ASSERT_TRUE(config && bag);
    qz::applyDocOffset(config, {10, 20});
    // This document takes the offset as a transform on its panel, and its own left stays unset.
    EXPECT_TRUE(config->GetElementById("panel")->IsPropertyUnchanged("transform", "translate(10dp, 20dp)"));
    EXPECT_EQ(config->GetLocalProperty("left"), "");
    EXPECT_FLOAT_EQ(qz::windowDragOffset(config).y, 20);

    qz::applyDocOffset(bag, {10, 20});
    EXPECT_TRUE(bag->IsPropertyUnchanged("left", "10dp"));
    // The veil is a child of the moved document, so it gets the opposite offset and stays put on
    // screen.
    EXPECT_TRUE(bag->GetElementById("veil")->IsPropertyUnchanged("left", "-10dp"));
    EXPECT_TRUE(bag->GetElementById("veil")->IsPropertyUnchanged("top", "-20dp"));
    EXPECT_TRUE(bag->GetElementById("modal")->IsPropertyUnchanged("transform",
                                                                    "translate(-10dp, -50%) translateY(-20dp)"));
    // The tip's values also cancel the offset, around a base of 6 dp: 6 - 10, 6 - 20 and, because
    // bottom runs the other way, 6 + 20.
    EXPECT_TRUE(bag->GetElementById("tip")->IsPropertyUnchanged("left", "-4dp"));
    EXPECT_TRUE(bag->GetElementById("tip")->IsPropertyUnchanged("top", "-14dp"));
    EXPECT_TRUE(bag->GetElementById("tip")->IsPropertyUnchanged("bottom", "26dp"));

    EXPECT_EQ(qz::formatDp(-3.14159f), "-3.14dp");
    EXPECT_EQ(qz::docFileName(bag), "bag.rml");
    // Null documents and a null context are accepted: the offset reads as zero, applying one does
    // nothing, and the pointer call returns false without needing coordinates.
    EXPECT_EQ(qz::windowDragOffset(nullptr).x, 0);
    qz::applyDocOffsetIfPresent(nullptr, {1, 1});
    EXPECT_FALSE(qz::dragWindowPointer(nullptr, 1, 640, 360, 0, nullptr, nullptr));
}

TEST_F(WindowDragTest, TeamPanelMovesByItsOwnPosition) {
    Rml::ElementDocument* hud = ui.loadDocument("hud.rml");
    ASSERT_NE(hud, nullptr);
    ui.hideDocument(doc);
    ui.showDocument(hud);
    frame();
    Rml::Element* team = hud->GetElementById("team");
    // No title strip: a press anywhere on it (here 40 dp down) drags.
    bool consumed = false;
    drag(320, 140, 360, 150, &consumed);
    EXPECT_TRUE(consumed);
    // The panel's own left and top receive the sum of its styled position and the move: 300 + 40
    // and 100 + 10.
    EXPECT_TRUE(team->IsPropertyUnchanged("left", "340dp"));
    EXPECT_TRUE(team->IsPropertyUnchanged("top", "110dp"));
    EXPECT_EQ(hud->GetLocalProperty("left"), "");  // the document itself stays
    // Bounds: 40 dp of it stay on screen, its top within the window.
    frame();
    drag(350, 120, -3000, -3000);
    // The panel is 120 wide, so keeping 40 dp visible puts its left at 40 - 120.
    EXPECT_TRUE(team->IsPropertyUnchanged("left", "-80dp"));
    EXPECT_TRUE(team->IsPropertyUnchanged("top", "0dp"));
}

TEST(WindowDragNames, TitleStripHeights) {
    struct Case { const char* file; float height; };
    const Case cases[] = {{"skills.rml", 46}, {"combat.rml", 31}, {"systems.rml", 17}, {"config.rml", 20},
                          {"titles.rml", 34}, {"bravos.rml", 0},  {"market.rml", 24}};
    Rml::FontEngineInterface* none = nullptr;
    auto context = Rml::CreateContext("names", {100, 100}, none);
    for (const Case& c : cases) {
        // The bodies are empty, so the height cannot come from layout; it follows from the file
        // name at the end of the source path. A height of 0 is a valid answer.
        Rml::ElementDocument* d = context->LoadDocumentFromMemory("<rml><body></body></rml>", std::string("/ui/") + c.file);
        ASSERT_NE(d, nullptr);
        EXPECT_FLOAT_EQ(qz::windowTitleBarHeight(d), c.height) << c.file;
    }
}

} // namespace
