// The real program against the fake service, in two runs. In the first the
// systems window's "Terra Julgamento" tile opens the trials tower, the
// start button clears floor 1 (its stars appear and floor 2 opens), floor 2
// is chosen and started, and the weekly table opens over the tower. In the
// second the "AutoDG" tile opens the automatic dungeon, whose first card's
// start button, confirmed, starts a run: its toast is shown and the running
// line appears in the description. Then the "Competição" tile opens the
// competition, whose registration button, confirmed, registers the player:
// the service's message shows in the panel. The service records every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::trials_e2e {
namespace {

using json = nlohmann::json;

class TrialsEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> argsOf(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "bosses-log"})"), nullptr, false);
        std::vector<json> out;
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// Pixels of the automatic dungeon's running line (#7fe07f).
long runLinePixels(const std::vector<unsigned char>& p) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4)
        n += std::abs(int(p[i]) - 0x7f) < 10 && std::abs(int(p[i + 1]) - 0xe0) < 10 && std::abs(int(p[i + 2]) - 0x7f) < 10;
    return n;
}

// Pixels in the rows top..bottom (window pixels, 1280 wide) whose colour
// lies near (r, g, b): the competition panel's lines at 1280x720, where it
// is drawn 1.26 times its size with its top at 122 px.
long pixelsInRows(const std::vector<unsigned char>& p, int top, int bottom, int r, int g, int b, int near) {
    long n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 360; x < 920; ++x) {
            const std::size_t i = (std::size_t(y) * 1280 + x) * 4;
            if (i + 3 >= p.size()) return n;
            n += std::abs(int(p[i]) - r) < near && std::abs(int(p[i + 1]) - g) < near && std::abs(int(p[i + 2]) - b) < near;
        }
    return n;
}
// The message line (#fff3c4) and the team line (#6fb6ff).
long messagePixels(const std::vector<unsigned char>& p) { return pixelsInRows(p, 535, 592, 0xff, 0xf3, 0xc4, 70); }
long teamLinePixels(const std::vector<unsigned char>& p) { return pixelsInRows(p, 273, 296, 0x6f, 0xb6, 0xff, 40); }

// Pixels of the gold of an earned star (the art's #ffd23a).
long starPixels(const std::vector<unsigned char>& p) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4)
        n += std::abs(int(p[i]) - 0xff) < 8 && std::abs(int(p[i + 1]) - 0xd2) < 8 && std::abs(int(p[i + 2]) - 0x3a) < 8;
    return n;
}

// Saved for a person to look at whatever the checks find (QZ_KEEP_SHOTS).
struct KeepShots {
    const std::filesystem::path shots;
    const char* name;
    ~KeepShots() {
        const char* keep = std::getenv("QZ_KEEP_SHOTS");
        if (!keep) return;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(keep) / name, ec);
        std::filesystem::copy(shots, std::filesystem::path(keep) / name,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
    }
};

TEST_F(TrialsEndToEndTest, TheTileOpensTheTowerAStartClearsAFloorAndTheNextOneIsChallenged) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // Steps 3 and 7 tap the start button (its centre 503, 373 dp), step 5
    // floor 2's plate (288, 164 dp). The step after an opening or a call
    // holds the later ones until that panel has its replies and pictures,
    // so that the next picture shows the answer whatever the service's pace.
    const std::string steps =
        "systems,sysact:sys:judgement-land,wait:judgement-land,ptap:judgement-land:503:373,wait:judgement-land,"
        "ptap:judgement-land:288:164,wait:judgement-land,ptap:judgement-land:503:373,wait:judgement-land,"
        "pact:judgement-land:weekly,wait:judgement-land,nada";
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", shotsEnv(), "QZ_OPEN_SEQ=" + steps}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return argsOf("trialsPanelInit").size() >= 1; }, 240)) << log();
    std::vector<unsigned char> before, cleared, weekly;
    int w = 0, h = 0;
    const KeepShots keep{cache / "shots", "trials"};
    ASSERT_TRUE(shot(3, before, w, h)) << log();
    ASSERT_TRUE(shot(5, cleared, w, h)) << log();
    EXPECT_EQ(starPixels(before), 0) << "no star before the first victory";
    EXPECT_GT(starPixels(cleared), 150) << "floor 1's three stars";
    ASSERT_TRUE(client.waitUntil([&] { return argsOf("trialsStart").size() >= 2; }, 30)) << log();
    EXPECT_EQ(argsOf("trialsStart"), (std::vector<json>{json::array({1}), json::array({2})}));
    EXPECT_EQ(argsOf("trialsPanelInit"), std::vector<json>{json::array({nullptr})});
    ASSERT_TRUE(shot(11, weekly, w, h)) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
}

