// The real program against the fake service's castle war: "robbery" opens
// the world map with the start-area tags where the service put them; a
// press and release on an area opens its castle map, a drag scrolls it; the
// score award is claimed and shows as received; a castle opens its view,
// "Ataque" the fight view, "Comprar" buys an attack after the gold
// confirmation and "Entre na batalha" asks for the fight, whose battle
// start closes every castle panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/guild/CastleWar.h"
#include "support/EndToEnd.h"
#include "support/HudSideColumn.h"

namespace qz::test::castle_e2e {
namespace {

using json = nlohmann::json;

class CastleWarEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "castle-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

struct Shot {
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    const unsigned char* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// The castle war's windows at 1280 x 720: their shared scale, the fit
// (696 / 600) held where it would take the 955 x 600 map over the HUD's side
// column, in px a dp; and how far (px) the map and the world view, of that
// size, stand off the centre, moved off the column they would cover. The
// smaller windows stay centred.
struct CastleScreen {
    float scale = 1, mapShift = 0;
};
const CastleScreen& castleScreen() {
    static const CastleScreen screen = [] {
        const WindowHud hud = builtInWindowHud(1280, 720);
        const float r = hud.dpRatio, sw = 1280 / r, sh = 720 / r;
        const float s = stopShortOfHudColumn(castleScaleFor(sw, sh), kCastleRefWidth, kCastleRefHeight, sw, sh,
                                             hud.column);
        return CastleScreen{s * r, hudColumnClearOffset(kCastleRefWidth * s, kCastleRefHeight * s, sw, sh, hud.column) * r};
    }();
    return screen;
}

// The screen pixel of a point of a castle war panel (panel dp, 955 x 600
// reference) at 1280 x 720, its window moved by `shift` px.
void toScreen(float x, float y, int& sx, int& sy, float shift = 0) {
    const float s = castleScreen().scale;
    sx = static_cast<int>(std::lround(640 + shift + s * (x - 477.5f)));
    sy = static_cast<int>(std::lround(360 + s * (y - 300.0f)));
}

// Pixels of the colour in a box around a panel point.
int colourNear(const Shot& shot, float x, float y, int r, int g, int b, float shift = 0) {
    int cx = 0, cy = 0, n = 0;
    toScreen(x, y, cx, cy, shift);
    for (int yy = cy - 12; yy <= cy + 12; ++yy)
        for (int xx = cx - 30; xx <= cx + 30; ++xx) {
            if (xx < 0 || yy < 0 || xx >= shot.w || yy >= shot.h) continue;
            const unsigned char* p = shot.at(xx, yy);
            if (std::abs(p[0] - r) < 20 && std::abs(p[1] - g) < 20 && std::abs(p[2] - b) < 20) ++n;
        }
    return n;
}

// Pixels of yellow text in a box of panel dp.
int yellowTextIn(const Shot& shot, float x0, float y0, float x1, float y1) {
    int ax = 0, ay = 0, bx = 0, by = 0, n = 0;
    toScreen(x0, y0, ax, ay);
    toScreen(x1, y1, bx, by);
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const unsigned char* p = shot.at(x, y);
            if (p[0] > 170 && p[1] > 170 && p[2] < 90) ++n;
        }
    return n;
}

// Pixels of green text (thin glyphs blend into the dark list, so their hue
// is what tells them) in a box around a panel point.
int greenTextNear(const Shot& shot, float x, float y) {
    int cx = 0, cy = 0, n = 0;
    toScreen(x, y, cx, cy);
    for (int yy = cy - 12; yy <= cy + 12; ++yy)
        for (int xx = cx - 40; xx <= cx + 40; ++xx) {
            if (xx < 0 || yy < 0 || xx >= shot.w || yy >= shot.h) continue;
            const unsigned char* p = shot.at(xx, yy);
            if (p[1] > 140 && p[1] > p[0] * 3 / 2 && p[1] > p[2] * 3 / 2) ++n;
        }
    return n;
}

// Pixels that differ between two shots inside a panel box.
long differing(const Shot& a, const Shot& b, float x0, float y0, float x1, float y1, float shift = 0) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    toScreen(x0, y0, ax, ay, shift);
    toScreen(x1, y1, bx, by, shift);
    long n = 0;
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++n;
        }
    return n;
}

