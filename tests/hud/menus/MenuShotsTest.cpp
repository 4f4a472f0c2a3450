// The three menu documents drawn through the real renderer at a small and a
// large window: the panel is centred, inside the window, and drawn over the
// backdrop. With QZ_TEST_SHOTS set each frame is also kept as a picture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <chrono>
#include <thread>

#include "game/GameShared.h"
#include "game/StartState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::menu_shots_test {
namespace {

struct Shot {
    const char* preview;  // QZ_MENU_PREVIEW, empty for the login form
    const char* panel;    // id of the centred panel
    int width, height;
};

std::string shotName(const Shot& s) {
    return std::string(*s.preview ? s.preview : "login") + "-" + std::to_string(s.width) + "x" +
           std::to_string(s.height);
}

class MenuShotsTest : public test::GameTest, public ::testing::WithParamInterface<Shot> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }

    std::array<int, 3> pixelAt(int x, int y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    test::FakeService service;
};

TEST_P(MenuShotsTest, PanelIsCentredAndDrawn) {
    const Shot& s = GetParam();
    if (*s.preview) setEnv("QZ_MENU_PREVIEW", s.preview);
    // The service fills the login side panel.
    ASSERT_TRUE(service.running()) << service.error();
    makeGame(service.baseUrl());
    frame(0.0);  // the first frame starts the side panel's fetches
    for (int i = 0; i < 500 && game->start->loginSide; ++i) {
        {
            std::lock_guard<std::mutex> lock(game->start->loginSide->mutex);
            if (game->start->loginSide->done == 7) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Past the first second, so that the login side panel is written too.
    for (int i = 0; i < 5; ++i) frame(0.3);
    Rml::ElementDocument* doc = *s.preview == 'w' ? game->worldsDoc : *s.preview == 'l' ? game->lobbyDoc : game->loginDoc;
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(ui.isDocumentVisible(doc));
    for (Rml::ElementDocument* other : {game->loginDoc, game->worldsDoc, game->lobbyDoc})
        if (other != doc) {
            EXPECT_FALSE(ui.isDocumentVisible(other));
        }
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
        renderer.requestScreenshot(std::string(dir) + "/menu-" + shotName(s) + ".png");
    frame();

    Rml::Element* panel = doc->GetElementById(s.panel);
    ASSERT_NE(panel, nullptr);
    const float left = panel->GetAbsoluteLeft(), top = panel->GetAbsoluteTop();
    const float width = panel->GetOffsetWidth(), height = panel->GetOffsetHeight();
    // Layout boxes are in window pixels.
    EXPECT_NEAR(left + width / 2.0f, s.width / 2.0f, 2.0f) << shotName(s);
    EXPECT_NEAR(top + height / 2.0f, s.height / 2.0f, 2.0f) << shotName(s);
    EXPECT_GE(left, 0.0f) << shotName(s);
    EXPECT_GE(top, 0.0f) << shotName(s);

    // The panel's face differs from the window's corner (the backdrop).
    const std::array<int, 3> corner = pixelAt(2, 2);
    const std::array<int, 3> middle = pixelAt(s.width / 2, static_cast<int>(top + height / 2.0f));
    EXPECT_NE(corner, middle) << shotName(s);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuShotsTest,
                         ::testing::Values(Shot{"", "stack", 800, 600}, Shot{"", "stack", 1920, 1080},
                                           Shot{"worlds", "stack", 800, 600}, Shot{"worlds", "stack", 1920, 1080},
                                           Shot{"lobby", "wrap", 800, 600}, Shot{"lobby", "wrap", 1920, 1080}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string name = shotName(info.param);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace qz::menu_shots_test
