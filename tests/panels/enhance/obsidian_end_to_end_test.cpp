// The real program against the fake service: the systems window's
// "Obsidiana" tile opens the obsidian board on figure 1, whose two points in
// reach glow and pulse; a mouse click on the first lights it with obsidian
// and it becomes a gem; the second is then beyond the balance, and after the
// automatic confirmation it is paid in gold. The service records every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EnhanceEndToEnd.h"

namespace qz::test::obsidian_e2e {
namespace {

using json = nlohmann::json;

class ObsidianEndToEndTest : public EnhanceEndToEndTest {};

// How much cyan light lies over the screen: the glow's colour over the dark board.
long cyanLight(const std::vector<unsigned char>& p, int w, int h) {
    long sum = 0;
    for (std::size_t i = 0; i + 3 < static_cast<std::size_t>(w) * h * 4; i += 4) {
        const int r = p[i], g = p[i + 1], b = p[i + 2];
        if (g > r + 40 && b > 100) sum += std::max(0, g - 60);
    }
    return sum;
}

TEST_P(ObsidianEndToEndTest, TheTileOpensTheBoardAPointIsLitWithObsidianAndAnotherWithGold) {
    writeLeanSettings();
    // Panel points (dp): points 2 and 3 of figure 1.
    // The shots below sample the glows' pulse at points the step timing
    // sets, and a step waits whole frames: at fewer frames a second than the
    // lean settings' 20 (QZ_E2E_FPS_CAP) they fell on one phase of the
    // pulse, so this run keeps that cap. It keeps the eightfold clock too,
    // whatever the other runs are given: at sixteenfold a frame at 20 a
    // second is 0.8 s of game time, half the 1.6 s pulse, and every shot
    // fell on one of two phases as bright as each other.
    // The step after each tap waits for the point's calls (the lighting,
    // its payment, the board's reload) and the pictures they bring, so the
    // shot two steps after a tap shows the point lit however late the
    // replies come in wall time.
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + GetParam(), "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", "QZ_FPS_CAP=20",
                       "QZ_CLOCK_RATE=8", shotsEnv(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:obsidian,espera,espera,espera,espera,espera,espera,ptap:obsidian:182.3:170.6,"
                       "wait:obsidian,ptap:obsidian:254.1:169.8,wait:obsidian,espera"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return callsOf("activateHeiyaoshiPoint").size() >= 2; }, 240)) << log();
    EXPECT_EQ(callsOf("lightHeiyaoshiPoint"),
              json::array({json::array({nullptr, 1, 2}), json::array({nullptr, 1, 3})}));
    EXPECT_EQ(callsOf("activateHeiyaoshiPoint"),
              json::array({json::array({nullptr, 1, 2}), json::array({nullptr, 2, 3})}));
    EXPECT_EQ(callsOf("initHeiyaoshiPanelData")[0], json::array({nullptr}));

    std::vector<unsigned char> c, lit, both;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    // Six shots of the untouched board, 2.5 s apart, fall at different
    // points of the 1.6 s pulse; on a loaded machine a frame may hold the
    // game clock a quarter of a second, so fewer samples could all land
    // near one phase.
    long most = 0, least = 0;
    std::string lights;
    for (int n = 3; n <= 8; ++n) {
        std::vector<unsigned char> px;
        ASSERT_TRUE(shot(n, px, w1, h1)) << log();
        if (n == 3) w = w1, h = h1;
        ASSERT_EQ(w, w1);
        const long light = cyanLight(px, w, h);
        most = n == 3 ? light : std::max(most, light);
        least = n == 3 ? light : std::min(least, light);
        lights += std::to_string(light) + " ";
        if (n == 8) c = std::move(px);
    }
    EXPECT_GT(least, 0) << "the glows are drawn";
    EXPECT_GT(most - least, w >= 1900 ? 25000 : 5000) << lights;
    const long gem = w >= 1900 ? 2500 : 250;  // one gem's pixels, about
    const long gems0 = pixelsOf(c, w, h, 200, 60, 220);
    ASSERT_TRUE(shot(10, lit, w1, h1)) << log();
    ASSERT_TRUE(shot(12, both, w1, h1)) << log();
    EXPECT_GT(gems0, gem / 2) << "the free point is a gem";
    EXPECT_GT(pixelsOf(lit, w, h, 200, 60, 220), gems0 + gem / 2) << "the lit point became a gem";
    EXPECT_GT(pixelsOf(both, w, h, 200, 60, 220), pixelsOf(lit, w, h, 200, 60, 220) + gem / 2);
    EXPECT_GT(pixelsOf(both, w, h, 60, 90, 160), gem) << "the first triangle lights";

    const std::string text = log();
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("Servidor recusou a acao da Obsidiana."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada flash-hud/obsidian"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada web/ob"), std::string::npos) << text;
    keepShots("obsidian");
}

INSTANTIATE_TEST_SUITE_P(Windows, ObsidianEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace qz::test::obsidian_e2e
