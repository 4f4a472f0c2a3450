// Pointer, wheel and overlay routing of the open panels: panel-local
// coordinates, every open panel getting every event, the wheel's emulated
// drag with its accumulator, and overlays only where they can be seen.
#include "HubFixture.h"

#include "app/ui/WindowDrag.h"
#include "panels/SysPanel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz::test {
namespace {

// Records pointer events with full precision and the overlay calls.
class InputPanel : public RecordingPanel {
public:
    InputPanel(std::string key, PanelSpec spec, bool wheel, bool overlay)
        : RecordingPanel(std::move(key), std::move(spec)), wheel_(wheel), overlay_(overlay) {}
    // Overlay calls reuse this struct with phase 0, so phase means something only in the events
    // list.
    struct Event {
        int phase;
        float x, y;
    };
    void pointer(int phase, float x, float y) override { events.push_back({phase, x, y}); }
    bool wheelScroll() override { return wheel_; }
    bool hasDrawOver() override { return overlay_; }
    // Each call adds an entry, but only the scale of the last call is kept.
    void drawOver(float x, float y, float scale) override { overlays.push_back({0, x, y}), overlayScale = scale; }
    std::vector<Event> events;
    std::vector<Event> overlays;
    float overlayScale = 0.0f;

private:
    bool wheel_, overlay_;
};

class HubInputTest : public HubFixture {
protected:
    // The map screen is set here because the wheel and the overlays are refused on the characters
    // screen. A test that needs another screen changes it after this.
    void SetUp() override {
        HubFixture::SetUp();
        game_->screenState = qz::kScreenMap;
        ratio_ = ui_->dpRatio();
    }
    // Registers and opens an input panel, shown by one frame of the view.
    InputPanel* openPanel(const std::string& key, float width, float height, float scale, bool wheel = true,
                          bool overlay = false) {
        // Two registrations under one key: the factory below must come after registerPanel,
        // because the cast further down needs the created panel to be an InputPanel. With another
        // type it would give null, and setting scaleOverride would crash.
        registerPanel(key);
        PanelSpec spec{.width = width, .height = height, .staysOpen = true};  // several open together
        // The lambda captures by copy, including the key behind the reference parameter, so the
        // factory does not depend on the caller's string after this helper returns.
        SysPanel::registerFactory(key.c_str(), [=] { return std::make_shared<InputPanel>(key, spec, wheel, overlay); });
        // A function that returns a value cannot use the ASSERT macros, hence EXPECT here.
        EXPECT_TRUE(game_->openSysPanel(key));
        auto* p = dynamic_cast<InputPanel*>(game_->sysPanels[key].get());
        p->scaleOverride = scale;
        return p;
    }
    // Window size in pixels for a screen of w x h dp.
    void screenDp(float w, float h) {
        // The casts drop any fraction of a pixel, so the window can come out slightly smaller than
        // asked when the ratio is not whole.
        renderer_->windowWidth = static_cast<int>(w * ratio_);
        renderer_->windowHeight = static_cast<int>(h * ratio_);
    }
    float ratio_ = 1.0f;
};

// At scale 0.5 the 760 x 480 panel takes 380 x 240 dp, so its corner on a 1920 x 1080 screen is
// (770, 420). A local point is (point - corner - drag offset) / scale: with an offset of 100, x =
// 770 gives (770 - 870) / 0.5 = -200. Points outside the panel are not clamped, so (0, 0) gives
// -770 / 0.5 = -1540 and -420 / 0.5 = -840.
TEST_F(HubInputTest, LocalPointOfAScaledCentredPanel) {
    InputPanel* p = openPanel("roleta", 760, 480, 0.5f);
    screenDp(1920, 1080);
    const struct {
        float x, y, dx, dy, lx, ly;
    } cases[] = {
        {960, 540, 0, 0, 380, 240},
        {770, 420, 0, 0, 0, 0},
        {770, 420, 100, 0, -200, 0},
        {1150, 660, 0, 0, 760, 480},
        {0, 0, 0, 0, -1540, -840},
    };
    for (const auto& c : cases) {
        float lx = 0, ly = 0;
        panelLocalPoint(*p, c.x, c.y, c.dx, c.dy, lx, ly);
        EXPECT_NEAR(lx, c.lx, 0.05f) << c.x << "," << c.y;
        EXPECT_NEAR(ly, c.ly, 0.05f) << c.x << "," << c.y;
    }
}

// The two panels overlap, yet neither takes the event away from the other. The inner one is 400 x
// 300 at scale 1, so its corner is (760, 390) and the point (770, 420) is (10, 30) inside it,
// while the same point is the outer panel's corner (0, 0).
TEST_F(HubInputTest, EveryOpenPanelGetsEveryPointerEventInItsOwnCoordinates) {
    InputPanel* outer = openPanel("pet-guard", 760, 480, 0.5f);
    InputPanel* inner = openPanel("pet-guard-inside", 400, 300, 1.0f);
    ASSERT_TRUE(outer->open && inner->open);
    screenDp(1920, 1080);
    // sysPanelsPointer takes window pixels, while the layout numbers are in dp, hence the factor.
    game_->sysPanelsPointer(0, 960 * ratio_, 540 * ratio_);
    game_->sysPanelsPointer(2, 770 * ratio_, 420 * ratio_);
    for (InputPanel* p : {outer, inner}) {
        ASSERT_EQ(p->events.size(), 2u);
        EXPECT_EQ(p->events[0].phase, 0);
        EXPECT_EQ(p->events[1].phase, 2);
    }
    EXPECT_NEAR(outer->events[0].x, 380, 0.05f);
    EXPECT_NEAR(outer->events[0].y, 240, 0.05f);
    EXPECT_NEAR(outer->events[1].x, 0, 0.05f);
    EXPECT_NEAR(outer->events[1].y, 0, 0.05f);
    EXPECT_NEAR(inner->events[0].x, 200, 0.05f);
    EXPECT_NEAR(inner->events[0].y, 150, 0.05f);
    EXPECT_NEAR(inner->events[1].x, 200 - 190, 0.05f);
    EXPECT_NEAR(inner->events[1].y, 150 - 120, 0.05f);
}

TEST_F(HubInputTest, DragOffsetOfTheDocumentMovesThePanel) {
    InputPanel* p = openPanel("roleta", 760, 480, 0.5f);
    screenDp(1920, 1080);
    // The offset is stored on the document and no argument carries it, so the pointer path has to
    // read it back from there. The corner moves from 770 to 870 and the local x becomes -100 / 0.5
    // = -200.
    applyDocOffset(p->document, WindowOffset{100, 0});
    game_->sysPanelsPointer(0, 770 * ratio_, 420 * ratio_);
    ASSERT_EQ(p->events.size(), 1u);
    EXPECT_NEAR(p->events[0].x, -200, 0.05f);
    EXPECT_NEAR(p->events[0].y, 0, 0.05f);
}

// The panel stays open under the modal, so the first half shows that the modal alone blocks
// pointer and wheel. The modal is closed before the open flag is cleared, so the second half
// depends on that flag alone.
TEST_F(HubInputTest, ClosedPanelsAndAnOpenModalGetNothing) {
    InputPanel* p = openPanel("roleta", 400, 300, 1.0f);
    game_->confirmModal("t", "m", "OK", "Cancelar", [](const std::string&, const std::string&) {}, "");
    game_->sysPanelsPointer(0, 10, 10);
    game_->sysPanelsWheel(10, 10, -48);
    EXPECT_TRUE(p->events.empty());
    game_->modalClose();
    p->open = false;
    game_->sysPanelsPointer(0, 10, 10);
    EXPECT_TRUE(p->events.empty());
}

TEST_F(HubInputTest, WheelGathersSmallAmountsThenEmulatesADrag) {
    InputPanel* p = openPanel("roleta", 400, 300, 1.0f);
    screenDp(1280, 720);
    const float x = 640 * ratio_, y = 360 * ratio_;
    game_->sysPanelsWheel(x, y, 10);
    EXPECT_TRUE(p->events.empty());
    // Below the threshold the amount is only stored; the next 10 brings it to 20, which sends the
    // drag and empties the store.
    EXPECT_FLOAT_EQ(game_->wheelAccumulator, 10);
    game_->sysPanelsWheel(x, y, 10);  // 20 reached: a drag of 20 dp upwards
    EXPECT_FLOAT_EQ(game_->wheelAccumulator, 0);
    ASSERT_EQ(p->events.size(), 3u);
    // The wheel path divides by a ratio of at least 0.5, so small ratios shift the expected point.
    // From 0.5 up the centre of the screen gives y = 150, the middle of the panel. At 0.4 it gives
    // 150 + (360 * 0.4 / 0.5 - 360) = 78.
    const float clamped = std::max(ratio_, 0.5f);
    EXPECT_NEAR(p->events[0].y, 150 + (360 * ratio_ / clamped - 360), 0.05f);
    EXPECT_EQ(p->events[1].phase, 1);
    EXPECT_EQ(p->events[2].phase, 2);
    EXPECT_NEAR(p->events[1].y - p->events[0].y, -20 * ratio_ / clamped, 0.05f);
    // The closing event repeats the point of the move before it, so the release adds no travel.
    EXPECT_NEAR(p->events[2].y, p->events[1].y, 0.001f);
    EXPECT_NEAR(p->events[2].x, p->events[0].x, 0.001f);

    p->events.clear();
    // A single call past the threshold sends its whole amount, not just 20, and a negative amount
    // moves the emulated pointer down.
    game_->sysPanelsWheel(x, y, -48);  // one notch away from the user: 48 dp downwards
    ASSERT_EQ(p->events.size(), 3u);
    EXPECT_NEAR(p->events[1].y - p->events[0].y, 48 * ratio_ / clamped, 0.05f);
}

// With no scrolling panel open the accumulator must stay at 0, otherwise leftovers would join the
// first wheel turn over a panel that does scroll. The second half has a scrolling panel but the
// wrong screen, and again nothing may be stored or sent.
TEST_F(HubInputTest, WheelSkipsPanelsThatDoNotScrollAndWorksOnlyInTheMap) {
    InputPanel* p = openPanel("roleta", 400, 300, 1.0f, false);
    game_->sysPanelsWheel(100, 100, -48);
    EXPECT_TRUE(p->events.empty());
    EXPECT_FLOAT_EQ(game_->wheelAccumulator, 0) << "the drag still went to the game's own lists";

    InputPanel* q = openPanel("mapa", 400, 300, 1.0f, true);
    game_->screenState = qz::kScreenCharacters;
    game_->sysPanelsWheel(100, 100, -48);
    // A zero amount is a separate input: it must not set off a drag either.
    game_->sysPanelsWheel(100, 100, 0);
    EXPECT_TRUE(q->events.empty());
    EXPECT_FLOAT_EQ(game_->wheelAccumulator, 0);
}

TEST_F(HubInputTest, OverlayDrawnAtThePanelCornerOnlyWhenVisibleAndUncovered) {
    InputPanel* p = openPanel("roleta", 400, 300, 0.5f, true, true);
    game_->syncSysPanels();  // the view shows the document
    ASSERT_TRUE(ui_->isDocumentVisible(p->document));
    game_->drawPanelOverlays();
    ASSERT_EQ(p->overlays.size(), 1u);
    // This test sets no screen size of its own, so the expected corner is worked out from the
    // window the fixture left. The panel is 400 * 0.5 * ratio pixels wide, and half of that is
    // taken from the centre.
    const float w = static_cast<float>(renderer_->windowWidth), h = static_cast<float>(renderer_->windowHeight);
    EXPECT_NEAR(p->overlays[0].x, w / 2 - 400 * 0.5f * ratio_ / 2, 0.01f);
    EXPECT_NEAR(p->overlays[0].y, h / 2 - 300 * 0.5f * ratio_ / 2, 0.01f);
    EXPECT_NEAR(p->overlayScale, 0.5f * ratio_, 0.0001f);

    p->overlays.clear();
    // Both refusals, the wrong screen and the open modal, are checked together after the modal
    // closes: an overlay drawn in either state would still be in the list.
    game_->screenState = qz::kScreenCharacters;
    game_->drawPanelOverlays();
    game_->screenState = qz::kScreenMap;
    game_->confirmModal("t", "m", "OK", "Cancelar", [](const std::string&, const std::string&) {}, "");
    game_->drawPanelOverlays();
    game_->modalClose();
    EXPECT_TRUE(p->overlays.empty());

    // A full-window layer above it with nothing shown over the panel (the
    // toasts' layer between two toasts) leaves it uncovered...
    write("layer.rml",
          "<rml><head><style>body{position:absolute;left:0;top:0;width:100%;height:100%;z-index:50;}"
          "#t{position:absolute;left:0;top:0;width:100%;}</style></head><body><div id='t'></div></body></rml>");
    Rml::ElementDocument* layer = ui_->loadDocument("layer.rml");
    ASSERT_NE(layer, nullptr);
    ui_->showDocument(layer);
    ui_->raiseDocument(layer);
    // The update lays the new document out, so that the overlay check works with its real boxes.
    ui_->update();
    p->overlays.clear();
    game_->drawPanelOverlays();
    EXPECT_EQ(p->overlays.size(), 1u) << "an empty full-window layer hid the panel's figures";
    // A strip of it over the panel (a toast) leaves the figures drawn in the
    // rows it does not cross.
    layer->GetElementById("t")->SetInnerRML("aviso");
    layer->GetElementById("t")->SetProperty("top", "20%");  // over the panel
    ui_->update();
    p->overlays.clear();
    game_->drawPanelOverlays();
    EXPECT_EQ(p->overlays.size(), 1u) << "a toast's strip hid the whole panel's figures";
    ui_->hideDocument(layer);

    // A dialog document above the panel covers it.
    write("cover.rml",
          "<rml><head><style>body{position:absolute;left:0;top:0;width:100%;height:100%;z-index:50;}</style></head>"
          "<body><div style='height:100%'>dialogo</div></body></rml>");
    Rml::ElementDocument* cover = ui_->loadDocument("cover.rml");
    ASSERT_NE(cover, nullptr);
    ui_->showDocument(cover);
    ui_->raiseDocument(cover);
    ui_->update();
    p->overlays.clear();
    game_->drawPanelOverlays();
    EXPECT_TRUE(p->overlays.empty());
    ui_->hideDocument(cover);
    // The list was empty just before, so the one entry comes from this call: hiding the cover is
    // enough to bring the overlay back.
    game_->drawPanelOverlays();
    EXPECT_EQ(p->overlays.size(), 1u);
}

// Real mouse events over a shown panel's document: the interface keeps them
// from the game's pointer chain, so the document itself must hand them to
// the panel, in its own coordinates; a press let go off the document still
// ends, where the pointer was let go.
TEST_F(HubInputTest, MouseEventsOverThePanelDocumentReachItsPointer) {
    struct Step {
        Uint32 type;
        int x, y;  // window pixels
        Uint8 button;
    };
    struct Expected {
        int phase;
        int x, y;  // window pixels the panel-local point stands for
    };
    // Each button event over the document first reports its position as phase 1. The press then
    // adds phase 0 and the release phase 2, so press, motion and release make 2 + 1 + 2 = 5
    // events. Off the document the motion reports nothing and the release only its phase 2. The
    // right button gives positions but neither press nor release.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<Expected> events;
    } cases[] = {
        {"a drag within the document",
         {{SDL_MOUSEBUTTONDOWN, 50, 60, SDL_BUTTON_LEFT},
          {SDL_MOUSEMOTION, 120, 90, 0},
          {SDL_MOUSEBUTTONUP, 120, 90, SDL_BUTTON_LEFT}},
         {{1, 50, 60}, {0, 50, 60}, {1, 120, 90}, {1, 120, 90}, {2, 120, 90}}},
        {"a drag let go off the document",
         {{SDL_MOUSEBUTTONDOWN, 50, 60, SDL_BUTTON_LEFT},
          {SDL_MOUSEMOTION, 1100, 650, 0},
          {SDL_MOUSEBUTTONUP, 1100, 650, SDL_BUTTON_LEFT}},
         {{1, 50, 60}, {0, 50, 60}, {2, 1100, 650}}},
        {"a right click", {{SDL_MOUSEBUTTONDOWN, 50, 60, SDL_BUTTON_RIGHT}, {SDL_MOUSEBUTTONUP, 50, 60, SDL_BUTTON_RIGHT}},
         {{1, 50, 60}, {1, 50, 60}}},
    };
    InputPanel* p = openPanel("roleta", 400, 300, 1.0f);
    screenDp(1280, 720);
    game_->syncSysPanels();  // the view shows the document
    ASSERT_TRUE(ui_->isDocumentVisible(p->document));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p->events.clear();
        for (const Step& step : c.steps) {
            SDL_Event e{};
            e.type = step.type;
            // SDL_Event is a union, so the coordinates must go into the member that belongs to the
            // event type.
            if (step.type == SDL_MOUSEMOTION) {
                e.motion.x = step.x, e.motion.y = step.y;
            } else {
                e.button.button = step.button;
                e.button.x = step.x, e.button.y = step.y;
            }
            // The document lies at the window's top left, while panelLocalPoint places the panel
            // in the centre. At ratio 1 the corner is (440, 210), so the pixel (50, 60) is
            // expected as (-390, -150).
            const bool overDocument = step.x < 400 && step.y < 300;
            if (overDocument) EXPECT_TRUE(ui_->processEvent(e)) << "the game's pointer chain saw it";
            else ui_->processEvent(e);
            // The view is synced after each step, so a drag has to survive the frames between its
            // events.
            game_->syncSysPanels();
        }
        // A wrong count must stop the test here, since the loop below indexes the recorded events
        // by the expected ones.
        ASSERT_EQ(p->events.size(), c.events.size());
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            float lx = 0, ly = 0;
            panelLocalPoint(*p, c.events[i].x / ratio_, c.events[i].y / ratio_, 0, 0, lx, ly);
            EXPECT_EQ(p->events[i].phase, c.events[i].phase) << i;
            EXPECT_NEAR(p->events[i].x, lx, 0.05f) << i;
            EXPECT_NEAR(p->events[i].y, ly, 0.05f) << i;
        }
    }
}

}  // namespace
}  // namespace qz::test
