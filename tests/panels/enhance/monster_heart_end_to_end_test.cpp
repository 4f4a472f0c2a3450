// The real program against the fake service: the systems window's
// "Coração Monstro" tile opens the monster hearts; a heart picked in the bag
// and a click on an open hole set it there, and the hole then shows the
// heart's picture; on the fuse tab the heart is resolved, the service asks
// for the security password and the panel sends it with the same values.
// The clicks are mouse clicks at points of the panel; the service records
// every call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EnhanceEndToEnd.h"

namespace qz::test::monster_heart_e2e {
namespace {

using json = nlohmann::json;

class MonsterHeartEndToEndTest : public EnhanceEndToEndTest {};

// Pixels of the flat colour the service draws the heart of icon 101 in
// (40, 200, 90), also under the light tint of a hovered cell; the map's
// grass (40, 140, 70) is darker.
long heartPixels(const std::vector<unsigned char>& p, int w, int h) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < static_cast<std::size_t>(w) * h * 4; i += 4) {
        const int r = p[i], g = p[i + 1], b = p[i + 2];
        if (g > 185 && r < 90 && b < 125) ++n;
    }
    return n;
}

TEST_P(MonsterHeartEndToEndTest, TheTileOpensThePanelAHeartIsSetAndResolvedBehindThePassword) {
    writeLeanSettings();
    // Panel points (dp): the first bag cell and hole 1 on the container tab,
    // the fuse tab's area, its first bag cell and its resolve button.
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + GetParam(), "QZ_SAY_LOG=1", shotsEnv(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:monster-heart,espera,ptap:monster-heart:413.3:114.8,"
                       "ptap:monster-heart:195.9:233.8,espera,espera,ptap:monster-heart:147:44.8,"
                       "ptap:monster-heart:417.3:115.6,ptap:monster-heart:521.8:334.5,mset:m-in=807092,"
                       "press:modal:go,espera,espera"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return callsOf("resolveMonsterHeart").size() >= 2; }, 240)) << log();
    EXPECT_EQ(callsOf("monsterHeartSet"), json::array({json::array({nullptr, 7001, 1, 1, 0})}));
    EXPECT_EQ(callsOf("resolveMonsterHeart"),
              json::array({json::array({nullptr, 7001, 1}), json::array({nullptr, 7001, 1, "807092"})}));
    EXPECT_EQ(callsOf("initMonsterHeartData")[0], json::array({nullptr}));

    // The bag shows the service's heart once the panel is open; after the
    // set the hole shows it as well.
    std::vector<unsigned char> before, after;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(4, before, w, h)) << log();
    ASSERT_TRUE(shot(6, after, w1, h1)) << log();
    ASSERT_EQ(w, w1);
    const long cell = (w >= 1900 ? 45L : 30L) * (w >= 1900 ? 45L : 30L);
    EXPECT_GT(heartPixels(before, w, h), cell / 3) << "the bag's heart is drawn";
    EXPECT_GT(heartPixels(after, w, h), heartPixels(before, w, h) + cell / 3) << "the hole shows the set heart";
    ASSERT_TRUE(shot(13, after, w1, h1)) << log();

    const std::string text = log();
    EXPECT_NE(text.find("[say] Coração encaixado."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Energia mágica obtida."), std::string::npos) << text;
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada flash-hud/monster-heart"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagem não carregada web/mh"), std::string::npos) << text;
    // The password shows only where the step script types it.
    std::size_t at = 0;
    while ((at = text.find("807092", at)) != std::string::npos) {
        const std::size_t line = text.rfind('\n', at);
        const std::string head = text.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1));
        EXPECT_NE(head.find("OPEN mset:m-in="), std::string::npos) << "the password is logged: " << head;
        at += 4;
    }
    keepShots("heart");
}

INSTANTIATE_TEST_SUITE_P(Windows, MonsterHeartEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace qz::test::monster_heart_e2e
