// The real program against the fake service: the systems window's "Pedra
// Dura" tile opens the hard-stone seal on the worn sword; a mouse click on
// its next hole bores it (its lock picture goes), a second click opens the
// gem chooser and the bag's gem is set there, which pairs the column (its
// combination picture lights); "Remover" after the automatic confirmation
// takes every stone out again. The service records every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "EnhanceEndToEnd.h"

namespace qz::test::pedra_dura_e2e {
namespace {

using json = nlohmann::json;

class PedraDuraEndToEndTest : public EnhanceEndToEndTest {};

TEST_P(PedraDuraEndToEndTest, TheTileOpensTheSealAHoleIsBoredAStoneSetAndAllRemoved) {
    writeLeanSettings();
    // Panel points (dp): hole 3 of the columns, the chooser's first gem and
    // the remove-all button.
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + GetParam(), "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", shotsEnv(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:dora-stone,espera,espera,ptap:dora-stone:254.5:109.8,espera,"
                       "ptap:dora-stone:254.5:109.8,ptap:dora-stone:185.9:146.9,espera,espera,"
                       "ptap:dora-stone:320.2:191.3,espera,espera"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("stoneSealRemoveAllStone").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("stoneSealGetData")[0], json::array({nullptr}));
    EXPECT_EQ(callsOf("stoneSealBore"), json::array({json::array({nullptr, 3, 0, 2, 0, 0})}));
    EXPECT_EQ(callsOf("stoneSealSetStone"), json::array({json::array({nullptr, 3, 3, 5003, false})}));
    EXPECT_EQ(callsOf("stoneSealRemoveAllStone"), json::array({json::array({nullptr, 3})}));

    std::vector<unsigned char> opened, bored, set, emptied;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(3, opened, w, h)) << log();
    ASSERT_TRUE(shot(6, bored, w1, h1)) << log();
    ASSERT_EQ(w, w1);
    // One picture of the columns' row is about 900 pixels at the 1.5 fit
    // of 1920 x 1080, and scales with the area the window's stage fit gives
    // it (the fit never goes below the interface's smallest).
    const double fit = std::max(std::min(w / 1280.0, h / 720.0), double(Ui::kMinStageFit));
    const long cell = std::lround(900.0 * (fit / 1.5) * (fit / 1.5));
    const int lock[3] = {96, 84, 150}, pair[3] = {230, 60, 200}, piece[3] = {150, 126, 96};
    EXPECT_GT(pixelsOf(opened, w, h, piece[0], piece[1], piece[2]), cell) << "the figure's pieces are drawn";
    const long locksBefore = pixelsOf(opened, w, h, lock[0], lock[1], lock[2]);
    const long locksAfter = pixelsOf(bored, w, h, lock[0], lock[1], lock[2]);
    EXPECT_GT(locksBefore, 6 * cell) << "eight holes are locked";
    EXPECT_GT(locksBefore - locksAfter, cell / 2) << "the bored hole lost its lock";
    EXPECT_LT(locksBefore - locksAfter, 2 * cell);
    ASSERT_TRUE(shot(9, set, w1, h1)) << log();
    ASSERT_TRUE(shot(12, emptied, w1, h1)) << log();
    const long pairsOpened = pixelsOf(opened, w, h, pair[0], pair[1], pair[2]);
    const long pairsSet = pixelsOf(set, w, h, pair[0], pair[1], pair[2]);
    EXPECT_GT(pairsOpened, cell / 2) << "the first column is paired";
    EXPECT_GT(pairsSet, pairsOpened + cell / 2) << "the set stone pairs its column";
    EXPECT_LT(pixelsOf(emptied, w, h, pair[0], pair[1], pair[2]), cell / 4) << "no stone is left";

    const std::string text = log();
    EXPECT_NE(text.find("[say] Furo aberto."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Pedra encaixada."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Pedras removidas."), std::string::npos) << text;
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada flash-hud/pedra-dura"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada web/pd"), std::string::npos) << text;
    keepShots("seal");
}

INSTANTIATE_TEST_SUITE_P(Windows, PedraDuraEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace qz::test::pedra_dura_e2e
