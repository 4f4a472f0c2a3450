// The start-screen backdrop: images built once, the panel fit with its
// thresholds, sparkles on the panel border, and the registration frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameBackdrop.h"
#include "rml/Rml.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"

namespace qz {
namespace {

// The first number in a property's text ("12.5dp", "scale(1.25)").
double numberIn(const std::string& text) {
    const std::size_t at = text.find_first_of("-0123456789.");
    return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at, nullptr);
}

double prop(Rml::ElementDocument* doc, const std::string& id, const std::string& name) {
    Rml::Element* e = doc->GetElementById(id);
    return e ? numberIn(e->GetLocalProperty(name)) : std::nan("");
}

TEST(BackdropNoise, MatchesTheHashAndStaysInRange) {
    struct Case {
        std::uint32_t index, salt;
        double expected;
    };
    // Reference values of the 32-bit hash computed independently.
    const Case cases[] = {{0, 0, 0.0}, {1, 21, 0.10568066220730543}, {45, 27, 0.703044593334198},
                          {7, 131, 0.7634121857117862}};
    for (const Case& c : cases) EXPECT_NEAR(hashToUnit(c.index, c.salt), c.expected, 1e-6) << c.index;
    for (std::uint32_t i = 0; i < 20000; ++i) {
        const float v = hashToUnit(i * 2654435761u, i);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
    EXPECT_LT(hashToUnit(4294967295u, 3), 1.0f);
}

TEST(BackdropFit, ScaleAndCentreOfThePanel) {
    struct Case {
        const char* name;
        float w, h, panelW, panelH, scale, centre;
    };
    const Case cases[] = {
        {"1920 x 1072 login clamps to 1.25", 1920, 1072, 500, 408, 1.25f, 960.0f},
        {"tiny window never below 0.45", 200, 120, 500, 408, 0.45f, 100.0f},
        {"1280 x 720 world list: width limits", 1280, 720, 392, 476, 1.14875f, 640.0f},
        {"wide window: width limits", 1600, 800, 500, 408, 1.11744f, 800.0f},
        {"low window: height limits", 1600, 400, 500, 408, 0.94f * 400 / 438, 800.0f},
    };
    for (const Case& c : cases) {
        const BackdropFit f = backdropFit(c.w, c.h, c.panelW, c.panelH);
        EXPECT_NEAR(f.scale, c.scale, 1e-3) << c.name;
        EXPECT_NEAR(f.centreX, c.centre, 1e-2) << c.name;
    }
}

// The login screen's side columns beside the fitted form: full width where
// there is room, narrower on small windows (the smallest interface scale
// leaves 782 x 440 dp in a 640 x 360 window, 978 x 733 dp at 800 x 600), and
// hidden when too little is left for a card.
TEST(BackdropFit, LoginSideColumnsEndShortOfTheFormOrHide) {
    struct Case {
        const char* name;
        float w, h, width;
    };
    const Case cases[] = {
        {"640 x 360 at the smallest scale", 782.2f, 440.0f, 221.5f},
        {"800 x 600 at the smallest scale", 977.8f, 733.3f, 227.6f},
        {"1280 x 720", 1280, 720, 280},
        {"1920 x 1080", 1920, 1080, 280},
        {"portrait window: no room", 600, 800, 0},
    };
    for (const Case& c : cases) {
        const BackdropFit f = backdropFit(c.w, c.h, 500, 408);
        const float side = loginSideColumnWidth(f, 500);
        EXPECT_NEAR(side, c.width, 0.2f) << c.name;
        if (side > 0) EXPECT_LE(24.0f + side + 8.0f, f.centreX - 250.0f * f.scale + 0.01f) << c.name;
    }
}

class BackdropTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        makeGame();
        doc = game->loginDoc;
        ASSERT_NE(doc, nullptr);
    }
    void animate(float boxH = 268, float fitH = 408) {
        game->animateScreenBackdrop(doc, built, 460, boxH, true, 500, fitH);
    }
    Rml::ElementDocument* doc = nullptr;
    bool built = false;
};

