// The real program against the fake service's maze chest: the systems
// window's "Enigma" tile opens the chest window, a free upgrade raises the
// chest from green to blue, a paid one (the gold question answered yes)
// fails and says so, and "Entrar" reaches the service and opens the run
// window. Its steps land on rooms whose events open the discovery window,
// and through it the quiz (one right and one wrong answer), the shop (both
// offers bought) and the lottery (a discard, then the draw); one discovery
// is skipped with a jump; the event list and the rules open from the run
// window; a purchase adds a jump and "Sair" brings the chest back. The
// screenshots show the chest of the current tier in its colour, the
// player's room on the board and each window the pushes name.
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
                m == "mazeBuySkipNum" || m == "mazeLeave" || m == "mazeConfirm" || m == "mazeSkip" ||
                m == "getMazeShopItem" || m == "getMazeLottery") {
                EXPECT_EQ(c["args"], json::array({nullptr})) << m;
                out.push_back(m);
            } else if (m == "mazeMove" || m == "answerMazeQuestion" || m == "buyMazeShopItem" || m == "mazeDrop") {
                out.push_back(m + " " + c["args"].dump());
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

// Pixels of one flat colour in a region of the screen (the whole screen
// when the region is empty).
long regionPixels(const std::vector<unsigned char>& px, int width, int r, int g, int b, int x0 = 0, int y0 = 0,
                  int x1 = 1 << 20, int y1 = 1 << 20) {
    long n = 0;
    const int height = static_cast<int>(px.size() / 4) / std::max(width, 1);
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            if (std::abs(px[i] - r) <= 6 && std::abs(px[i + 1] - g) <= 6 && std::abs(px[i + 2] - b) <= 6) ++n;
        }
    return n;
}

