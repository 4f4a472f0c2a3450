// Ping and frame rate over the map, laid out and drawn through the real
// renderer on bright grounds of one colour: each text, in each of the ping's
// colours, stands at four and a half to one or better from what is drawn
// behind it, and the ping shows nothing over the map before it has a value.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assets/ContentHelpers.h"
#include "world/WorldState.h"
#include "support/ScreenText.h"
#include "support/TextContrast.h"
#include "tests/hud/core/HudCoreFixture.h"

namespace qz::test {
namespace {

struct Ground {
    const char* name;
    std::uint8_t r, g, b;
};

struct Case {
    SDL_Point size;
    Ground ground;
};

std::string caseName(const Case& c) {
    return std::to_string(c.size.x) + "x" + std::to_string(c.size.y) + "_" + c.ground.name;
}

class NetReadoutTest : public HudCoreTest, public ::testing::WithParamInterface<Case> {
protected:
    SDL_Point windowSize() const override { return GetParam().size; }

    void SetUp() override {
        HudCoreTest::SetUp();
        const Ground& g = GetParam().ground;
        const std::string file = (cache / "ground.png").string();
        std::ofstream(file, std::ios::binary) << solidPng(64, 64, g.r, g.g, g.b, 255);
        setEnv("QZ_GROUND_BG", file.c_str());
        // The ground keeps the colour it has in the file.
        writePlainImageSettings();
    }

    std::vector<std::uint8_t> pixels(int& w, int& h) { return renderer.readPixels(w, h); }

    bool groundAt(const std::vector<std::uint8_t>& px, int w, int x, int y) {
        const Ground& g = GetParam().ground;
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
        return std::abs(p[0] - g.r) < 24 && std::abs(p[1] - g.g) < 24 && std::abs(p[2] - g.b) < 24;
    }

    // Frames until the map shows its ground: past the loading screen, the
    // ground's colour on open ground above the player. No check reads the
    // loading screen, so its frames are stepped undrawn.
    void awaitGround() {
        bool shown = false, drawnOnce = false;
        for (int i = 0; i < 1500 && !shown; ++i) {  // hang guard only
            if (game->world->panels.loading.active) {
                stepUndrawn(0.1);
                SDL_Delay(5);
                continue;
            }
            if (!drawnOnce) {
                frame(0.1);
                awaitDownloads(0.1);
                drawnOnce = true;
            }
            frame(0.1);
            int w = 0, h = 0;
            const std::vector<std::uint8_t> px = pixels(w, h);
            shown = !game->world->panels.loading.active && w > 0 && groundAt(px, w, w * 9 / 20, h / 5);
            if (!shown) SDL_Delay(5);
        }
        ASSERT_TRUE(shown) << "the map never showed its ground";
    }

    // A fresh game in map 1001 with its background picture, which the
    // ground file stands in for once it is downloaded.
    void enterMap() {
        game.reset();
        service.control(R"({"op": "game-reset"})");
        service.control(R"({"op": "map-files", "mapId": 1001, "background": "ok", "mask": "ok"})");
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered",
                           {{"characterId", "101"},
                            {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                            {"state", {{"posX", 1000}, {"posY", 750}}},
                            {"scene", {{"mapId", 1001},
                                       {"name", "Orvel Centro"},
                                       {"width", 2000},
                                       {"height", 1500},
                                       {"background", {{"url", "/mapas/1001.jpg"}}}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }

    void ping(int ms) { game->handleEvent({"qz:state", {{"pingMs", ms}, {"posX", 1000}, {"posY", 750}}}); }

    // The drawn text run of element `id` in the HUD, or null.
    const ReadText* readout(const std::vector<ReadText>& texts, const char* id) {
        for (const ReadText& t : texts)
            if (t.element && t.element->GetId() == id) return &t;
        return nullptr;
    }
};

TEST_P(NetReadoutTest, PingAndFrameRateReadOnTheGround) {
    enterMap();
    awaitGround();
    struct Sample {
        int ms;
        const char* colour;
    };
    // The first sample shows at once; each later one after the ping's window.
    const Sample samples[] = {{40, "#3ee65a"}, {180, "#ff9a2e"}, {400, "#ff3b3b"}};
    bool first = true;
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string("ping ") + std::to_string(s.ms) + " ms");
        ping(s.ms);
        if (!first) game->update(16.0);
        first = false;
        for (int i = 0; i < 3; ++i) frame(0.4);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = pixels(w, h);
        const std::vector<ReadText> texts = readableTexts(game->hudDoc);
        const ReadText* p = readout(texts, "ping");
        const ReadText* f = readout(texts, "fps");
        ASSERT_NE(p, nullptr) << "no ping drawn";
        ASSERT_NE(f, nullptr) << "no frame rate drawn";
        EXPECT_EQ(p->text, "Ping: " + std::to_string(s.ms) + " ms");
        EXPECT_NE(f->text.find(" FPS"), std::string::npos) << f->text;
        EXPECT_EQ(game->hudDoc->GetElementById("ping")->GetLocalProperty("color"), s.colour);
        for (const ReadText* t : {p, f}) {
            const double contrast = textContrastOnGround(*t, px, w, h);
            EXPECT_GE(contrast, 4.5) << "\"" << t->text << "\" reads at " << contrast << " to one on the "
                                     << GetParam().ground.name << " ground";
        }
    }
}

// Before its first sample the ping has no text, and where it will stand the
// map shows through: no empty plate.
TEST_P(NetReadoutTest, NoPlateShowsBeforeThePingHasAValue) {
    enterMap();
    awaitGround();
    for (int i = 0; i < 3; ++i) frame(0.4);
    Rml::Element* ping = game->hudDoc->GetElementById("ping");
    ASSERT_NE(ping, nullptr);
    ASSERT_EQ(ping->GetInnerRML(), "");
    const ScreenBox box = screenBox(ping);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = pixels(w, h);
    const int x = static_cast<int>(box.left) + 2, y = static_cast<int>((box.top + box.bottom) / 2.0f);
    ASSERT_TRUE(x >= 0 && y >= 0 && x < w && y < h) << x << "," << y;
    EXPECT_TRUE(groundAt(px, w, x, y)) << "something is drawn at " << x << "," << y;
}

const Ground kWhite{"white", 255, 255, 255};
const Ground kYellow{"yellow", 250, 226, 60};
const Ground kGreen{"green", 116, 204, 72};

INSTANTIATE_TEST_SUITE_P(Grounds, NetReadoutTest,
                         ::testing::Values(Case{{800, 600}, kWhite}, Case{{800, 600}, kYellow},
                                           Case{{800, 600}, kGreen}, Case{{1280, 720}, kWhite},
                                           Case{{1280, 720}, kYellow}, Case{{1280, 720}, kGreen}),
                         [](const ::testing::TestParamInfo<Case>& info) { return caseName(info.param); });

}  // namespace
}  // namespace qz::test
