// The real program against the fake service: the systems window's "Rezar"
// tile opens the prayer panel; a click on its empty slot opens the equipment
// list, a click there chooses the bag's sword, whose icon (a picture the
// service draws) fills the slot; automatic purchase is switched on and the
// prayer confirms the gold for the missing stones, and the attributes the
// service pushes back show in their colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "EnhanceEndToEnd.h"

namespace qz::test::prayer_e2e {
namespace {

using json = nlohmann::json;

constexpr const char* kSwordIcon = "4030100100321";

class PrayerEndToEndTest : public EnhanceEndToEndTest {};

// Text pixels of the violet value colour, its antialiased edges included.
long violetPixels(const std::vector<unsigned char>& p) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4)
        if (p[i] > 150 && p[i + 2] > 150 && p[i + 1] + 60 < p[i] && p[i + 1] + 60 < p[i + 2]) ++n;
    return n;
}

TEST_P(PrayerEndToEndTest, TheTileOpensThePanelAPieceIsChosenAndPrayedOverWithBoughtStones) {
    writeLeanSettings();
    const json sword = {{"instanceId", 6001}, {"templateId", 31001}, {"slotId", 2120}, {"name", "Espada da Prece"},
                        {"templateType", "18"}, {"kind", 1}, {"stackNum", 1}, {"color", 4}, {"iconCode", kSwordIcon}};
    const json stones = {{"instanceId", 6002}, {"templateId", 5974}, {"slotId", 2121}, {"name", "Pedra de Oração"},
                         {"stackNum", 2}};
    service.control(json{{"op", "bag-set"}, {"cid", 101}, {"inventory", {{"items", {sword, stones}}}}}.dump());
    service.control(json{{"op", "content-png"}, {"path", iconImagePath(kSwordIcon)}, {"width", 16}, {"height", 16},
                         {"rgba", {40, 220, 120, 255}}}
                        .dump());
    // Panel points (dp): the empty slot, the list's first cell, the list's
    // toggle (closed again, the panel narrows and grows), the automatic
    // purchase row and the prayer button.
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + GetParam(), "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", shotsEnv(),
                       "QZ_OPEN_SEQ=systems,sysact:sys:pray,espera,ptap:pray:432:150,espera,ptap:pray:630:95,espera,"
                       "ptap:pray:589:195,espera,ptap:pray:440:295,ptap:pray:432:263,espera,espera,espera"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("updateQiLingProp").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("getQiLingProp"), json::array({json::array({6001})}));
    EXPECT_EQ(callsOf("updateQiLingProp"), json::array({json::array({6001, "auto"})}));

    std::vector<unsigned char> before, after;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    // The chosen sword's icon fills the slot.
    ASSERT_TRUE(shot(3, before, w, h)) << log();
    ASSERT_TRUE(shot(9, after, w1, h1)) << log();
    ASSERT_EQ(w, w1);
    EXPECT_EQ(pixelsOf(before, w, h, 40, 220, 120), 0);
    EXPECT_GT(pixelsOf(after, w, h, 40, 220, 120), w >= 1900 ? 900 : 200);
    // The pushed attributes: two at half and more of their largest value
    // show their values in violet; nothing violet before the prayer.
    const long violetBefore = violetPixels(after);
    ASSERT_TRUE(shot(13, after, w1, h1)) << log();
    EXPECT_EQ(violetBefore, 0);
    EXPECT_GT(violetPixels(after), w >= 1900 ? 60 : 2);  // thin at 800 x 600

    const std::string text = log();
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("[say] O servidor não respondeu."), std::string::npos) << text;
    keepShots("prayer");
}

INSTANTIATE_TEST_SUITE_P(Windows, PrayerEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace qz::test::prayer_e2e