TEST_F(EnigmaEndToEndTest, TheTileOpensTheChestWhoseRunMeetsEveryEventWindow) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    service.control(R"({"op": "maze-set", "fails": [2]})");
    service.control(R"({"op": "maze-run", "events": {
        "1": {"name": "showMazeDiscPanel", "args": [{"type": 10}], "then": {"name": "showMazeQuestionPanel"}},
        "2": {"name": "showMazeDiscPanel", "args": [{"type": 8}], "then": {"name": "showMazeShopPanel"}},
        "3": {"name": "showMazeDiscPanel", "args": [{"type": 9}], "then": {"name": "showMazeLotteryPanel"}},
        "4": {"name": "showMazeDiscPanel", "args": [{"type": 3}]}}})");
    // The chest's pictures are waited for before its two shots.
    const std::string steps =
        "systems,sysact:sys:enigma,wait:enigma,pact:enigma:refresh,wait:enigma,pact:enigma:refresh,"  // 0-5
        "pact:enigma:enter,olhar,"                                                                      // 6-7
        "pact:enigma-run:step,pact:enigma-disc:ok,pact:enigma-quiz:ans:D,pact:enigma-quiz:ans:B,"      // 8-11
        "pact:enigma-run:step,pact:enigma-disc:ok,pact:enigma-shop:buy:1,pact:enigma-shop:buy:2,"      // 12-15
        "pact:enigma-run:step,pact:enigma-disc:ok,pact:enigma-lot:drop:2,pact:enigma-lot:draw,"        // 16-19
        // 20: the drawn card's window closes 1.5 s after the answer, as long
        // as the script's own margin after an answer: one step that does
        // nothing, whose picture shows it gone before the run moves on.
        "olhar,"                                                                                         // 20
        "pact:enigma-run:step,pact:enigma-disc:skip,pact:enigma-run:evt,pact:enigma-run:rule,"         // 21-24
        "pact:enigma-rule:close,pact:enigma-run:addskip,olhar,pact:enigma-run:quit,"                   // 25-28
        "wait:enigma,olhar";  // 29-30: the chest is back only once the service answers the leave
    // Its many scripted steps each wait whole frames: below the lean
    // settings' 20 frames a second (QZ_E2E_FPS_CAP) this run comes near
    // half a minute on two cores, so it keeps that cap.
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", "QZ_ENIGMA_LOG=1", "QZ_OPEN_SEQ=" + steps, shotsEnv(),
                       "QZ_FPS_CAP=20"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil(
        [&] {
            const std::vector<std::string> c = mazeCalls();
            return std::find(c.begin(), c.end(), "mazeLeave") != c.end();
        },
        300))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[enigma] evento leaveMaze") != std::string::npos; }, 60))
        << log();
    std::vector<std::string> acts;
    for (const std::string& m : mazeCalls())
        if (m != "getMazePreData") acts.push_back(m);
    const std::string step = R"(mazeMove [null,{"index":)";
    EXPECT_EQ(acts, (std::vector<std::string>{
                        "refreshMaze", "refreshMaze", "enterMaze", "getMazeData",
                        step + "1}]", "mazeConfirm", R"(answerMazeQuestion [null,{"answer":"D"}])",
                        R"(answerMazeQuestion [null,{"answer":"B"}])",
                        step + "2}]", "mazeConfirm", "getMazeShopItem", R"(buyMazeShopItem [null,{"index":1,"sid":71}])",
                        R"(buyMazeShopItem [null,{"index":2,"sid":72}])",
                        step + "3}]", "mazeConfirm", R"(mazeDrop [null,{"index":2}])", "getMazeLottery",
                        step + "4}]", "mazeSkip", "mazeBuySkipNum", "mazeLeave"}));
    EXPECT_EQ(mazeCalls().front(), "getMazePreData");

    std::vector<unsigned char> green, blue;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(3, green, w, h)) << log();
    ASSERT_EQ(w, 800);
    ASSERT_TRUE(shot(5, blue, w, h)) << log();
    const long greenBefore = bandPixels(green, 0x7f, 0xff, 0x00), blueBefore = bandPixels(green, 0x4f, 0x8c, 0xff);
    const long greenAfter = bandPixels(blue, 0x7f, 0xff, 0x00), blueAfter = bandPixels(blue, 0x4f, 0x8c, 0xff);
    EXPECT_GT(greenBefore, 150) << "the green chest is not drawn";
    EXPECT_GT(blueAfter, 150) << "the blue chest is not drawn after the upgrade";
    EXPECT_LT(greenAfter * 3, greenBefore) << greenAfter << " vs " << greenBefore;
    EXPECT_LT(blueBefore * 3, blueAfter) << blueBefore << " vs " << blueAfter;

    // The board: the player on the start room, then on room 4 with the
    // rooms left behind seen; after "Sair" the chest is back and the board gone.
    std::vector<unsigned char> start, stepped, left;
    ASSERT_TRUE(shot(8, start, w, h)) << log();
    ASSERT_TRUE(shot(27, stepped, w, h)) << log();
    ASSERT_TRUE(shot(30, left, w, h)) << log();
    EXPECT_GT(bandPixels(start, 0xe0, 0x86, 0x2a), 200) << "the player is not drawn on the start room";
    EXPECT_LT(bandPixels(start, 0xf0, 0xc0, 0x30), 50);
    EXPECT_GT(bandPixels(stepped, 0xf0, 0xc0, 0x30), 200) << "the player is not drawn on room 4";
    EXPECT_GT(bandPixels(stepped, 0x7a, 0x5a, 0x3a), 200) << "the start is not drawn as seen";
    EXPECT_GT(bandPixels(stepped, 0x2f, 0x7a, 0x5a), 600) << "the rooms passed are not drawn as seen";
    EXPECT_GT(bandPixels(start, 0x2a, 0x3e, 0x58), 5000) << "the rooms are not drawn";
    EXPECT_LT(bandPixels(left, 0x2a, 0x3e, 0x58), 500) << "the board is still drawn after leaving";
    EXPECT_GT(bandPixels(left, 0x4f, 0x8c, 0xff), 150) << "the chest is not back";

    // The event windows, each in the middle of the screen left of the run
    // window: red buttons of the discovery and the quiz, blue ones of the
    // shop and the lottery, a grey one for each offer bought and card
    // discarded, none once each window has closed.
    auto middle = [&](const std::vector<unsigned char>& px, int r, int g, int b) {
        return regionPixels(px, w, r, g, b, 90, 100, 560, 520);
    };
    std::vector<unsigned char> disc, quiz1, quiz2, shop1, shop2, lot1, lot2, after;
    const std::pair<int, std::vector<unsigned char>*> eventShots[] = {
        {9, &disc}, {10, &quiz1}, {11, &quiz2}, {14, &shop1}, {15, &shop2}, {18, &lot1}, {19, &lot2}, {21, &after}};
    for (const auto& [n, px] : eventShots)
        ASSERT_TRUE(shot(n, *px, w, h)) << n << log();
    EXPECT_GT(middle(disc, 0xb0, 0x46, 0x2e), 800) << "the discovery's buttons are not drawn";
    EXPECT_GT(middle(quiz1, 0xb0, 0x46, 0x2e), 800) << "the quiz's buttons are not drawn";
    EXPECT_GT(middle(shop1, 0x2e, 0x5e, 0xb0), 2000) << "the shop's buttons are not drawn";
    EXPECT_LT(middle(shop1, 0x3a, 0x42, 0x40), 100);
    EXPECT_GT(middle(shop2, 0x3a, 0x42, 0x40), 400) << "the first offer is not shown bought";
    EXPECT_GT(middle(lot1, 0x2e, 0x5e, 0xb0), 3000) << "the lottery's buttons are not drawn";
    EXPECT_GT(middle(lot2, 0x3a, 0x42, 0x40), 400) << "the discarded card's button is not off";
    // The chat's own buttons hold a few pixels of the grey; the lottery's
    // blue buttons alone are thousands.
    EXPECT_LT(middle(after, 0x2e, 0x5e, 0xb0) + middle(after, 0x3a, 0x42, 0x40), 400) << "the lottery stayed";
    // The quiz's answer line: green after the right answer (the text's
    // edges are blended, so every clearly green pixel inside the window's
    // body counts; the map around the window is green ground whose objects
    // change colour as their pictures arrive, so none of it is counted).
    auto greenText = [&](const std::vector<unsigned char>& px) {
        long n = 0;
        for (int y = 200; y < 430; ++y)
            for (int x = 240; x < 560; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                n += px[i + 1] > 150 && px[i + 1] > px[i] + 40 && px[i + 1] > px[i + 2] + 30 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(greenText(quiz2), greenText(quiz1) + 60) << "the right answer is not shown in green";

    const std::string text = log();
    EXPECT_NE(text.find("[enigma] evento leaveMaze []"), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Atualizado com sucesso"), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Atualizar falhou"), std::string::npos) << text;
    for (const char* push : {"showMazeDiscPanel", "showMazeQuestionPanel", "showMazeShopPanel", "showMazeLotteryPanel"})
        EXPECT_NE(text.find(std::string("[enigma] evento ") + push), std::string::npos) << push;
    EXPECT_EQ(text.find("sem estado"), std::string::npos) << text;
    for (const char* refused : {"[enigma] resposta", "[enigma] oferta", "[enigma] compra"})
        EXPECT_EQ(text.find(refused), std::string::npos) << text;
    EXPECT_EQ(text.find("Este sistema ainda nao chegou ao app."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i = 2; i <= 28; ++i) {
            std::error_code ec;
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("enigma-800-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
}

}  // namespace
}  // namespace qz::test::enigma_e2e
