// Floating HUD buttons placed at a place kept as fractions of the window,
// and rectangles enlarged about their centre.
#include <string>
#include <vector>

#include "hud/Hud.h"
#include "hud/OverlayHelpers.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

TEST(ScaleRectTest, EnlargesAboutTheCentreOnlyAboveOne) {
    struct Row {
        float scale;
        float x, y, w, h;  // after
    };
    const std::vector<Row> rows = {
        {1.2f, 0.0f, 5.0f, 120.0f, 60.0f},
        {1.0f, 10.0f, 10.0f, 100.0f, 50.0f},
        {0.9f, 10.0f, 10.0f, 100.0f, 50.0f},
        {-3.0f, 10.0f, 10.0f, 100.0f, 50.0f},
    };
    for (const Row& r : rows) {
        float x = 10.0f, y = 10.0f, w = 100.0f, h = 50.0f;
        scaleRectAboutCentre(r.scale, x, y, w, h);
        EXPECT_NEAR(x, r.x, 1e-4f) << r.scale;
        EXPECT_NEAR(y, r.y, 1e-4f) << r.scale;
        EXPECT_NEAR(w, r.w, 1e-4f) << r.scale;
        EXPECT_NEAR(h, r.h, 1e-4f) << r.scale;
    }
}

class PlacePopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        button = game->hudDoc->GetElementById("mail");
        ASSERT_NE(button, nullptr);
        ratio = std::max(ui.dpRatio(), 0.5f);
    }
    float px(const char* name) { return std::stof(button->GetLocalProperty(name)); }
    Rml::Element* button = nullptr;
    float ratio = 1.0f;
};

TEST_F(PlacePopupTest, CornersEdgesAndNoPlace) {
    const float W = static_cast<float>(renderer.windowWidth) / ratio;
    const float H = static_cast<float>(renderer.windowHeight) / ratio;
    struct Row {
        float fx, fy;
        float left, top;  // dp
    };
    const std::vector<Row> rows = {
        {1.0f, 1.0f, W - 30.0f, H - 30.0f},  // flush with the right and bottom edges
        {0.0f, 0.0f, 0.0f, 0.0f},            // flush with the top-left corner
        {0.5f, 0.5f, W / 2.0f - 15.0f, H / 2.0f - 15.0f},
    };
    for (const Row& r : rows) {
        placePopupAt(*game, "mail", r.fx, r.fy, 30.0f);
        EXPECT_NEAR(px("left"), r.left, 0.051f) << r.fx;
        EXPECT_NEAR(px("top"), r.top, 0.051f) << r.fy;
        EXPECT_EQ(button->GetLocalProperty("right"), "auto");
    }
    // A window narrower than the button keeps it at the left edge.
    placePopupAt(*game, "mail", 1.0f, 0.0f, W + 50.0f);
    EXPECT_FLOAT_EQ(px("left"), 0.0f);
    // No stored place: the document's own place stays.
    const std::string before = button->GetLocalProperty("left");
    placePopupAt(*game, "mail", -1.0f, 0.5f, 30.0f);
    EXPECT_EQ(button->GetLocalProperty("left"), before);
}

}  // namespace
}  // namespace qz::test
