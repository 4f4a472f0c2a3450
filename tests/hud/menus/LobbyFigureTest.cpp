// The character select's stage through the real frame: the selected
// character stands in the stage box, drawn from the body frames of the class
// catalogue (generated pictures in the asset loader's disk cache), and
// follows the roster selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "assets/ContentHelpers.h"
#include "assets/DiskCache.h"
#include "game/Game.h"
#include "hud/menus/Menus.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace lobby_figure_test {

using json = nlohmann::json;

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour kSoldier{220, 60, 40};   // class 3, male
constexpr Colour kMusician{40, 200, 90};  // class 2, female

// A 200 x 200 body frame: transparent, with the figure (70..130, 50..150)
// standing on the foot line y 150, in one colour.
std::string bodyPicture(Colour c) {
    std::vector<std::uint8_t> px(200u * 200u * 4u, 0);
    for (int y = 50; y < 150; ++y)
        for (int x = 70; x < 130; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 200 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return encodePng(px, 200, 200);
}

std::string bodyPath(int classId, const char* gender) {
    return "/t/lobby/" + std::to_string(classId) + gender + "/idle/0/0.png";
}

class LobbyFigureTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        writePlainImageSettings();
        const struct {
            int classId;
            const char* gender;
            Colour colour;
        } bodies[] = {{3, "m", kSoldier}, {2, "f", kMusician}};
        DiskCache disk((cache / "assets").string() + "/");
        for (const auto& b : bodies) {
            const std::string png = bodyPicture(b.colour);
            ASSERT_TRUE(disk.write(bodyPath(b.classId, b.gender), reinterpret_cast<const std::uint8_t*>(png.data()),
                                   png.size()));
        }
        makeGame();
    }

    static json motionSet(int classId, const char* gender) {
        return {{"geometry", {{"frameWidth", 200}, {"frameHeight", 200}, {"midX", 100}, {"footY", 150}}},
                {"motions", {{"idle", {{"directions", {{"0", json::array({bodyPath(classId, gender)})}}}}}}}};
    }
    void sendCatalog() {
        game->handleEvent(NetEvent{"qz:catalog", json{{"classes", {{"3", {{"male", motionSet(3, "m")}}},
                                                                    {"2", {{"female", motionSet(2, "f")}}}}}}});
    }
    void sendCharacters() {
        game->handleEvent(NetEvent{
            "qz:characters",
            json{{"list", json::array({{{"cid", 11}, {"name", "Rui"}, {"classId", 3}, {"gender", 0}, {"level", 4}},
                                       {{"cid", 12}, {"name", "Lia"}, {"classId", 2}, {"gender", 1}, {"level", 9}}})},
                 {"lineId", 1}}});
    }

    // Frames until `colour` shows (bounded), then the stage box and the
    // pixels of the last frame.
    void drawFrames(Colour colour) {
        for (int i = 0; i < 400; ++i) {
            frame();
            int w = 0, h = 0;
            pixels_ = renderer.readPixels(w, h);
            ASSERT_EQ(w, 1280);
            if (countOf(colour, 0, 0, 1280, 720) > 0) break;
            SDL_Delay(5);
        }
        ASSERT_TRUE(lobbyStageBox(*game, x_, y_, w_, h_));
    }
    int countOf(Colour c, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, 720); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, 1280); ++x) {
                const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * 1280 + x) * 4];
                n += std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8;
            }
        return n;
    }
    int inStage(Colour c) const {
        return countOf(c, static_cast<int>(x_), static_cast<int>(y_), static_cast<int>(x_ + w_),
                       static_cast<int>(y_ + h_));
    }
    int everywhere(Colour c) const { return countOf(c, 0, 0, 1280, 720); }

    std::vector<std::uint8_t> pixels_;
    float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

TEST_F(LobbyFigureTest, TheSelectedCharacterStandsInTheStageAndFollowsTheRoster) {
    sendCatalog();
    sendCharacters();
    ASSERT_NE(game->lobbyDoc, nullptr);
    Rml::Element* roster = game->lobbyDoc->GetElementById("roster");
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->GetNumChildren(), 2);

    struct Case {
        int card;  // the roster card clicked first, -1 for none
        Colour shown, hidden;
    };
    const Case cases[] = {{-1, kSoldier, kMusician}, {1, kMusician, kSoldier}, {0, kSoldier, kMusician}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        if (c.card >= 0) roster->GetChild(c.card)->Click();
        drawFrames(c.shown);
        // The figure stands in the stage, whole: a 60 x 100 box scaled with
        // the stage, nothing of it outside the box, the other body gone.
        const int shown = inStage(c.shown);
        const float scale = h_ * 0.8f / 150.0f;
        EXPECT_NEAR(shown, 60.0f * 100.0f * scale * scale, 0.1f * 6000.0f * scale * scale);
        EXPECT_EQ(everywhere(c.shown), shown);
        EXPECT_EQ(everywhere(c.hidden), 0);
        // Its feet on the stage's foot line, centred across the box.
        const int footRow = static_cast<int>(y_ + h_ * 0.8f) - 2;
        const int mid = static_cast<int>(x_ + w_ / 2.0f);
        EXPECT_GT(countOf(c.shown, mid - 4, footRow, mid + 4, footRow + 1), 6);
        EXPECT_EQ(countOf(c.shown, mid - 4, footRow + 5, mid + 4, footRow + 6), 0);
    }
}

TEST_F(LobbyFigureTest, AClassWithoutBodyFramesLeavesTheStageEmptyAndTheSelectionDrawsAgain) {
    sendCharacters();  // no catalogue yet: nothing to draw
    for (int i = 0; i < 20; ++i) frame();
    int w = 0, h = 0;
    pixels_ = renderer.readPixels(w, h);
    EXPECT_EQ(everywhere(kSoldier), 0);
    // The catalogue arrives later (as the lobby's own request brings it).
    sendCatalog();
    drawFrames(kSoldier);
    EXPECT_GT(inStage(kSoldier), 1000);
}

}  // namespace lobby_figure_test
}  // namespace qz::test
