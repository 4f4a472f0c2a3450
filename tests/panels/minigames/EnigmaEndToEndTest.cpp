// The real program against the fake service's maze chest: the systems
// window's "Enigma" tile opens the chest window, a free upgrade raises the
// chest from green to blue, a paid one (the gold question answered yes)
// fails and says so, and "Entrar" reaches the service and opens the run
// window, whose step moves the player one room, whose purchase adds a jump
// and whose "Sair" brings the chest back. The screenshots show the chest of
// the current tier in its colour and the player's room on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::enigma_e2e {
namespace {

using json = nlohmann::json;

class EnigmaEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<std::string> mazeCalls() {
        std::vector<std::string> out;
        const json log = json::parse(service.control(R"({"op": "minigames-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"]) {
            const std::string m = c.value("method", "");
            if (m == "refreshMaze" || m == "enterMaze" || m == "getMazePreData" || m == "getMazeData" ||
                m == "mazeBuySkipNum" || m == "mazeLeave") {
                EXPECT_EQ(c["args"], json::array({nullptr})) << m;
                out.push_back(m);
            } else if (m == "mazeMove") {
                EXPECT_EQ(c["args"], json::array({nullptr, {{"index", 1}}}));
                out.push_back(m);
            }
        }
        return out;
    }
};

// Pixels of the chest's band colour (the current tier's chest is drawn in
// it; the other four are grey).
long bandPixels(const std::vector<unsigned char>& px, int r, int g, int b) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (std::abs(px[i] - r) <= 6 && std::abs(px[i + 1] - g) <= 6 && std::abs(px[i + 2] - b) <= 6) ++n;
    return n;
}

TEST_F(EnigmaEndToEndTest, TheTileOpensTheChestWhichUpgradesAndEnters) {
    writeSettings(R"({"quality": 1})");
    service.control(R"({"op": "maze-set", "fails": [2]})");
    const std::string steps =
        "systems,sysact:sys:enigma,pact:enigma:refresh,pact:enigma:refresh,pact:enigma:enter,olhar,"
        "pact:enigma-run:step,pact:enigma-run:addskip,olhar,pact:enigma-run:quit,olhar";
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", "QZ_ENIGMA_LOG=1", "QZ_OPEN_SEQ=" + steps, shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil(
        [&] {
            const std::vector<std::string> c = mazeCalls();
            // The chest asks for its data again once the run is left.
            return std::find(c.begin(), c.end(), "mazeLeave") != c.end();
        },
        240))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[enigma] evento leaveMaze") != std::string::npos; }, 60))
        << log();
    std::vector<std::string> acts;
    for (const std::string& m : mazeCalls())
        if (m != "getMazePreData") acts.push_back(m);
    EXPECT_EQ(acts, (std::vector<std::string>{"refreshMaze", "refreshMaze", "enterMaze", "getMazeData", "mazeMove",
                                              "mazeBuySkipNum", "mazeLeave"}));
    EXPECT_EQ(mazeCalls().front(), "getMazePreData");

    std::vector<unsigned char> green, blue;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(2, green, w, h)) << log();
    ASSERT_EQ(w, 800);
    ASSERT_TRUE(shot(3, blue, w, h)) << log();
    const long greenBefore = bandPixels(green, 0x7f, 0xff, 0x00), blueBefore = bandPixels(green, 0x4f, 0x8c, 0xff);
    const long greenAfter = bandPixels(blue, 0x7f, 0xff, 0x00), blueAfter = bandPixels(blue, 0x4f, 0x8c, 0xff);
    EXPECT_GT(greenBefore, 150) << "the green chest is not drawn";
    EXPECT_GT(blueAfter, 150) << "the blue chest is not drawn after the upgrade";
    EXPECT_LT(greenAfter * 3, greenBefore) << greenAfter << " vs " << greenBefore;
    EXPECT_LT(blueBefore * 3, blueAfter) << blueBefore << " vs " << blueAfter;

    // The board: the player on the start room, then on the room after it
    // (the start seen); after "Sair" the chest is back and the board gone.
    std::vector<unsigned char> start, stepped, left;
    ASSERT_TRUE(shot(6, start, w, h)) << log();
    ASSERT_TRUE(shot(8, stepped, w, h)) << log();
    ASSERT_TRUE(shot(10, left, w, h)) << log();
    EXPECT_GT(bandPixels(start, 0xe0, 0x86, 0x2a), 200) << "the player is not drawn on the start room";
    EXPECT_LT(bandPixels(start, 0xf0, 0xc0, 0x30), 50);
    EXPECT_GT(bandPixels(stepped, 0xf0, 0xc0, 0x30), 200) << "the player is not drawn on room 1";
    EXPECT_GT(bandPixels(stepped, 0x7a, 0x5a, 0x3a), 200) << "the start is not drawn as seen";
    EXPECT_GT(bandPixels(start, 0x2a, 0x3e, 0x58), 5000) << "the rooms are not drawn";
    EXPECT_LT(bandPixels(left, 0x2a, 0x3e, 0x58), 500) << "the board is still drawn after leaving";
    EXPECT_GT(bandPixels(left, 0x4f, 0x8c, 0xff), 150) << "the chest is not back";

    const std::string text = log();
    EXPECT_NE(text.find("[enigma] evento leaveMaze []"), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Atualizado com sucesso"), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Atualizar falhou"), std::string::npos) << text;
    EXPECT_EQ(text.find("Este sistema ainda nao chegou ao app."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {2, 3, 4, 5, 6, 8, 10}) {
            std::error_code ec;
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("enigma-800-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
}

}  // namespace
}  // namespace qz::test::enigma_e2e
