// The names over the map against the fake service's green field, drawn by
// the real renderer: the plates of actors standing together lift clear of
// each other and keep their places; a name under the chat is drawn faint so
// the chat reads over it; the lines of the idle chat stay readable over the
// map, and the names over a bright yellow ground. With QZ_TEST_SHOTS set the
// scene is also kept as a picture.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/LogCapture.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class LabelsOverMapTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    // The colour of the plaza in the middle of the map, the service's own when empty.
    virtual const char* plaza() const { return ""; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        service.control(std::string(R"({"op": "map-files", "mapId": 1001, "background": "ok", "mask": "ok")") +
                        (*plaza() ? std::string(R"(, "plaza": ")") + plaza() + "\"" : std::string()) + "}");
        writePlainImageSettings();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"state", {{"posX", 1000}, {"posY", 750}}},
                                              {"scene", {{"mapId", 1001},
                                                         {"name", "Orvel Centro"},
                                                         {"width", 2000},
                                                         {"height", 1500},
                                                         {"background", {{"url", "/mapas/1001.jpg"}}}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        // The loading screen covers the map until its pictures have come:
        // no check reads those frames, so they are stepped undrawn.
        ASSERT_TRUE(pumpUntil([&] {
            return !game->world->backgroundTiles.empty() && !game->world->panels.loading.active;
        })) << "the map never showed";
        frame();
        awaitDownloads();
    }

    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            stepUndrawn();
            if (done()) return true;
            SDL_Delay(4);
        }
        return false;
    }
    void frames(int n, double dt = 1.0 / 30.0) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // The game clock moved on by n frames of which only the last few are
    // drawn: the labels and the pixels the checks read come from those.
    void idleFrames(int n) {
        constexpr int kDrawn = 3;
        for (int i = 0; i < n - kDrawn; ++i) stepUndrawn();
        frames(std::min(n, kDrawn));
    }
    void send(const std::string& name, const json& data) { game->handleEvent(NetEvent{name, data}); }
    void addPlayer(std::int64_t id, const std::string& name, float x, float y, int nameColour = 0) {
        json record{{"id", id}, {"name", name}, {"x", x}, {"y", y}};
        if (nameColour != 0) record["nameColor"] = nameColour;
        send("onCreateChars", json::array({json::array({record})}));
    }
    void addNpc(std::int64_t id, const std::string& name, float x, float y) {
        send("onCreateNpcs", json::array({{{std::to_string(id), {{"name", name}, {"resCode", "3000000000001"}, {"x", x}, {"y", y}}}}}));
    }

    // The drawn text of the labels layer named `text`; false when none shows.
    bool labelBox(const std::string& text, ScreenBox& box) {
        for (const ReadText& t : readableTexts(game->labelsDoc))
            if (t.text == text) {
                box = t.box;
                return true;
            }
        return false;
    }
    // The world point whose label line (the name, 14 units under the feet
    // line) lands on window pixel (x, y).
    void worldPointForLabelAt(float x, float y, float& wx, float& wy) {
        const WorldState& w = *game->world;
        wx = w.viewLeft + x / w.viewScale;
        wy = w.viewTop + y / w.viewScale - 14.0f;
    }
    Rml::Element* hud(const char* id) { return game->hudDoc->GetElementById(id); }
    // How many pixels of the box differ by more than `tolerance` on a channel.
    static long changedIn(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w, int h,
                          const ScreenBox& box, int tolerance) {
        long n = 0;
        for (int y = std::max(0, int(box.top)); y < std::min(h, int(std::ceil(box.bottom))); ++y)
            for (int x = std::max(0, int(box.left)); x < std::min(w, int(std::ceil(box.right))); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                for (int k = 0; k < 3; ++k)
                    if (std::abs(int(a[i + k]) - int(b[i + k])) > tolerance) {
                        ++n;
                        break;
                    }
            }
        return n;
    }
    std::vector<std::uint8_t> pixels(int& w, int& h) { return renderer.readPixels(w, h); }
    void keepShot(const std::string& name) {
        const char* dir = std::getenv("QZ_TEST_SHOTS");
        if (!dir || !*dir) return;
        renderer.requestScreenshot(std::string(dir) + "/labels-" + name + "-" + std::to_string(GetParam().x) + "x" +
                                   std::to_string(GetParam().y) + ".png");
        frame();
    }

    FakeService service;
    LogCapture log;
};