TEST_F(BackdropTest, ImagesAreBuiltOncePerDocument) {
    animate();
    EXPECT_TRUE(built);
    Rml::Element* bg = doc->GetElementById("bgfx");
    Rml::Element* fx = doc->GetElementById("fx");
    ASSERT_TRUE(bg && fx);
    EXPECT_EQ(bg->GetNumChildren(), 46);
    EXPECT_EQ(fx->GetNumChildren(), 48);
    EXPECT_NE(doc->GetElementById("orb45"), nullptr);
    EXPECT_NE(doc->GetElementById("mo25"), nullptr);
    EXPECT_NE(doc->GetElementById("sp21"), nullptr);
    EXPECT_EQ(doc->GetElementById("orb1")->GetAttribute("src", std::string()), "img/l3-orb-b.png");
    Rml::Element* orb0 = doc->GetElementById("orb0");
    game->gameTime = 3.5;
    animate();
    EXPECT_EQ(doc->GetElementById("orb0"), orb0) << "a second frame only moves the images";
    game->animateScreenBackdrop(nullptr, built, 460, 268, true, 500, 408);  // no document: nothing
}

TEST_F(BackdropTest, SparklesRunOnThePanelBorderAndOpacitiesStayInRange) {
    for (double t : {0.0, 1.7, 12.25, 300.0}) {
        game->gameTime = t;
        animate();
        for (int i = 0; i < 22; ++i) {
            const std::string id = "sp" + std::to_string(i);
            const double s = prop(doc, id, "width");
            const double x = prop(doc, id, "left") + s / 2 - 40;
            const double y = prop(doc, id, "top") + s / 2 - 40;
            const bool onEdge = std::fabs(x) < 0.2 || std::fabs(x - 460) < 0.2 || std::fabs(y) < 0.2 ||
                                std::fabs(y - 268) < 0.2;
            EXPECT_TRUE(onEdge) << id << " at t=" << t << ": " << x << "," << y;
            EXPECT_GE(s, 10 - 0.05) << id;
            EXPECT_LE(s, 28 + 0.05) << id;
        }
        for (const char* prefix : {"orb", "mo", "sp"}) {
            for (int i = 0; i < 22; ++i) {
                const double o = prop(doc, prefix + std::to_string(i), "opacity");
                EXPECT_GE(o, 0.0) << prefix << i;
                EXPECT_LE(o, 1.0) << prefix << i;
            }
        }
    }
    EXPECT_NEAR(prop(doc, "fx", "width"), 540, 0.05);
    EXPECT_NEAR(prop(doc, "fx", "height"), 348, 0.05);
}

// The world list's sparkles run along the border of its list of worlds, as
// the login's run along its form: laid out in the real document, none runs
// along a line above the list, through the title's subtitle.
TEST_F(BackdropTest, TheWorldListsSparklesRunOnTheListsBorderClearOfTheSubtitle) {
    Rml::ElementDocument* worlds = game->worldsDoc;
    ASSERT_NE(worlds, nullptr);
    worlds->Show();
    bool worldsBuilt = false;
    Rml::Element* grid = worlds->GetElementById("grid");
    Rml::Element* fx = worlds->GetElementById("fx");
    Rml::Element* sub = worlds->QuerySelector(".sub");
    ASSERT_TRUE(grid && fx && sub);
    const float ratio = ui.dpRatio();
    for (double t : {0.0, 1.7, 12.25, 300.0}) {
        game->gameTime = t;
        game->animateScreenBackdrop(worlds, worldsBuilt, 360, 312, true, 392, 476);
        ui.update();
        const Rml::Vector2f g = grid->GetAbsoluteOffset(), f = fx->GetAbsoluteOffset(), u = sub->GetAbsoluteOffset();
        const double left = g.x / ratio, top = g.y / ratio, right = left + 360, bottom = top + 312;
        const double subBottom = (u.y + sub->GetOffsetHeight()) / ratio;
        for (int i = 0; i < 22; ++i) {
            const std::string id = "sp" + std::to_string(i);
            const double s = prop(worlds, id, "width");
            const double x = f.x / ratio + prop(worlds, id, "left") + s / 2;
            const double y = f.y / ratio + prop(worlds, id, "top") + s / 2;
            const bool onEdge = std::fabs(x - left) < 0.5 || std::fabs(x - right) < 0.5 || std::fabs(y - top) < 0.5 ||
                                std::fabs(y - bottom) < 0.5;
            EXPECT_TRUE(onEdge) << id << " at t=" << t << ": " << x << "," << y << " off the list from " << left << ","
                                << top << " to " << right << "," << bottom;
            EXPECT_GT(y, subBottom) << id << " at t=" << t << " runs through the subtitle";
        }
    }
}

