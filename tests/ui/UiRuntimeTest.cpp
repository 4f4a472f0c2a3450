/*
 * Tests the interface runtime first without a window and then in one of 640 by 360. The fixture
 * writes its own fonts and documents to a temporary directory before the runtime starts on it. A
 * test then loads and shows documents, runs a frame so that layout and stacking are up to date,
 * and either asks the runtime about them or feeds it hand-built SDL events and checks what was hit
 * and whether the event was consumed.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "rml/text/FontEngine.h"
#include "support/LogCapture.h"
#include "support/UiWindow.h"

namespace {

TEST(UiWithoutContext, AnswersSafely) {
    qz::Ui ui;
    ui.uiDir = "/srv/ui/";
    // Created before the failing load so that its message is captured.
    qz::test::LogCapture log;
    EXPECT_EQ(ui.loadDocument("login.rml"), nullptr);
    EXPECT_TRUE(log.contains("UI: falha ao carregar /srv/ui/login.rml"));
    EXPECT_GT(ui.dpRatio(), 0.0f);
    EXPECT_EQ(ui.displayScale(), 1.0f);
    qz::SafeAreaInsets s = ui.safeAreaInsets();
    EXPECT_EQ(s.left + s.top + s.right + s.bottom, 0.0f);
    EXPECT_EQ(ui.hoverElement(), nullptr);
    EXPECT_EQ(ui.focusElement(), nullptr);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // False tells the caller that the interface did not take the event.
    EXPECT_FALSE(ui.processEvent(e));
    ui.raiseDocument(nullptr);
    EXPECT_FALSE(ui.isCovered(nullptr));
    EXPECT_FALSE(ui.isCoveredAt(nullptr, 1, 1));
    // No expectations follow: these calls pass by returning normally without a context.
    ui.update();
    ui.render();
    ui.releaseTextures();
}

class UiRuntimeTest : public ::testing::Test, public qz::test::UiWindow {
protected:
    // The files are written before startUi because the runtime loads fonts from the directory as
    // it starts. Overwriting lets the copy succeed when a directory of the same process id is left
    // over.
    void SetUp() override {
        ASSERT_TRUE(openWindow("ui-runtime", 640, 360));
        dir = std::filesystem::temp_directory_path() / ("qz-ui-runtime-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", dir / "fonts" / "serif.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        // Positions are in px, not dp, so the points used below stay valid whatever ratio the
        // window gives: #go spans 10 to 60 by 10 to 40 and holds (20, 20), and #name spans 10 to
        // 130 by 50 to 70 and holds (20, 60).
        write("a.rml", "<rml><head><style>body{position:absolute;left:0;top:0;width:200px;height:100px;}"
                       "#go{position:absolute;left:10px;top:10px;width:50px;height:30px;}"
                       "#name{position:absolute;left:10px;top:50px;width:120px;height:20px;cursor:text;}"
                       "</style></head><body><div id=\"go\">ir</div>"
                       "<input id=\"name\" type=\"text\" value=\"\"/></body></rml>");
        // Overlaps a.rml from 100 to 200 across and 50 to 100 down, so (150, 75) lies in both
        // documents and (20, 20) only in the first.
        write("b.rml", "<rml><head><style>body{position:absolute;left:100px;top:50px;width:200px;height:100px;"
                       "background-color:#102030;}"
                       "</style></head><body></body></rml>");
        write("broken.rml", "<rml><body><div id=\"x\"><span></div></body>");
        ASSERT_TRUE(startUi(dir.string()));  // no trailing separator given
    }
    void TearDown() override {
        closeWindow();
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    void frame() {
        ASSERT_TRUE(renderer.beginFrame());
        ui.update();
        renderer.endFrame();
    }
    // SDL_Event is a union, so the coordinates go into the member that belongs to the type; types
    // other than motion are filled in as the left button.
    SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }

    std::filesystem::path dir;
};

TEST_F(UiRuntimeTest, LoadsFontsAndDocumentsFromTheInterfaceDirectory) {
    EXPECT_EQ(ui.uiDir, dir.string() + "/");
    EXPECT_EQ(ui.fontFamily, "DejaVu Sans");
    // The family copied into fonts/ is added beside the default one: fontFamily above still names
    // DejaVu Sans.
    EXPECT_TRUE(ui.fontEngine()->hasFamily("DejaVu Serif"));  // from fonts/
    Rml::ElementDocument* a = ui.loadDocument("a.rml");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_NE(ui.loadDocument("broken.rml"), nullptr);  // recovered, not fatal
    qz::test::LogCapture log;
    EXPECT_EQ(ui.loadDocument("missing.rml"), nullptr);
    EXPECT_TRUE(log.contains("UI: falha ao carregar " + ui.uiDir + "missing.rml"));
}

TEST_F(UiRuntimeTest, StackingRaiseAndCover) {
    Rml::ElementDocument* a = ui.loadDocument("a.rml");
    Rml::ElementDocument* b = ui.loadDocument("b.rml");
    ASSERT_TRUE(a && b);
    ui.showDocument(a);
    frame();
    EXPECT_FALSE(ui.isCovered(a));  // b is hidden
    ui.showDocument(b);
    frame();
    // Partial overlap is enough: b lies over only a quarter of a, 100 by 50 of its 200 by 100
    // pixels.
    EXPECT_TRUE(ui.isCovered(a));
    EXPECT_FALSE(ui.isCovered(b));
    EXPECT_TRUE(ui.isCoveredAt(a, 150, 75));   // inside both
    EXPECT_FALSE(ui.isCoveredAt(a, 20, 20));   // only inside a
    // Raising sets a z-index on the document, and the answers below are read after a frame has run
    // with the new order.
    ui.raiseDocument(a);
    frame();
    EXPECT_EQ(a->GetProperty("z-index"), "30");
    EXPECT_FALSE(ui.isCovered(a));
    EXPECT_TRUE(ui.isCovered(b));
    EXPECT_TRUE(ui.isCoveredAt(b, 150, 75));
    ui.hideDocument(a);
    frame();
    EXPECT_FALSE(ui.isCovered(b));
}

TEST_F(UiRuntimeTest, PointerEventsReachDocumentsAndReportConsumption) {
    Rml::ElementDocument* a = ui.loadDocument("a.rml");
    ASSERT_NE(a, nullptr);
    ui.showDocument(a);
    int clicks = 0;
    // The handler holds a reference to a local, so #go must not be clicked after the test body
    // ends.
    qz::bindClick(a, "go", [&] { ++clicks; });
    frame();
    // The move sets the hovered element; the press and release on it then make one click.
    EXPECT_TRUE(ui.processEvent(mouse(SDL_MOUSEMOTION, 20, 20)));
    EXPECT_EQ(ui.hoverElement(), a->GetElementById("go"));
    EXPECT_TRUE(ui.processEvent(mouse(SDL_MOUSEBUTTONDOWN, 20, 20)));
    EXPECT_TRUE(ui.processEvent(mouse(SDL_MOUSEBUTTONUP, 20, 20)));
    EXPECT_EQ(clicks, 1);
    // Inside the window but outside the 200 by 100 document, so the move, press and release are
    // all left to the caller.
    EXPECT_FALSE(ui.processEvent(mouse(SDL_MOUSEMOTION, 500, 300)));  // over no document
    EXPECT_FALSE(ui.processEvent(mouse(SDL_MOUSEBUTTONDOWN, 500, 300)));
    EXPECT_FALSE(ui.processEvent(mouse(SDL_MOUSEBUTTONUP, 500, 300)));
}

TEST_F(UiRuntimeTest, KeysAndTextReachTheFocusedInput) {
    Rml::ElementDocument* a = ui.loadDocument("a.rml");
    ASSERT_NE(a, nullptr);
    ui.showDocument(a);
    int enters = 0;
    qz::bindEnter(a, "name", [&] { ++enters; });
    frame();
    // The click gives the input its focus, without which the text and keys below would not reach
    // it.
    ui.processEvent(mouse(SDL_MOUSEBUTTONDOWN, 20, 60));
    ui.processEvent(mouse(SDL_MOUSEBUTTONUP, 20, 60));
    ASSERT_EQ(ui.focusElement(), a->GetElementById("name"));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // UTF-8 with the third letter in two bytes: five bytes for four letters, which must come back
    // unchanged.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Jo\xC3\xA3o");
    EXPECT_TRUE(ui.processEvent(text));
    EXPECT_EQ(qz::getValueById(a, "name"), "Jo\xC3\xA3o");
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_a}) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        ui.processEvent(down);
    }
    // Return and the keypad's Enter both run the handler while the letter key does not, hence 2
    // for three presses.
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(qz::toRmlKey(SDLK_BACKSPACE), Rml::Input::KI_BACK);
    EXPECT_EQ(qz::toRmlKey(SDLK_z), Rml::Input::KI_Z);
    // Left and right keys map to the same modifier.
    EXPECT_EQ(qz::toRmlModifiers(KMOD_LSHIFT | KMOD_RCTRL), Rml::Input::KM_SHIFT | Rml::Input::KM_CTRL);
}

TEST_F(UiRuntimeTest, CustomCursorReplacesAllButTheTextBeam) {
    Rml::ElementDocument* a = ui.loadDocument("a.rml");
    ASSERT_NE(a, nullptr);
    ui.showDocument(a);
    frame();
    ui.processEvent(mouse(SDL_MOUSEMOTION, 20, 60));  // over the text input
    ui.update();
    EXPECT_EQ(ui.hoverCursorName(), "text");
    int storage = 0;
    // Any distinct address will do, as the checks only compare pointers. It has to be cleared
    // again before `storage` goes out of scope, because the setting is not tied to this runtime
    // object.
    auto* custom = reinterpret_cast<SDL_Cursor*>(&storage);  // never handed to SDL here
    qz::setCustomCursor(custom);
    EXPECT_EQ(qz::uiCursorFor(""), custom);
    EXPECT_EQ(qz::uiCursorFor("pointer"), custom);
    EXPECT_NE(qz::uiCursorFor("text"), custom);
    qz::setCustomCursor(nullptr);
    EXPECT_NE(qz::uiCursorFor("pointer"), custom);
    EXPECT_EQ(qz::customCursor(), nullptr);
}

TEST_F(UiRuntimeTest, RatioFollowsTheStageFitAndTheInterfaceScale) {
    struct Case { int w, h; float scale, ratio, content; };
    // The ratio is the smaller of width / 1280 and height / 720, not below kMinStageFit, times the
    // interface scale. At 800 by 600 the fit is 0.625, lifted to 9 / 11; at 1152 by 720 it is 0.9.
    // At 2560 by 1440 the ratio is 2 and the content factor 0.75, so content grows to 2 * 0.75 =
    // 1.5 times.
    const Case cases[] = {
        {1280, 720, 1.0f, 1.0f, 1.0f},
        {640, 360, 1.0f, qz::Ui::kMinStageFit, 1.0f},  // small windows stop shrinking at the smallest fit
        {800, 600, 1.0f, 9.0f / 11.0f, 1.0f},       // where 11 dp text draws at 9 px
        {1152, 720, 1.0f, 0.9f, 1.0f},              // the narrower side decides
        {2560, 1440, 1.0f, 2.0f, 0.75f}, // content grows half as fast above the stage
        {1280, 720, 1.5f, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(window, c.w, c.h);
        ui.setUiScale(c.scale);
        frame();
        frame();
        EXPECT_NEAR(ui.dpRatio(), c.ratio, 0.001f) << c.w << "x" << c.h;
        EXPECT_NEAR(ui.contentFactor, c.content, 0.001f) << c.w << "x" << c.h;
        // Documents resolve dp lengths through the context, so it has to carry the same ratio as
        // the runtime.
        EXPECT_NEAR(ui.context()->GetDensityIndependentPixelRatio(), c.ratio, 0.001f);
    }
    ui.setUiScale(0);  // nonsense settings fall back to 1
    EXPECT_GT(ui.dpRatio(), 0.0f);
}

} // namespace