TEST_P(LabelsOverMapTest, NamesOfActorsStandingTogetherDoNotOverlapAndKeepTheirPlaces) {
    const Actor& self = game->player;
    addNpc(9001, "Guarda", self.x - 4.0f, self.y);
    frames(3);
    ScreenBox guardaAlone;
    ASSERT_TRUE(labelBox("Guarda", guardaAlone));
    // A player steps up beside the guard: the one standing there first keeps
    // its line, the newcomer's name goes up clear of it.
    addPlayer(201, "Heroi", self.x + 4.0f, self.y + 2.0f);
    frames(3);
    ScreenBox heroi, guarda;
    ASSERT_TRUE(labelBox("Heroi", heroi));
    ASSERT_TRUE(labelBox("Guarda", guarda));
    EXPECT_FALSE(overlaps(heroi, guarda)) << "Heroi " << heroi.left << "," << heroi.top << " .. " << heroi.right << ","
                                          << heroi.bottom << " / Guarda " << guarda.left << "," << guarda.top
                                          << " .. " << guarda.right << "," << guarda.bottom;
    EXPECT_NEAR(guarda.top, guardaAlone.top, 0.5f);
    EXPECT_LT(heroi.bottom, guarda.top + 0.5f) << "the newcomer's name stands above";
    keepShot("together");
    // Frames later the scene is unchanged, and so are the places.
    frames(6);
    ScreenBox heroi2, guarda2;
    ASSERT_TRUE(labelBox("Heroi", heroi2));
    ASSERT_TRUE(labelBox("Guarda", guarda2));
    EXPECT_NEAR(heroi2.top, heroi.top, 0.5f);
    EXPECT_NEAR(guarda2.top, guarda.top, 0.5f);
    // Standing apart, the player's name comes down to its own line.
    send("onDestroyCharactor", json::array({201}));
    addPlayer(202, "Heroi", self.x + 300.0f, self.y + 2.0f);
    frames(3);
    ScreenBox apart;
    ASSERT_TRUE(labelBox("Heroi", apart));
    EXPECT_GT(apart.top, heroi.top + heroi.height()) << "at least a line lower";
}

// Actors crowding one spot, their feet a few units apart (less than a name's
// height, so that every name but one climbs): each name that
// climbs sits right above the one it clears, no farther from it than two
// names on the very same spot stand, and keeps that place frame to frame.
TEST_P(LabelsOverMapTest, NamesOfACrowdStackWithoutGaps) {
    const Actor& self = game->player;
    // Two on the same spot give the spacing of stacked names.
    addPlayer(211, "Alfa", self.x + 120.0f, self.y);
    addPlayer(212, "Beta", self.x + 120.0f, self.y);
    const std::vector<std::string> crowd = {"Cara", "Dino", "Elma", "Fabio"};
    for (std::size_t i = 0; i < crowd.size(); ++i)
        addPlayer(221 + static_cast<std::int64_t>(i), crowd[i], self.x - 120.0f + (i % 2 ? 3.0f : -3.0f),
                  self.y + 3.0f * static_cast<float>(i));
    frames(3);
    ScreenBox alfa, beta;
    ASSERT_TRUE(labelBox("Alfa", alfa));
    ASSERT_TRUE(labelBox("Beta", beta));
    ASSERT_FALSE(overlaps(alfa, beta));
    const float spacing = std::max(alfa.top - beta.bottom, beta.top - alfa.bottom);
    keepShot("crowd");
    std::vector<ScreenBox> first;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<ScreenBox> boxes(crowd.size());
        for (std::size_t i = 0; i < crowd.size(); ++i) ASSERT_TRUE(labelBox(crowd[i], boxes[i])) << crowd[i];
        std::vector<ScreenBox> byHeight = boxes;
        std::sort(byHeight.begin(), byHeight.end(), [](const ScreenBox& a, const ScreenBox& b) { return a.top < b.top; });
        for (std::size_t i = 0; i + 1 < byHeight.size(); ++i) {
            const float gap = byHeight[i + 1].top - byHeight[i].bottom;
            EXPECT_GE(gap, -0.5f) << "names " << i << " and " << i + 1 << " from the top overlap";
            EXPECT_LE(gap, spacing + 1.0f) << "a gap between names " << i << " and " << i + 1 << " from the top";
        }
        if (pass == 0) {
            first = boxes;
            frames(6);
        } else {
            for (std::size_t i = 0; i < crowd.size(); ++i) EXPECT_NEAR(boxes[i].top, first[i].top, 0.5f) << crowd[i];
        }
    }
}

