// The real program against the fake service's fairies: the HUD's "Elfo"
// opens the fairy list, which lists the service's fairies by template and
// quality; a fairy that is not bound is put on guard after its
// confirmation, a growth training shows its gain, and the skill page teaches
// a skill item from the bag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::fairies_e2e {
namespace {

using json = nlohmann::json;

class ElfPanelEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> callsOf(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "fairies-log"})"), nullptr, false);
        std::vector<json> out;
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// The mean row of the pixels of one name colour in the list rows (the
// talent line below them takes the shown fairy's colour too).
double meanRow(const std::vector<unsigned char>& px, int w, int h, int r, int g, int b, long& count) {
    double sum = 0;
    count = 0;
    for (int y = h * 22 / 100; y < h * 45 / 100; ++y)
        for (int x = w * 41 / 100; x < w * 70 / 100; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40) {
                ++count;
                sum += y;
            }
        }
    return count ? sum / count : 0;
}

// Pixels of the experience bar's golden fill in the lower part of the
// panel, left of the map's yellow ground.
long barPixels(const std::vector<unsigned char>& px, int w, int h) {
    long count = 0;
    for (int y = h * 55 / 100; y < h * 85 / 100; ++y)
        for (int x = w * 30 / 100; x < w * 50 / 100; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (p[0] > 200 && p[1] >= 120 && p[1] <= 230 && p[2] < 90) ++count;
        }
    return count;
}

TEST_F(ElfPanelEndToEndTest, TheHudOpensTheListInOrderAndItsActionsReachTheService) {
    writeLeanSettings();
    service.control(R"({"op": "fairies-fruits", "fruits": {"3390": 5, "4003": 1}})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720",
                       "QZ_OPEN_SEQ=hud:Elfo,espera,pact:elfo:pick:801,pact:elfo:state,espera,pact:elfo:grow:0,espera,"
                       "pact:elfo:sub:feed,espera,pact:elfo:food:3390:2,espera,espera,pact:elfo:sub:skills,espera,"
                       "pact:elfo:learn:4003,espera",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> list;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(1, list, w, h)) << log();
    ASSERT_EQ(w, 1280);
    // Brisa (template 7, blue), Aurora (5, quality 4, orange), Lume (5,
    // quality 1, green), top to bottom.
    long blue = 0, orange = 0, green = 0;
    const double yBlue = meanRow(list, w, h, 0x00, 0x66, 0xff, blue);
    const double yOrange = meanRow(list, w, h, 0xfa, 0x5a, 0x05, orange);
    const double yGreen = meanRow(list, w, h, 0x00, 0xff, 0x00, green);
    EXPECT_GT(blue, 15);
    EXPECT_GT(orange, 15);
    EXPECT_GT(green, 15);
    EXPECT_LT(yBlue, yOrange);
    EXPECT_LT(yOrange, yGreen);

    // Lume is not bound: the confirmation (answered yes) puts it on guard.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("changeFairyState").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("changeFairyState")[0], json::array({nullptr, 801, 1}));
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("fairyGrowUp").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("fairyGrowUp")[0], json::array({nullptr, 801, 0}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] +10 Ponto de Crescimento") != std::string::npos; },
                                 120))
        << log();
    // Feeding in the side window: two small fruits leave the bag, and the
    // page shows fewer fruits and more experience.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("addFairyExp").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("addFairyExp")[0], json::array({nullptr, 801, 2, 3390}));
    std::vector<unsigned char> fed, before;
    int w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(shot(9, before, w2, h2)) << log();
    ASSERT_TRUE(shot(11, fed, w3, h3)) << log();
    // The experience bar of the main view grows from 20 to 80 of 100.
    const long fillBefore = barPixels(before, w2, h2), fillAfter = barPixels(fed, w3, h3);
    EXPECT_GT(fillBefore, 100);
    EXPECT_GT(fillAfter * 10, fillBefore * 18) << fillBefore << " -> " << fillAfter;
    // The skill page teaches the bag's skill item to the shown fairy.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("onSkill").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("onSkill")[0], json::array({nullptr, 801, 4003}));
    // Every action answer asks for the list again.
    EXPECT_GE(callsOf("initCharFairy").size(), 3u);
    const std::string text = log();
    EXPECT_EQ(text.find("proximas fases"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {1, 9, 11})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("elfo-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::fairies_e2e
