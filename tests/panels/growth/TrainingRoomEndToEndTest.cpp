// The real program against the fake service's training rooms: the HUD's
// "Form." button opens the window with the service's rooms, the public room
// is entered after the question (answered by the automatic-answer hook), and
// the [video] link of a fight result the service pushed asks for the replay;
// then the pet team is set up (a pet placed, its first round planned), saved,
// and the rooms come back.
#include "GrowthEndToEnd.h"

namespace qz::test::training_e2e {
namespace {

using json = nlohmann::json;

class TrainingRoomEndToEndTest : public GrowthEndToEndTest {};

TEST_P(TrainingRoomEndToEndTest, FormOpensTheRoomsEntersThePublicRoomAsksForAReplayAndSavesAPetTeam) {
    writeLeanSettings();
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
    ASSERT_TRUE(start({windowArg(),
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
    // The pets' routes answer the replay request (an unknown fight here), so
    // it is read from the service's log of every call.
    auto replayCalls = [&] {
        json out = json::array();
        const json all = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (all.is_object() && all["log"].is_array())
            for (const json& e : all["log"])
                if (e.value("path", "") == "/api/rpc" && e["body"].is_object() &&
                    e["body"].value("method", "") == "replayPetFight")
                    out.push_back(e["body"].value("args", json()));
        return out;
    };
    ASSERT_TRUE(client.waitUntil([&] { return !replayCalls().empty(); }, 180)) << log();
    EXPECT_EQ(replayCalls(), json::array({json::array({nullptr, 7})}));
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
    expectCleanLog();
    keepShots("training", {2, 4, 12, 14});
}

QZ_GROWTH_WINDOWS(TrainingRoomEndToEndTest);

}  // namespace
}  // namespace qz::test::training_e2e