TEST_P(LabelsOverMapTest, ANameUnderTheChatIsDrawnFaint) {
    ASSERT_TRUE(game->hud->chat.chatOpen);
    const ScreenBox box = screenBox(hud("cbox"));
    ASSERT_GT(box.width(), 50.0f);
    float wx = 0, wy = 0;
    worldPointForLabelAt((box.left + box.right) / 2.0f, box.top + box.height() / 3.0f, wx, wy);
    addPlayer(203, "Faria", wx, wy, 150);  // a pink name, far from the field's and the plaza's colours
    idleFrames(40);  // the idle chat fades its box
    ASSERT_TRUE(hud("chatpanel")->IsClassSet("ghost"));
    ScreenBox name;
    ASSERT_TRUE(labelBox("Faria", name));
    ASSERT_TRUE(overlaps(name, box)) << "the name lies under the chat box";
    int w = 0, h = 0;
    const std::vector<std::uint8_t> with = pixels(w, h);
    keepShot("under-chat");
    send("onDestroyCharactor", json::array({203}));
    frames(2);
    const std::vector<std::uint8_t> without = pixels(w, h);
    // At full strength the name's letters change a good part of its box;
    // faint, none of them shows by more than a sixth of the full swing.
    EXPECT_LE(changedIn(with, without, w, h, name, 48), 0) << "the name is drawn faint under the chat";
    EXPECT_GT(changedIn(with, without, w, h, name, 2), 0) << "but it is drawn";
}

// Relative luminance of a pixel (sRGB).
double luminance(const std::uint8_t* p) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

// The letters' strokes (the brightest 3 % of the box's pixels) against the
// darkest that borders them (the darkest 3 %): at least the 4.5 to 1 that
// body text needs.
void expectReadable(const std::vector<std::uint8_t>& px, int w, int h, const ScreenBox& box) {
    std::vector<double> lum;
    for (int y = std::max(0, int(box.top)); y < std::min(h, int(box.bottom)); ++y)
        for (int x = std::max(0, int(box.left)); x < std::min(w, int(box.right)); ++x)
            lum.push_back(luminance(&px[(static_cast<std::size_t>(y) * w + x) * 4]));
    ASSERT_GT(lum.size(), 100u);
    std::sort(lum.begin(), lum.end());
    const double stroke = lum[lum.size() * 97 / 100], ground = lum[lum.size() * 3 / 100];
    EXPECT_GE((stroke + 0.05) / (ground + 0.05), 4.5) << "stroke " << stroke << " ground " << ground;
}

TEST_P(LabelsOverMapTest, TheIdleChatsLinesReadOverTheMap) {
    for (int i = 0; i < 3; ++i) game->addChatLine(0, "Ana", "Bom dia, pessoal da praça!", 0, 0);
    idleFrames(40);  // past the second after which the chat idles
    ASSERT_TRUE(hud("chatpanel")->IsClassSet("ghost"));
    std::vector<ScreenBox> lines;
    for (const ReadText& t : readableTexts(game->hudDoc))
        if (t.text.find("pessoal") != std::string::npos) lines.push_back(t.box);
    ASSERT_FALSE(lines.empty()) << "the idle chat shows its lines";
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = pixels(w, h);
    keepShot("idle-chat");
    for (const ScreenBox& line : lines) expectReadable(px, w, h, line);
}

// Over the bright yellow of a sunlit plaza a name in its light colour reads
// by its dark rim.
class LabelsOverBrightPlazaTest : public LabelsOverMapTest {
protected:
    const char* plaza() const override { return "e8d050"; }
};

TEST_P(LabelsOverBrightPlazaTest, NamesReadOverTheBrightGround) {
    const Actor& self = game->player;
    addPlayer(231, "Lucas", self.x + 60.0f, self.y - 40.0f);
    addNpc(9002, "Guarda", self.x - 60.0f, self.y - 40.0f);
    frames(3);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = pixels(w, h);
    keepShot("bright-plaza");
    for (const char* name : {"Lucas", "Guarda"}) {
        SCOPED_TRACE(name);
        ScreenBox box;
        ASSERT_TRUE(labelBox(name, box));
        // The name lies on the plaza: the ground just left of it is the bright yellow.
        const int gx = static_cast<int>(box.left) - 6, gy = static_cast<int>((box.top + box.bottom) / 2);
        ASSERT_GE(gx, 0);
        ASSERT_GT(luminance(&px[(static_cast<std::size_t>(gy) * w + gx) * 4]), 0.5) << "not over the bright ground";
        expectReadable(px, w, h, box);
    }
}

std::string windowName(const ::testing::TestParamInfo<SDL_Point>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}
INSTANTIATE_TEST_SUITE_P(Windows, LabelsOverMapTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}), windowName);
INSTANTIATE_TEST_SUITE_P(Windows, LabelsOverBrightPlazaTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}), windowName);

}  // namespace
}  // namespace qz::test
