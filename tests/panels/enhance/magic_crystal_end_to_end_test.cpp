// The real program against the fake service: the systems window's
// "Combinar" tile opens the magic crystals; on the second page a mouse click
// activates crystal 5, whose lit picture the service draws, and after the
// second point kind is chosen its "Adicionar" charges it with the 30 points
// of that stock; the service's push fills the card's energy bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EnhanceEndToEnd.h"

namespace qz::test::magic_crystal_e2e {
namespace {

using json = nlohmann::json;

class MagicCrystalEndToEndTest : public EnhanceEndToEndTest {};

TEST_P(MagicCrystalEndToEndTest, TheTileOpensThePanelACrystalIsActivatedAndCharged) {
    writeLeanSettings();
    // Panel points (dp): the next page, crystal 5's activate button, the
    // second point kind and crystal 5's "Adicionar".
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + GetParam(), "QZ_SAY_LOG=1", shotsEnv(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:combine,espera,ptap:combine:199:360,ptap:combine:248.5:164.3,"
                       "espera,espera,ptap:combine:403.8:131.8,ptap:combine:218.6:187,espera,espera,espera"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("magicCrystalAddPower").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("magicCrystalActive"), json::array({json::array({nullptr, 5})}));
    EXPECT_EQ(callsOf("magicCrystalAddPower"), json::array({json::array({nullptr, 5, 30, "2"})}));
    EXPECT_EQ(callsOf("initMagicCrystalData")[0], json::array({nullptr}));

    std::vector<unsigned char> before, after;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    // The lit crystal the service draws shows once it is active (its
    // picture is fetched then: two steps give it time on a busy machine).
    ASSERT_TRUE(shot(4, before, w, h)) << log();
    ASSERT_TRUE(shot(7, after, w1, h1)) << log();
    ASSERT_EQ(w, w1);
    const long picture = w >= 1900 ? 2000 : 900;
    EXPECT_LT(pixelsOf(before, w, h, 90, 210, 255), picture / 10);
    EXPECT_GT(pixelsOf(after, w, h, 90, 210, 255), picture);
    // The charge's push fills 30 of the crystal's 100 points in the bar.
    ASSERT_TRUE(shot(8, before, w, h)) << log();
    ASSERT_TRUE(shot(10, after, w1, h1)) << log();
    EXPECT_EQ(pixelsOf(before, w, h, 255, 48, 96), 0);
    EXPECT_GT(pixelsOf(after, w, h, 255, 48, 96), picture / 20);
    ASSERT_TRUE(shot(11, after, w1, h1)) << log();

    const std::string text = log();
    EXPECT_NE(text.find("[say] Cristal ativado."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Energia adicionada."), std::string::npos) << text;
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada flash-hud/magic-crystal"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada web/m"), std::string::npos) << text;
    keepShots("crystal");
}

INSTANTIATE_TEST_SUITE_P(Windows, MagicCrystalEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace qz::test::magic_crystal_e2e
