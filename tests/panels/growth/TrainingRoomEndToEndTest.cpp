// The real program against the fake service's training rooms: the HUD's
// "Form." button opens the window with the service's rooms, the public room
// is entered after the question (answered by the automatic-answer hook), and
// the [video] link of a fight result the service pushed asks for the replay;
// then the pet team is set up (a pet placed, its first round planned), saved,
// and the rooms come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::training_e2e {
namespace {

using json = nlohmann::json;

class TrainingRoomEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    json callsOf(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "growth-log"})"), nullptr, false);
        json out = json::array();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// How many pixels of the window's middle differ between two pictures.
long changedInPanel(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after, int w, int h) {
    long changed = 0;
    for (int y = h / 2 - h / 6; y < h / 2 + h / 6; ++y)
        for (int x = w / 2 - w / 6; x < w / 2 + w / 6; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(before[i + k]) - int(after[i + k]));
            if (d > 40) ++changed;
        }
    return changed;
}

TEST_P(TrainingRoomEndToEndTest, FormOpensTheRoomsEntersThePublicRoomAsksForAReplayAndSavesAPetTeam) {
    const char* window = GetParam();
    writeSettings(R"({"quality": 1})");
    service.setValue("iconArt", "true");
    service.control(R"({"op": "game-level", "level": 85})");
    json fight = {{"pubdata", {{"plistadv", json::object()}, {"plist", json::array()}}},
                  {"def", true},
                  {"rsltObj", {{"result", 1}, {"noreplay", false}, {"bid", 7}}},
                  {"guest", false},
                  {"tid", 42},
                  {"name", "Kael"},
                  {"lev", 2}};
    service.control(json{{"op", "growth-push"}, {"event", "onHMTXLPetFight"}, {"payload", fight}, {"onLoad", true}}
                        .dump());
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + window,
                       "QZ_OPEN_SEQ=nada,hud:hmtact,nada,pact:training-formation:pub,nada,"
                       "pact:training-formation:replay:7,hmt-conf,pact:hmt-conf:pet:7001,pact:hmt-conf:pf:0,"
                       "pact:hmt-conf:conf:0,pact:hmt-conf:aisk:5001,pact:hmt-conf:aislot:0,nada,"
                       "pact:hmt-conf:aisave,nada,pact:hmt-conf:save,nada",
                       "QZ_MODAL_AUTO=1", "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> bare, opened, practising;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, bare, w, h)) << log();
    ASSERT_TRUE(shot(2, opened, w1, h1)) << log();
    ASSERT_EQ(w1, w);
    // The window covers the middle of the map.
    EXPECT_GT(changedInPanel(bare, opened, w, h), static_cast<long>(w / 3) * (h / 3) / 3);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("enterPubRoom").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getHMTXLSData"), json::array({json::array({nullptr})}));
    EXPECT_EQ(callsOf("enterPubRoom"), json::array({json::array({nullptr})}));
    // In the public room: the player's seat and the cancel button are drawn.
    ASSERT_TRUE(shot(4, practising, w1, h1)) << log();
    EXPECT_GT(changedInPanel(opened, practising, w, h), 20);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("replayPetFight").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("replayPetFight"), json::array({json::array({nullptr, 7})}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Replay não encontrado.") != std::string::npos; }, 180))
        << log();
    // The team: pet 7001 in the middle slot (position 5), round 1 its skill 5001.
    std::vector<unsigned char> editor, team;
    ASSERT_TRUE(shot(12, editor, w1, h1)) << log();
    ASSERT_TRUE(shot(14, team, w1, h1)) << log();
    EXPECT_GT(changedInPanel(team, editor, w, h), static_cast<long>(w / 3) * (h / 3) / 10);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("petFightConf").empty(); }, 180)) << log();
    const json cmd = {{"action", -50}, {"level", 3}, {"id", 5001}, {"t", 1}};
    EXPECT_EQ(callsOf("petFightConf"),
              json::array({json::array(
                  {nullptr, {{"5", {{"pid", 7001}, {"pos", 5}, {"cmdList", json::array({cmd})}}}}, 1, true})}));
    EXPECT_EQ(callsOf("getPetConf").size(), 1u);
    // Saved: the rooms open again and load their document.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("getHMTXLSData").size() >= 2; }, 180)) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int step : {2, 4, 12, 14})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"),
                                       std::filesystem::path(keep) /
                                           ("training-" + std::string(window) + "-" + std::to_string(step) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TrainingRoomEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "w" + name;
                         });

}  // namespace
}  // namespace qz::test::training_e2e
