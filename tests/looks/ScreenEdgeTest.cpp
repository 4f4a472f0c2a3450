// Windows that stand whole on the screen: each is opened through the game
// against the fake service at 800 x 600 and 1280 x 720, drawn, and the box of
// everything its document draws (read from the display list, through its
// scale) must stay inside the window: a part past an edge is cut for the
// player. With QZ_TEST_SHOTS set each window is kept as a picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Game.h"
#include "looks/DrawnBounds.h"
#include "looks/ReadingFixture.h"

namespace qz::test::legibility {
namespace {

struct EdgeWindow {
    const char* name;
    const char* document;
    std::function<void(Game&)> open;
};

class ScreenEdgeTest : public ReadingTest, public ::testing::WithParamInterface<Size> {
protected:
    Size size() const override { return GetParam(); }

    Rml::ElementDocument* shown(const std::string& document) {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i);
                doc && ui.isDocumentVisible(doc) && documentName(doc) == document)
                return doc;
        return nullptr;
    }
};

TEST_P(ScreenEdgeTest, WindowsStandInsideTheScreen) {
    const EdgeWindow windows[] = {
        {"casino", "casino.rml", [](Game& g) { g.openCasino(false); }},
        {"silver casino", "casino.rml", [](Game& g) { g.openCasino(true); }},
        {"monster log", "bossdaily.rml", [](Game& g) { g.openSysPanel("monster-log"); }},
        // The storage key opens the bag with the storage beside it.
        {"storage", "bag.rml", [](Game& g) { g.onKeyDown(SDLK_o); }},
    };
    signIn();
    const float w = static_cast<float>(size().width), h = static_cast<float>(size().height);
    for (const EdgeWindow& win : windows) {
        win.open(*game);
        awaitDocument(win.document);
        // Drawn frames: a window fits itself to the screen as it is drawn.
        for (int i = 0; i < 3; ++i) frame();
        keepShot(std::string("edge ") + win.name);
        Rml::ElementDocument* doc = shown(win.document);
        ASSERT_NE(doc, nullptr) << win.name << " does not show " << win.document;
        const DrawnBox b = drawnBounds(doc, ui.dpRatio());
        ASSERT_FALSE(b.empty()) << win.name << " draws nothing";
        EXPECT_GE(b.left, -0.5f) << win.name << " is cut by the left edge";
        EXPECT_GE(b.top, -0.5f) << win.name << " is cut by the top edge";
        EXPECT_LE(b.right, w + 0.5f) << win.name << " is cut by the right edge";
        EXPECT_LE(b.bottom, h + 0.5f) << win.name << " is cut by the bottom edge";
        std::printf("%s at %s draws %.1f,%.1f to %.1f,%.1f\n", win.name, sizeName(size()).c_str(),
                    static_cast<double>(b.left), static_cast<double>(b.top), static_cast<double>(b.right),
                    static_cast<double>(b.bottom));
        closeWindows();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenEdgeTest, ::testing::Values(Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}),
                         [](const ::testing::TestParamInfo<Size>& info) { return sizeName(info.param); });

}  // namespace
}  // namespace qz::test::legibility
