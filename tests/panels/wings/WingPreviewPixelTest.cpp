// The wing order tab's figure, drawn headless through the real renderer
// against the fake service's frames: the look the tab shows is the wing
// drawn on the figure, stepping the look changes the drawn wing, and the
// two colour-filtered sample icons are drawn with or without a wing; a look
// whose frames fail drops the wing shown before it, and the figure is drawn
// as high as its box whatever the proportions of the body's frames.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "panels/wings/WingFunc.h"
#include "tests/panels/growth/SignedInPanel.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The fake service's frames are flat colours: facing 0 gives red 40, the
// wing blue 192 and the body blue 0. The client's colour boost at the default
// quality turns them into about (0, 79, 255) and (58, 9, 0) on screen.
bool wingColoured(const std::uint8_t* p) { return p[0] <= 20 && p[2] >= 200; }
bool bodyColoured(const std::uint8_t* p) { return p[0] >= 45 && p[0] <= 75 && p[1] <= 20 && p[2] <= 10; }

// The service's workshop data offers the looks "5100010001" and the worn
// "5100010002"; the worn one has no frames at all, so its wing is never drawn.
constexpr const char* kWorn = "5100010002";
constexpr const char* kOther = "5100010001";

int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(static_cast<int>((a >> shift) & 255u) - static_cast<int>((b >> shift) & 255u));
    return d;
}

