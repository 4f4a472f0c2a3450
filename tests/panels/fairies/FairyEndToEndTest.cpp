// The real program against the fake service's fairies: the systems tile
// "Elfo" opens the raising panel with the service's fairies in order; a
// fruit button feeds that fruit; an advanced training asks for the security
// password and is sent again once the service took it, and the growth bar
// fills.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::fairy_e2e {
namespace {

using json = nlohmann::json;

class FairyEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> callsOf(const char* op, const std::string& method) {
        const json log = json::parse(service.control(std::string(R"({"op": ")") + op + "\"}"), nullptr, false);
        std::vector<json> out;
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// The 440 x 430 panel, centred and enlarged by 760/440 and 480/430 at most:
// the window pixel of a panel dp.
struct PanelBox {
    int w, h;
    float scale() const { return std::min({1.9f, (h - 48.0f) / 430.0f, 760.0f / 440.0f, 480.0f / 430.0f}); }
    int x(float dp) const { return static_cast<int>(w / 2.0f + (dp - 220.0f) * scale()); }
    int y(float dp) const { return static_cast<int>(h / 2.0f + (dp - 215.0f) * scale()); }
};

bool near(const unsigned char* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30;
}

// The mean row of one name colour over the list column, and how many pixels have it.
double meanRow(const std::vector<unsigned char>& px, const PanelBox& box, int r, int g, int b, long& count) {
    double sum = 0;
    count = 0;
    for (int y = box.y(78); y < box.y(278); ++y)
        for (int x = box.x(22); x < box.x(132); ++x)
            if (near(&px[(static_cast<std::size_t>(y) * box.w + x) * 4], r, g, b)) {
                ++count;
                sum += y;
            }
    return count ? sum / count : 0;
}

// Pixels of the growth bar's golden fill.
long barFill(const std::vector<unsigned char>& px, const PanelBox& box) {
    long count = 0;
    for (int y = box.y(97); y < box.y(107); ++y)
        for (int x = box.x(171); x < box.x(419); ++x)
            if (near(&px[(static_cast<std::size_t>(y) * box.w + x) * 4], 0xe0, 0xa0, 0x30)) ++count;
    return count;
}

TEST_F(FairyEndToEndTest, TheSystemsTileOpensTheRaisingPanelAndAPaidTrainingTakesThePassword) {
    writeLeanSettings();
    service.control(R"({"op": "fairies-fruits", "fruits": {"3390": 5}})");
    service.control(R"({"op": "bag-set", "password": "4321"})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720",
                       "QZ_OPEN_SEQ=systems,sysq:Elfo,sysact:sys:fairy,espera,ptap:fairy:210:317,espera,"
                       "ptap:fairy:178:55,espera,pact:fairy:grow:2,espera,mset:m-in=4321,mact:go,espera,espera",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> list;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(4, list, w, h)) << log();
    ASSERT_EQ(w, 1280);
    const PanelBox box{w, h};
    // Brisa (template 7, blue), Aurora (5, quality 4, orange), Lume (5,
    // quality 1, green), top to bottom.
    long blue = 0, orange = 0, green = 0;
    const double yBlue = meanRow(list, box, 0x58, 0xb4, 0xff, blue);
    const double yOrange = meanRow(list, box, 0xff, 0xa8, 0x3c, orange);
    const double yGreen = meanRow(list, box, 0x5e, 0xe0, 0x6a, green);
    EXPECT_GT(blue, 15);
    EXPECT_GT(orange, 15);
    EXPECT_GT(green, 15);
    EXPECT_LT(yBlue, yOrange);
    EXPECT_LT(yOrange, yGreen);

    // The first fairy in order is shown; its small-fruit button feeds one.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("fairies-log", "addFairyExp").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("fairies-log", "addFairyExp")[0], json::array({nullptr, 803, 1, 3390}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Brisa obter 30 experiência") != std::string::npos; }, 120))
        << log();

    // The growth page before the training, then the training twice: the
    // service asks for the password, takes it, and the bar fills.
    std::vector<unsigned char> before, after;
    ASSERT_TRUE(shot(8, before, w, h)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("fairies-log", "fairyGrowUp").size() >= 2; }, 180)) << log();
    EXPECT_EQ(callsOf("fairies-log", "fairyGrowUp"),
              std::vector<json>({json::array({nullptr, 803, 2}), json::array({nullptr, 803, 2})}));
    // The bag's log keeps whether the password was right, never the password.
    EXPECT_EQ(callsOf("bag-log", "unlockMoney"), std::vector<json>({json::array({nullptr})}));
    const json bagLog = json::parse(service.control(R"({"op": "bag-log"})"), nullptr, false);
    bool passwordOk = false;
    if (bagLog.is_object() && bagLog["calls"].is_array())
        for (const json& c : bagLog["calls"])
            if (c.value("method", "") == "unlockMoney") passwordOk = c.value("passwordOk", false);
    EXPECT_TRUE(passwordOk);
    EXPECT_EQ(bagLog.dump().find("4321"), std::string::npos) << "the password is never logged";
    ASSERT_TRUE(shot(13, after, w, h)) << log();
    const long fillBefore = barFill(before, box), fillAfter = barFill(after, box);
    EXPECT_GT(fillBefore, 50);
    EXPECT_GT(fillAfter * 10, fillBefore * 25) << fillBefore << " -> " << fillAfter;  // 40 -> 140 of 400
    const std::string text = log();
    EXPECT_EQ(text.find("Senha de seguranca incorreta."), std::string::npos) << text;
    EXPECT_EQ(text.find("ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {4, 8, 13})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("fairy-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::fairy_e2e