TEST_F(BackdropTest, StackIsTouchedOnlyWhenTheFitMovesPastItsThresholds) {
    animate();
    const float ratio = ui.dpRatio();
    const BackdropFit expected = backdropFit(renderer.windowWidth / ratio, renderer.windowHeight / ratio, 500, 408);
    EXPECT_NEAR(prop(doc, "stack", "left"), expected.centreX, 0.06);
    EXPECT_NEAR(prop(doc, "stack", "transform"), expected.scale, 0.0006);

    // A marker shows whether the fit writes again. A change of the panel
    // size moves the scale by about 0.1 % (under 0.002) and the centre not at all.
    setPropertyById(doc, "stack", "left", "1234dp");
    ASSERT_LT(std::fabs(backdropFit(renderer.windowWidth / ratio, renderer.windowHeight / ratio, 500.5f, 408).scale -
                        expected.scale),
              0.002f);
    game->animateScreenBackdrop(doc, built, 460, 268, true, 500.5f, 408);
    EXPECT_NEAR(prop(doc, "stack", "left"), 1234, 0.01);
    // A larger window moves the centre: written again.
    const int width = renderer.windowWidth;
    renderer.windowWidth = width + 40;
    animate();
    EXPECT_NEAR(prop(doc, "stack", "left"), (width + 40) / ratio / 2, 0.06);
    renderer.windowWidth = width;
}

TEST_F(BackdropTest, RegistrationUsesTheTallerFrameOnTheNextFrame) {
    game->screenState = kScreenLogin;
    game->refreshStartScreenExtras();
    EXPECT_NEAR(prop(doc, "fx", "height"), 268 + 80, 0.05);
    game->setRegisterMode(true);
    game->refreshStartScreenExtras();
    EXPECT_NEAR(prop(doc, "fx", "height"), 344 + 80, 0.05);
    const float ratio = ui.dpRatio();
    const BackdropFit tall = backdropFit(renderer.windowWidth / ratio, renderer.windowHeight / ratio, 500, 448);
    EXPECT_NEAR(prop(doc, "stack", "transform"), tall.scale, 0.0006);
}

// Frames write only the sprite values that moved past the written tenth;
// what they leave in place must still be what a full write would show.
TEST_F(BackdropTest, FramesRewriteOnlyMovedValuesAndMatchAFullWrite) {
    // A frame animates at the clock it started with, then advances it: a
    // frame of no time after it animates at the clock as it is now.
    frame();
    frame(0.0);
    ASSERT_NE(doc->GetElementById("orb0"), nullptr) << "the login frame builds the backdrop";
    // Markers show whether a frame writes a property again.
    setPropertyById(doc, "orb0", "left", "1234dp");
    setPropertyById(doc, "mo0", "top", "4321dp");
    frame(0.0);
    EXPECT_NEAR(prop(doc, "orb0", "left"), 1234, 0.01) << "a frame at the same time writes nothing";
    EXPECT_NEAR(prop(doc, "mo0", "top"), 4321, 0.01);
    frame(0.5);
    frame(0.0);
    EXPECT_GT(std::fabs(prop(doc, "orb0", "left") - 1234), 1.0) << "a moved orb is written again";
    EXPECT_GT(std::fabs(prop(doc, "mo0", "top") - 4321), 1.0) << "a risen mote is written again";

    // Small steps leave many values in place and move some.
    for (int i = 0; i < 12; ++i) frame(0.013);
    frame(0.0);
    const char* const names[] = {"left", "top", "width", "height", "opacity"};
    std::vector<std::string> ids;
    for (int i = 0; i < 46; ++i) ids.push_back("orb" + std::to_string(i));
    for (int i = 0; i < 26; ++i) ids.push_back("mo" + std::to_string(i));
    for (int i = 0; i < 22; ++i) ids.push_back("sp" + std::to_string(i));
    std::vector<std::string> stepped;
    for (const std::string& id : ids)
        for (const char* name : names) stepped.push_back(doc->GetElementById(id)->GetLocalProperty(name));

    // Rebuilt images are new elements: every value is written afresh.
    bool rebuilt = false;
    game->animateScreenBackdrop(doc, rebuilt, 460, 268, true, 500, 408);
    ASSERT_TRUE(rebuilt);
    std::size_t at = 0;
    for (const std::string& id : ids)
        for (const char* name : names) {
            const std::string full = doc->GetElementById(id)->GetLocalProperty(name);
            EXPECT_FALSE(full.empty()) << id << " " << name;
            EXPECT_EQ(stepped[at++], full) << id << " " << name;
        }
}