TEST_F(TrialsEndToEndTest, TheAutomaticDungeonStartsARunAndTheCompetitionRegistersThePlayer) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // Step 3 taps the automatic dungeon's first start button (131, 126 dp),
    // whose confirmation the hook answers yes; step 8 the competition's
    // registration button (230, 143 dp), also confirmed by the hook.
    const std::string steps =
        "systems,sysact:sys:auto-dg,wait:auto-dg,ptap:auto-dg:131:126,wait:auto-dg,"
        "systems,sysact:sys:competicao,wait:competicao,ptap:competicao:230:143,nada,nada,nada";
    // The competition's confirmation lives 6 s of game time and the three
    // pictures after the tap come a step (2.5 s) apart: the game clock runs
    // four times as fast, whatever the other runs are given, so that at 3
    // frames a second, the fewest a run is held to, a frame is 1.3 game
    // seconds and one of those pictures falls inside the message's time. At
    // eightfold a frame was over 5 s and the message came and went between
    // two pictures.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", "QZ_CLOCK_RATE=4", shotsEnv(),
                       "QZ_OPEN_SEQ=" + steps}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return argsOf("getAutoTaskData").size() >= 1; }, 240)) << log();
    int w = 0, h = 0;
    const KeepShots keep{cache / "shots", "auto-dg"};
    std::vector<unsigned char> idle, running;
    // A step's picture is taken as the step comes due: that of the step
    // after a wait shows what the wait waited for.
    ASSERT_TRUE(shot(3, idle, w, h)) << log();
    ASSERT_TRUE(shot(5, running, w, h)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return argsOf("getAutoTaskData").size() >= 2; }, 30)) << log();
    EXPECT_EQ(argsOf("autoTaskStart"), std::vector<json>{json::array({nullptr, 101})});
    EXPECT_EQ(argsOf("getAutoTaskData")[0], json::array({nullptr}));
    EXPECT_LT(runLinePixels(idle), 10) << "no run before the start (a stray edge pixel aside)";
    EXPECT_GT(runLinePixels(running), 40) << "the running line at the end of the description";

    std::vector<unsigned char> listed, joined;
    ASSERT_TRUE(shot(8, listed, w, h)) << log();
    // The confirmation lives 6 s of game time: one of the pictures after
    // the tap holds it.
    long shownMessage = 0;
    for (int step : {9, 10, 11}) {
        ASSERT_TRUE(shot(step, joined, w, h)) << log();
        shownMessage = std::max(shownMessage, messagePixels(joined));
    }
    ASSERT_TRUE(client.waitUntil([&] { return argsOf("competicaoDongXuen").size() >= 3; }, 30)) << log();
    const std::vector<json> competition = argsOf("competicaoDongXuen");
    EXPECT_EQ(competition[0], json::array({{{"act", "state"}}}));
    EXPECT_EQ(competition[1], json::array({{{"act", "apply"}}}));
    EXPECT_EQ(competition[2], json::array({{{"act", "state"}}})) << "the score push asks for the state";
    EXPECT_LT(messagePixels(listed), 10) << "no message before the registration";
    EXPECT_GT(shownMessage, 40) << "the service's confirmation in the panel";
    EXPECT_LT(teamLinePixels(listed), 10) << "no team line before the registration";
    EXPECT_GT(teamLinePixels(joined), 100) << "the blue team's line once registered";
    const std::string text = log();
    EXPECT_NE(text.find("[say] Labirinto automático iniciado."), std::string::npos) << text;
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
}

}  // namespace
}  // namespace qz::test::trials_e2e
