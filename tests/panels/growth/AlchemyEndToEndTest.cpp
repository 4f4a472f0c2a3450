// The real program against the fake service's alchemy: the window opens from
// its tile in the systems window with the service's rounds, a click on
// JOGAR plays round 1, whose highlight lands on the prize the service chose
// before the bag is asked for again; the prize banner shows, and PEGAR takes
// the held prize.
#include "GrowthEndToEnd.h"

namespace qz::test::alchemy_e2e {
namespace {

using json = nlohmann::json;

class AlchemyEndToEndTest : public GrowthEndToEndTest {
protected:
    // The positions in the service's request log of the paths and methods asked for.
    std::vector<std::string> requestOrder() {
        std::vector<std::string> out;
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (!log.is_object() || !log["log"].is_array()) return out;
        for (const json& e : log["log"]) {
            const std::string path = e.value("path", "");
            out.push_back(path == "/api/rpc" && e["body"].is_object() ? e["body"].value("method", "") : path);
        }
        return out;
    }
};

TEST_P(AlchemyEndToEndTest, OpensFromItsTilePlaysARoundAndTakesThePrize) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // The prize banner shows for 5.4 s of game time and its picture comes a
    // step (2.5 s) after the prize: the game clock runs four times as fast,
    // whatever the other runs are given, so that at 3 frames a second, the
    // fewest a run is held to, a frame is 1.3 game seconds and that picture
    // falls inside the banner's time. At eightfold a frame was over 5 s and
    // the banner had gone.
    ASSERT_TRUE(start({windowArg(), "QZ_CLOCK_RATE=4",
                       "QZ_OPEN_SEQ=nada,systems,sysact:sys:alchemy,nada,ptap:alchemy:247:384,nada,"
                       "pact:alchemy:fakeprize,nada,ptap:alchemy:413:384,nada",
                       "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("stopAlchemyRun").empty(); }, 240)) << log();
    EXPECT_EQ(callsOf("initAlchemyPanelData").front(), json::array({nullptr}));
    EXPECT_EQ(callsOf("playAlchemyRound"), json::array({json::array({nullptr, 1})}));
    EXPECT_EQ(callsOf("stopAlchemyRun"), json::array({json::array({nullptr})}));
    // The service's prize of round 1 lies in slot 3; the bag is asked for after the run.
    ASSERT_TRUE(client.waitUntil(
        [&] { return log().find("[alquimia] rodada 1: o destaque parou no espaço 3 (ganhou)") != std::string::npos; }, 60))
        << log();
    // The service's round message, pushed while the highlight ran, shows once the run has ended.
    const std::string text = log();
    const std::size_t landed = text.find("[alquimia] rodada 1: o destaque parou");
    EXPECT_NE(text.find("[say] Você ganhou Cristal Lunar na RODADA 1.", landed), std::string::npos) << text;
    // The bag is asked for on the client's job worker: it may reach the
    // service a little after the round's log line.
    auto bagAfterTheRound = [&] {
        const std::vector<std::string> order = requestOrder();
        const auto played = std::find(order.begin(), order.end(), "playAlchemyRound");
        return played != order.end() && std::find(played, order.end(), "/api/bootstrap/inventory") != order.end();
    };
    EXPECT_TRUE(client.waitUntil(bagAfterTheRound, 30)) << log();

    std::vector<unsigned char> systems, opened, prize;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(2, systems, w, h)) << log();
    ASSERT_TRUE(shot(4, opened, w1, h1)) << log();
    EXPECT_GT(changedInPanel(systems, opened, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    ASSERT_TRUE(shot(7, prize, w1, h1)) << log();
    EXPECT_GT(changedInPanel(opened, prize, w, h), 200);
    expectCleanLog();
    keepShots("alchemy", {2, 4, 5, 7, 9});
}

QZ_GROWTH_WINDOWS(AlchemyEndToEndTest);

}  // namespace
}  // namespace qz::test::alchemy_e2e