class WingPreviewPixelTest : public SignedInPanelTest<WingFunc> {
protected:
    WingPreviewPixelTest() : SignedInPanelTest("wing-func") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        service.setValue("iconArt", "true");
        service.control(json{{"op", "art-missing"}, {"prefix", std::string("/weapon-bundles/") + kWorn + "/"}}.dump());
        const Uint64 giveUpAt = SDL_GetTicks64() + 60000;
        auto loading = [&] {
            Rml::ElementDocument* d = game->world->panels.loading.document;
            return d && ui.isDocumentVisible(d);
        };
        while (loading() && SDL_GetTicks64() < giveUpAt) drawn();
        ASSERT_FALSE(loading()) << "the map never finished loading";
    }
    void drawn() {
        GameTest::frame(1.0 / 30.0);
        SDL_Delay(3);
    }
    // The panel's screen origin and scale, as the framework draws its overlay.
    void origin(float& x0, float& y0, float& s) { origin(panel(), x0, y0, s); }
    void origin(SysPanel* shown, float& x0, float& y0, float& s) {
        const float ratio = ui.dpRatio();
        s = shown->panelScale() * ratio;
        x0 = static_cast<float>(renderer.windowWidth) / 2.0f - shown->width() * s / 2.0f;
        y0 = static_cast<float>(renderer.windowHeight) / 2.0f - shown->height() * s / 2.0f;
    }
    // Wing-coloured pixels inside the figure's 150 dp box (the preview point
    // is 388, 249: the box spans 313..463 by 103.5..253.5 dp).
    long wingPixels() { return pixelsInBox(wingColoured); }
    long bodyPixels() { return pixelsInBox(bodyColoured); }
    long pixelsInBox(bool (*kind)(const std::uint8_t*)) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shot = renderer.readPixels(w, h);
        float x0, y0, s;
        origin(x0, y0, s);
        long n = 0;
        for (int py = static_cast<int>(y0 + 103.5f * s); py < static_cast<int>(y0 + 253.5f * s); ++py)
            for (int px = static_cast<int>(x0 + 313 * s); px < static_cast<int>(x0 + 463 * s); ++px)
                if (px >= 0 && py >= 0 && px < w && py < h &&
                    kind(&shot[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px) * 4]))
                    ++n;
        return n;
    }
    // The colour at panel point (x, y) in dp.
    std::uint32_t at(float x, float y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shot = renderer.readPixels(w, h);
        float x0, y0, s;
        origin(x0, y0, s);
        const int px = static_cast<int>(x0 + x * s), py = static_cast<int>(y0 + y * s);
        if (px < 0 || py < 0 || px >= w || py >= h) return 0;
        const std::uint8_t* p = &shot[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px) * 4];
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    // Frames until at least `least` pixels of the kind show in the box.
    long framesUntil(bool (*kind)(const std::uint8_t*), long least) {
        long n = pixelsInBox(kind);
        const Uint64 giveUpAt = SDL_GetTicks64() + 30000;
        while (n < least && SDL_GetTicks64() < giveUpAt) {
            drawn();
            n = pixelsInBox(kind);
        }
        return n;
    }
    // The workshop on the order tab with the service's data.
    WingFunc& orderTab() {
        WingFunc& p = openPanel("getWingFuncData");
        EXPECT_TRUE(pumpUntil([&] { return p.loaded; }));
        act("tab", "8");
        EXPECT_EQ(p.tab, 8);
        return p;
    }
    // Body frames of another size for every class: the catalog the sign-in
    // brings, as the service would send it with frames drawn at that size.
    void bodyFramesOfSize(int width, int height) {
        static const char* const kStates[] = {"idle", "walk", "run",  "attack",   "hurt",
                                              "defend", "death", "skill", "mountIdle"};
        json classes = json::object();
        for (int c = 1; c <= 6; ++c) {
            json motions = json::object();
            for (const char* state : kStates) {
                json directions = json::object();
                for (int f = 0; f < 8; ++f) {
                    json frames = json::array();
                    for (int i = 0; i < 4; ++i)
                        frames.push_back("/corpo/" + std::to_string(c) + "/" + state + "/" + std::to_string(f) + "/" +
                                         std::to_string(i) + ".png?frameWidth=" + std::to_string(width) +
                                         "&frameHeight=" + std::to_string(height));
                    directions[std::to_string(f)] = frames;
                }
                motions[state] = {{"directions", directions}};
            }
            const json entry = {{"geometry",
                                 {{"frameWidth", width}, {"frameHeight", height}, {"midX", width / 2}, {"footY", 150},
                                  {"realFootY", 160}}},
                                {"motions", motions}};
            classes[std::to_string(c)] = {{"male", entry}, {"female", entry}};
        }
        push("qz:catalog", json{{"classes", classes}});
    }
    // The drawn height in window pixels of the figure's body (the frames'
    // 100 px upright box) over the panel's columns left..right dp, 0 when
    // none shows.
    int bodyRowsDrawn(SysPanel* shown, float left, float right) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shot = renderer.readPixels(w, h);
        float x0, y0, s;
        origin(shown, x0, y0, s);
        int first = -1, last = -1;
        for (int py = 0; py < h; ++py) {
            int n = 0;
            for (int px = std::max(0, static_cast<int>(x0 + left * s)); px < std::min(w, static_cast<int>(x0 + right * s)); ++px)
                if (bodyColoured(&shot[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px) * 4])) ++n;
            if (n >= 3) {
                if (first < 0) first = py;
                last = py;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }
    // Frames until every asked-for frame of the look has failed at least once.
    bool lookFailed(const std::string& look) {
        const std::string prefix = std::string("/weapon-bundles/") + look + "/";
        const Uint64 giveUpAt = SDL_GetTicks64() + 30000;
        for (;;) {
            int asked = 0, failed = 0;
            for (const auto& [key, entry] : game->images)
                if (key.rfind(prefix, 0) == 0) {
                    ++asked;
                    failed += entry.failures > 0 ? 1 : 0;
                }
            if (asked > 0 && failed == asked) return true;
            if (SDL_GetTicks64() >= giveUpAt) return false;
            drawn();
        }
    }
    bool requested(const std::string& prefix) {
        const json log = json::parse(service.control(R"({"op": "art-log"})"), nullptr, false);
        if (!log.is_object() || !log["log"].is_array()) return false;
        for (const json& path : log["log"])
            if (path.is_string() && path.get<std::string>().rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(WingPreviewPixelTest, TheShownLookIsTheWingDrawnAndSteppingChangesIt) {
    WingFunc& p = orderTab();
    // The worn look is shown first; its frames never come, so no wing shows
    // once the figure itself is drawn.
    ASSERT_EQ(p.previewWing, kWorn);
    EXPECT_GE(framesUntil(bodyColoured, 1000), 1000) << "no figure drawn";
    for (int i = 0; i < 10; ++i) drawn();
    EXPECT_TRUE(requested(std::string("/weapon-bundles/") + kWorn + "/")) << "the shown look was not the one drawn";
    EXPECT_LT(wingPixels(), 100) << "a wing is drawn for a look without frames";

    act("view", "1");
    ASSERT_EQ(p.previewWing, kOther);
    const long shown = framesUntil(wingColoured, 1000);
    EXPECT_GE(shown, 1000) << "stepping to a look with frames draws no wing";
    EXPECT_TRUE(requested(std::string("/weapon-bundles/") + kOther + "/"));
}

TEST_F(WingPreviewPixelTest, WithoutAWingTheFigureGoesAndTheFilteredSampleIconsStay) {
    WingFunc& p = orderTab();
    act("view", "1");  // a look with frames
    ASSERT_GE(framesUntil(wingColoured, 1000), 1000) << "no figure with a wing drawn";
    // The same data saying the player wears no wing: the figure goes.
    json d = p.data;
    d["hasWing"] = false;
    push("updateNewWingPro", json::array({d}));
    const std::string paths[2] = {iconPath("4070200180005") + "#cf=h180000,b100",
                                  iconPath("4030200180365") + "#cf=h145000,b100"};
    const Uint64 giveUpAt = SDL_GetTicks64() + 30000;
    while ((!game->fetchImage(paths[0], false) || !game->fetchImage(paths[1], false)) && SDL_GetTicks64() < giveUpAt)
        drawn();
    ASSERT_NE(game->fetchImage(paths[0], false), nullptr) << "the first sample icon never loaded";
    ASSERT_NE(game->fetchImage(paths[1], false), nullptr) << "the second sample icon never loaded";
    drawn();
    const std::uint32_t withIcons[2] = {at(137, 307), at(206, 307)};
    EXPECT_LT(bodyPixels() + wingPixels(), 100) << "a figure is drawn without a wing";

    // Off the order tab nothing is drawn over those cells.
    act("tab", "0");
    drawn();
    drawn();
    EXPECT_GE(distance(at(137, 307), withIcons[0]), 40) << "no first sample icon was drawn";
    EXPECT_GE(distance(at(206, 307), withIcons[1]), 40) << "no second sample icon was drawn";
}

TEST_F(WingPreviewPixelTest, ALookWhoseFramesFailDropsTheWingShownBeforeIt) {
    WingFunc& p = orderTab();
    act("view", "1");
    ASSERT_EQ(p.previewWing, kOther);
    ASSERT_GE(framesUntil(wingColoured, 1000), 1000) << "no wing drawn for the look with frames";
    act("view", "-1");
    ASSERT_EQ(p.previewWing, kWorn);
    ASSERT_TRUE(lookFailed(kWorn)) << "the look without frames never failed";
    for (int i = 0; i < 10; ++i) drawn();
    EXPECT_GE(bodyPixels(), 1000) << "the figure itself went";
    EXPECT_LT(wingPixels(), 100) << "the wing of the look shown before still stands in";
}

// The box is the figure's height: however the body's frames are shaped, the
// frame is drawn as high as the box (150 dp on the order tab, 120 dp in the
// colour panel's two previews), so the frames' 100 px body is that height x
// 100 / frame height tall (drawn as a box width, a tall frame would grow past
// it and a wide one shrink).
TEST_F(WingPreviewPixelTest, TheFigureIsAsHighAsItsBoxWhateverTheFrameShape) {
    orderTab();
    const struct {
        int width, height;
    } frames[] = {{200, 280}, {300, 200}};
    // The body frames of that shape in use and drawn.
    auto bodyOfShape = [&](int width, int height) {
        bodyFramesOfSize(width, height);
        const std::string sized = "frameWidth=" + std::to_string(width) + "&frameHeight=" + std::to_string(height);
        auto arrived = [&] {
            for (const auto& [key, entry] : game->images)
                if (key.rfind("/corpo/", 0) == 0 && key.find(sized) != std::string::npos && entry.state == 2) return true;
            return false;
        };
        const Uint64 giveUpAt = SDL_GetTicks64() + 30000;
        while (!arrived() && SDL_GetTicks64() < giveUpAt) drawn();
        for (int i = 0; i < 5; ++i) drawn();
        return arrived();
    };
    float x0, y0, s;
    for (const auto& f : frames) {
        ASSERT_TRUE(bodyOfShape(f.width, f.height)) << "the " << f.width << "x" << f.height << " body frames never loaded";
        origin(x0, y0, s);
        EXPECT_NEAR(bodyRowsDrawn(panel(), 300, 476), 150.0f * 100.0f / static_cast<float>(f.height) * s, 3.0f)
            << "order tab, " << f.width << "x" << f.height;
    }
    // The colour panel's two previews, over the workshop.
    push("showWingColorPanel", json::array({json::array({{{"res", kOther}, {"color", 1}}, {{"res", kOther}, {"color", 2}}})}));
    auto it = game->sysPanels.find("wing-color");
    ASSERT_TRUE(it != game->sysPanels.end() && it->second && it->second->open) << "no colour panel";
    SysPanel* colours = it->second.get();
    for (const auto& f : frames) {
        ASSERT_TRUE(bodyOfShape(f.width, f.height)) << "the " << f.width << "x" << f.height << " body frames never loaded";
        origin(colours, x0, y0, s);
        EXPECT_NEAR(bodyRowsDrawn(colours, 0, colours->width()), 120.0f * 100.0f / static_cast<float>(f.height) * s, 3.0f)
            << "colour panel, " << f.width << "x" << f.height;
    }
}

}  // namespace
}  // namespace qz::test
