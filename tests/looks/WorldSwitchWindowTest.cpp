// The world list a click on the HUD's location bar opens, against the fake
// service at 800 x 600 and 1280 x 720, clicked through the mouse path the
// shell takes: every text it draws reaches the floor of the window size as
// drawn (the glyph runs of its display list, through every scale), it stands
// whole on the screen with nothing cut or run over, it is drawn, its close
// mark shuts it, and a row of another world takes the character there and
// shuts it.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "looks/ReadingFixture.h"
#include "rml/paint/DisplayList.h"
#include "support/ShellMouse.h"

namespace qz::test::legibility {
namespace {

class WorldSwitchWindowTest : public ReadingTest, public ::testing::WithParamInterface<Size> {
protected:
    Size size() const override { return GetParam(); }

    // The shown world list with its rows ("wpop", in whichever document
    // holds it); null while none shows.
    Rml::Element* worldList() {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i) {
            Rml::ElementDocument* doc = context->GetDocument(i);
            if (!doc || !ui.isDocumentVisible(doc)) continue;
            Rml::Element* list = doc->GetElementById("wpop");
            if (list && list->IsVisible(true) && list->QuerySelector("[data-act=wsel]")) return list;
        }
        return nullptr;
    }

    // The location bar clicked, then frames until the list shows with the
    // service's worlds in it.
    Rml::Element* openFromLocationBar() {
        Rml::Element* bar = game->hudDoc ? game->hudDoc->GetElementById("locbar") : nullptr;
        if (!bar || !bar->IsVisible(true)) {
            ADD_FAILURE() << "the HUD shows no location bar";
            return nullptr;
        }
        shellClickElement(ui, *game, bar);
        Rml::Element* list = nullptr;
        for (int i = 0; i < 3000 && !(list = worldList()); ++i) advance(1);  // hang guard only
        if (list) settle(4);
        return worldList();
    }

    // Frames until the list no longer shows; true when it went.
    bool awaitShut() {
        for (int i = 0; i < 300 && worldList(); ++i) advance(1);  // hang guard only
        return worldList() == nullptr;
    }

    // The share of the box's pixels in the last drawn frame that are dark
    // (each channel below 64): the window's face.
    float darkShare(const ScreenBox& box) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        int dark = 0, all = 0;
        for (int y = std::max(0, static_cast<int>(box.top) + 2); y < std::min(h, static_cast<int>(box.bottom) - 2); ++y)
            for (int x = std::max(0, static_cast<int>(box.left) + 2); x < std::min(w, static_cast<int>(box.right) - 2); ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                dark += p[0] < 64 && p[1] < 64 && p[2] < 64;
                ++all;
            }
        return all ? static_cast<float>(dark) / static_cast<float>(all) : 0.0f;
    }
};

TEST_P(WorldSwitchWindowTest, OpensReadableAndItsRowsAndCloseMarkAnswer) {
    signIn();
    frame();
    frame();

    Rml::Element* list = openFromLocationBar();
    ASSERT_NE(list, nullptr) << "a click on the location bar shows no world list";
    const ScreenBox box = screenBox(list);
    const float w = static_cast<float>(size().width), h = static_cast<float>(size().height);
    EXPECT_GE(box.left, 0.0f);
    EXPECT_GE(box.top, 0.0f);
    EXPECT_LE(box.right, w);
    EXPECT_LE(box.bottom, h);

    // Every text run drawn inside the list, at the size it is drawn.
    Rml::ElementDocument* doc = list->GetOwnerDocument();
    int runs = 0;
    float smallest = 0.0f;
    std::string smallestText;
    Rml::drawnBox(doc->paintedCommands(ui.dpRatio()),
                  [&](const Rml::GlyphRunCommand& run, const Rml::DrawnBox& b, float px) {
                      const float x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
                      if (x < box.left || x > box.right || y < box.top || y > box.bottom) return;
                      ++runs;
                      if (smallest == 0.0f || px < smallest) smallest = px, smallestText = run.text;
                  });
    // The title, the close mark, two worlds of three texts, the footer.
    EXPECT_GE(runs, 9);
    std::printf("world list at %s: %d texts, the smallest \"%s\" at %.1f px\n", sizeName(size()).c_str(), runs,
                smallestText.c_str(), static_cast<double>(smallest));
    EXPECT_GE(smallest + 0.05f, size().floorPx)
        << "\"" << smallestText << "\" is drawn at " << smallest << " px at " << sizeName(size());

    // Nothing of it cut, run over, or out of its button.
    record("world list", documentName(doc));
    for (const std::string& p : problems)
        if (p.rfind(documentName(doc) + ":", 0) == 0) ADD_FAILURE() << p;

    // Drawn: its dark face covers the box, which the map showed before.
    frame();
    const float shown = darkShare(box);
    EXPECT_GT(shown, 0.6f) << "the world list is not drawn";

    // The close mark shuts it; the map shows there again.
    Rml::Element* close = list->QuerySelector("[data-act=wclose]");
    ASSERT_NE(close, nullptr);
    shellClickElement(ui, *game, close);
    ASSERT_TRUE(awaitShut()) << "the close mark leaves the world list shown";
    frame();
    EXPECT_LT(darkShare(box), shown - 0.3f) << "the closed world list stays drawn";

    // Opened again, the row of another world takes the character there.
    list = openFromLocationBar();
    ASSERT_NE(list, nullptr) << "the world list does not open a second time";
    const int before = game->start->currentLine;
    Rml::Element* other = nullptr;
    std::vector<Rml::Element*> rows;
    list->QuerySelectorAll(rows, "[data-act=wsel]");
    for (Rml::Element* row : rows)
        if (!other && row->GetAttribute("data-id", std::string()) != std::to_string(before)) other = row;
    ASSERT_NE(other, nullptr) << "the list shows no other world";
    const int target = std::stoi(other->GetAttribute("data-id", std::string()));
    shellClickElement(ui, *game, other);
    EXPECT_TRUE(awaitShut()) << "choosing a world leaves the list shown";
    for (int i = 0; i < 3000 && game->start->currentLine != target; ++i) advance(1);  // hang guard only
    EXPECT_EQ(game->start->currentLine, target) << "the row's world was not entered";
}

INSTANTIATE_TEST_SUITE_P(Windows, WorldSwitchWindowTest,
                         ::testing::Values(Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}),
                         [](const ::testing::TestParamInfo<Size>& info) { return sizeName(info.param); });

}  // namespace
}  // namespace qz::test::legibility