TEST_F(CastleWarEndToEndTest, FromTheWorldMapToTheBattleThroughMapCastleAwardAndFight) {
    service.setValue("iconArt", "true");
    // Area 5's start-area tag point on the map (map dp 464, 196), in panel dp.
    const std::string steps =
        "noop;"                                              // 1
        "ptr:0,474,235;ptr:2,474,235;noop;"                  // 2-4: press and release on area 5
        "ptr:0,400,300;ptr:1,340,270;ptr:2,300,250;"         // 5-7: drag the castle map
        "award:0;get;noop;"                                  // 8-10: the score award, claimed
        "castle:4;attack;noop;buy:pve;fight;noop;award:1";   // 11-17
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SYSPANEL=robbery", "QZ_SYSPANEL_DO=" + steps, "QZ_MODAL_AUTO=1",
                       "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("getCrossContentionTotalState").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getCrossContentionTotalState")[0], json::array({nullptr}));

    // The world map: team 1 (the player's) starts from area 19, drawn green
    // at the map's top-left corner; team 2 from area 39, red, on the left edge.
    Shot world;
    ASSERT_TRUE(shot(2, world.px, world.w, world.h)) << log();
    ASSERT_EQ(world.w, 1280);
    const float map = castleScreen().mapShift;
    EXPECT_GT(colourNear(world, 10 + 4 + 26, 39 + 4 + 8, 0x1f, 0x7a, 0x2e, map), 100) << "no green tag of area 19";
    EXPECT_GT(colourNear(world, 10 + 2 + 26, 39 + 301 + 8, 0x8a, 0x1f, 0x1f, map), 100) << "no red tag of area 39";
    EXPECT_EQ(colourNear(world, 10 + 2 + 26, 39 + 301 + 8, 0x1f, 0x7a, 0x2e, map), 0);

    // The release on area 5 opened its castle map.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("crossContentionOpenSinglePanel").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("crossContentionOpenSinglePanel")[0], json::array({nullptr, 5}));
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("getCrossContentionSingleState").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("getCrossContentionSingleState").back(), json::array({nullptr, 5}));

    // The drag moved the picture under the map view, not the side panel.
    Shot before, after;
    ASSERT_TRUE(shot(5, before.px, before.w, before.h)) << log();
    ASSERT_TRUE(shot(8, after.px, after.w, after.h)) << log();
    EXPECT_GT(differing(before, after, 12, 41, 768, 572, map), 2000);
    EXPECT_EQ(differing(before, after, 772, 130, 945, 395, map), 0);

    // The claim asked for the list again, which now counts it as received.
    // (A scripted action reaches every open castle panel: the world view
    // and the map both asked for the list.)
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("crossContentionGetScoreAward").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("crossContentionGetScoreAward"), std::vector<json>{json::array({nullptr})});
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("crossContentionShowScoreAward").size() >= 3; }, 120)) << log();
    Shot unclaimed, claimed;
    ASSERT_TRUE(shot(9, unclaimed.px, unclaimed.w, unclaimed.h)) << log();
    ASSERT_TRUE(shot(11, claimed.px, claimed.w, claimed.h)) << log();
    // "Já recebida." in green under the reward line (the 625 x 500 list is
    // centred on the reference panel).
    EXPECT_GT(greenTextNear(claimed, 165 + 315, 50 + 414), 20);
    EXPECT_EQ(greenTextNear(unclaimed, 165 + 315, 50 + 414), 0) << "\"Pronta para receber.\" is grey";

    // The castle view opened over the award list raised before it: its
    // "Monstro Estacionário:" (castle view dp 19, 172 of the centred 475 x
    // 405 view) is drawn on top.
    Shot castleView;
    ASSERT_TRUE(shot(12, castleView.px, castleView.w, castleView.h)) << log();
    EXPECT_GT(yellowTextIn(castleView, 240 + 19, 97.5f + 172, 240 + 219, 97.5f + 194), 60);
    EXPECT_EQ(yellowTextIn(claimed, 240 + 19, 97.5f + 172, 240 + 219, 97.5f + 194), 0);

    // The castle, its fight view, one attack bought, and the fight.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("crossContentionFight").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("crossContentionOpenPointPanel"), std::vector<json>{json::array({nullptr, 5, 4})});
    EXPECT_EQ(callsOf("minusMoneyForCrossContention"), std::vector<json>{json::array({nullptr, 1, true})});
    EXPECT_EQ(callsOf("crossContentionFight")[0], json::array({nullptr, 5, 4, true, false}));
    // After the fight's result the counters are asked for again.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("getCrossContentionFlag").size() >= 2; }, 120)) << log();

    // The battle start closed every castle panel: the last step found none
    // to send the time award's list.
    ASSERT_TRUE(client.waitUntil([&] { return std::filesystem::exists(cache / "shots" / "do17.bmp"); }, 120)) << log();
    EXPECT_TRUE(callsOf("crossContentionShowTimeAward").empty());

    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {2, 4, 5, 8, 10, 13, 16, 17})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("castle-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::castle_e2e
