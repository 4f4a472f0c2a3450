// The character select's stage through the real frame: the stage box shows
// the splash art of the selected character (or of the class chosen for a new
// one), covering the box, and follows the roster selection; nothing is drawn
// over it, not even when the class catalogue has the map's body frames of
// those classes at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "assets/ContentHelpers.h"
#include "assets/DiskCache.h"
#include "game/Game.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace lobby_stage_test {

using json = nlohmann::json;

struct Colour {
    std::uint8_t r, g, b;
};
// The map's body frames of the two classes.
constexpr Colour kSoldierBody{220, 60, 40};   // class 3, male
constexpr Colour kMusicianBody{40, 200, 90};  // class 2, female
// Their splash art.
constexpr Colour kSoldierSplash{30, 70, 200};
constexpr Colour kMusicianSplash{230, 200, 40};

std::vector<std::uint8_t> filled(int w, int h, Colour c, int x0, int y0, int x1, int y1) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return px;
}

// A 200 x 200 body frame: transparent, with the figure (70..130, 50..150)
// standing on the foot line y 150, in one colour.
std::string bodyPicture(Colour c) { return encodePng(filled(200, 200, c, 70, 50, 130, 150), 200, 200); }
// A splash wider than the stage (2:1 against the stage's 388:314), whole in
// one colour: covering the box, it fills it wherever it is cut.
std::string splashPicture(Colour c) { return encodePng(filled(240, 120, c, 0, 0, 240, 120), 240, 120); }

std::string bodyPath(int classId, const char* gender) {
    return "/t/lobby/" + std::to_string(classId) + gender + "/idle/0/0.png";
}

class LobbyStageTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        writePlainImageSettings();
        DiskCache assets((cache / "assets").string() + "/");
        for (const auto& [path, colour] : {std::pair{bodyPath(3, "m"), kSoldierBody}, {bodyPath(2, "f"), kMusicianBody}}) {
            const std::string png = bodyPicture(colour);
            ASSERT_TRUE(assets.write(path, reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        }
        // The interface's copies of the content server's splash art.
        DiskCache interface((cache / "interface").string() + "/");
        for (const auto& [path, colour] :
             {std::pair{std::string("/splash/mf-masculino.jpg"), kSoldierSplash}, {"/splash/me-feminino.jpg", kMusicianSplash}}) {
            const std::string png = splashPicture(colour);
            ASSERT_TRUE(interface.write(path, reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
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

    // Frames until the stage shows `splash` over most of its box (bounded,
    // the picture comes from the file pool), then a few more, in which
    // anything drawn over the stage would have come as well.
    void drawFrames(Colour splash) {
        for (int i = 0; i < 400; ++i) {
            frame();
            read();
            ASSERT_TRUE(stageBox());
            if (inStage(splash) > stageArea() / 2) break;
            SDL_Delay(5);
        }
        for (int i = 0; i < 10; ++i) frame();
        read();
    }
    // The stage box in window pixels, through the document's transforms.
    bool stageBox() {
        Rml::Element* stage = game->lobbyDoc->GetElementById("stage-art");
        Rml::Rectanglef box;
        if (!stage || !Rml::Paint::elementScreenBox(stage, box) || box.width < 100.0f || box.height < 100.0f)
            return false;
        x_ = box.x, y_ = box.y, w_ = box.width, h_ = box.height;
        return true;
    }
    void read() {
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, 1280);
        ASSERT_EQ(h, 720);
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
    // The box less its border and rounded corners (a few pixels each side).
    int inStage(Colour c) const {
        return countOf(c, static_cast<int>(x_) + kInset, static_cast<int>(y_) + kInset,
                       static_cast<int>(x_ + w_) - kInset, static_cast<int>(y_ + h_) - kInset);
    }
    int stageArea() const {
        return (static_cast<int>(x_ + w_) - static_cast<int>(x_) - 2 * kInset) *
               (static_cast<int>(y_ + h_) - static_cast<int>(y_) - 2 * kInset);
    }
    int everywhere(Colour c) const { return countOf(c, 0, 0, 1280, 720); }

    static constexpr int kInset = 6;
    std::vector<std::uint8_t> pixels_;
    float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

TEST_F(LobbyStageTest, TheStageShowsTheSplashOfTheSelectionWithNothingDrawnOverIt) {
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
    const Case cases[] = {{-1, kSoldierSplash, kMusicianSplash}, {1, kMusicianSplash, kSoldierSplash},
                          {0, kSoldierSplash, kMusicianSplash}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        if (c.card >= 0) roster->GetChild(c.card)->Click();
        drawFrames(c.shown);
        // The splash covers the stage but for the name written over its
        // foot; the other one is gone, and no body stands on it.
        EXPECT_GT(inStage(c.shown), stageArea() * 95 / 100);
        EXPECT_EQ(everywhere(c.hidden), 0);
        EXPECT_EQ(everywhere(kSoldierBody), 0);
        EXPECT_EQ(everywhere(kMusicianBody), 0);
    }
}

}  // namespace lobby_stage_test
}  // namespace qz::test
