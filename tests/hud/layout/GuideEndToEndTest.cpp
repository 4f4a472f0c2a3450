// The real program against the fake service: the accepted quests the
// service keeps for the character reach the quest guide after entering the
// map, and the guide is on the screen in the quests' colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class GuideEndToEndTest : public EndToEndTest<> {};

TEST_F(GuideEndToEndTest, TheServicesQuestsShowInTheGuide) {
    // One quest in #FF33FF, a colour nothing else on the map screen uses.
    const json accepted = json::array(
        {{{"qid", 8001}, {"name", "Rosa"}, {"color", 3}, {"takeDate", 1},
          {"requirementProgress", {{"a", {{"kind", 3}, {"c", 0}, {"n", 2}, {"name", "Falar rosa"}, {"gc", 3}}}}}}});
    const json set = json::parse(service.control(json{{"op", "guide-set"}, {"cid", 101}, {"accepted", accepted}}.dump()));
    ASSERT_EQ(set.value("ok", false), true) << set.dump();

    ASSERT_TRUE(start({"QZ_DUMP_EV=",
                       // A step script whose first shot shows the bare map screen.
                       "QZ_SYSPANEL=sem-painel", "QZ_SYSPANEL_DO=nada", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return firstEvent("onQuestGuideSync") >= 0; }, 180))
        << readFile(cache / "stderr.txt");
    const fs::path shot = cache / "shots" / "passo1.bmp";
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(shot, pixels, w, h); }, 120))
        << readFile(cache / "stderr.txt");
    EXPECT_EQ(client.stop().code, 0);
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)  // a picture to look at
        fs::copy_file(shot, fs::path(dir) / "guide-end-to-end.bmp", fs::copy_options::overwrite_existing);

    const int entered = firstEvent("qz:entered"), guide = firstEvent("onQuestGuideSync");
    EXPECT_GT(guide, entered) << "the guide comes after the map";
    const json pushed =
        json::parse(readFile(cache / ("ev_" + std::to_string(guide) + "_onQuestGuideSync.json")));
    EXPECT_NE(pushed.dump().find("Falar rosa"), std::string::npos) << pushed.dump();

    // The quest's name and its requirement in their colour, in the right half where the guide sits.
    int magenta = 0;
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            if (p[0] > 200 && p[1] < 120 && p[2] > 200) ++magenta;
        }
    EXPECT_GT(magenta, 20) << w << "x" << h;
    EXPECT_EQ(readFile(cache / "stderr.txt").find("excecao ignorada"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