// Every sprite value holds what its text to one decimal reads as: a length
// in dp, the opacity a plain number.
TEST_F(BackdropTest, SpriteValuesAreThoseOfTheirTextToOneDecimal) {
    std::vector<std::string> ids;
    for (int i = 0; i < 46; ++i) ids.push_back("orb" + std::to_string(i));
    for (int i = 0; i < 26; ++i) ids.push_back("mo" + std::to_string(i));
    for (int i = 0; i < 22; ++i) ids.push_back("sp" + std::to_string(i));
    for (double t : {0.0, 0.37, 4.2, 91.05}) {
        game->gameTime = t;
        animate();
        for (const std::string& id : ids) {
            Rml::Element* e = doc->GetElementById(id);
            ASSERT_NE(e, nullptr) << id;
            for (const char* name : {"left", "top", "width", "height", "opacity"}) {
                const std::string held = e->GetLocalProperty(name);
                const bool length = std::string(name) != "opacity";
                char text[48];
                std::snprintf(text, sizeof text, length ? "%.1fdp" : "%.1f", numberIn(held));
                EXPECT_TRUE(e->IsPropertyUnchanged(name, text)) << id << " " << name << " at t=" << t << ": " << held;
                EXPECT_EQ(held.size() >= 2 && held.compare(held.size() - 2, 2, "dp") == 0, length) << id << " " << name;
            }
        }
    }
}

TEST_F(BackdropTest, LobbyAnimatesWithoutScalingItsPanel) {
    Rml::ElementDocument* lobby = game->lobbyDoc;
    ASSERT_NE(lobby, nullptr);
    game->screenState = kScreenLogin;
    game->refreshStartScreenExtras();
    EXPECT_EQ(lobby->GetElementById("orb0"), nullptr) << "hidden: not built";
    ui.showDocument(lobby);
    game->refreshStartScreenExtras();
    EXPECT_NE(lobby->GetElementById("orb0"), nullptr);
    EXPECT_FALSE(std::isnan(prop(lobby, "orb0", "top")));
    EXPECT_NEAR(prop(lobby, "fx", "width"), 988, 0.05);
    EXPECT_EQ(lobby->GetElementById("wrap")->GetLocalProperty("left"), "");
    EXPECT_TRUE(game->start->backdropBuilt[2]);
}

}  // namespace
TEST_F(BackdropTest, TheFitSizesOrHidesTheSideColumns) {
    animate();
    Rml::Element* left = doc->GetElementById("pc-left");
    Rml::Element* right = doc->GetElementById("pc-right");
    ASSERT_TRUE(left && right);
    const float ratio = game->ui->dpRatio();
    const BackdropFit f = backdropFit(static_cast<float>(game->renderer->windowWidth) / ratio,
                                      static_cast<float>(game->renderer->windowHeight) / ratio, 500, 408);
    const float side = loginSideColumnWidth(f, 500);
    for (Rml::Element* column : {left, right}) {
        if (side > 0) {
            EXPECT_TRUE(column->GetLocalProperty("display").empty()) << "the style sheet decides";
            EXPECT_FALSE(column->GetLocalProperty("width").empty());
        } else {
            EXPECT_EQ(column->GetLocalProperty("display"), "none");
        }
    }
}

}  // namespace qz
