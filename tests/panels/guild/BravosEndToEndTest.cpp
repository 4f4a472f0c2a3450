// The real program against the fake service's arena: the systems tile
// "Campo dos Bravos" opens the lobby with the service's rooms, a room is
// created, two players join it by push and are drawn on their seats, the
// owner starts the search (the timer runs), the arena's result box stands
// over the room, and an invitation is accepted with "sureInvite".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"
#include "support/PixelChange.h"

namespace qz::test::bravos_e2e {
namespace {

using json = nlohmann::json;

class BravosEndToEndTest : public EndToEndTest<> {
protected:
    json pvpLog() { return json::parse(service.control(R"({"op": "pvp-log"})"), nullptr, false); }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = pvpLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// A window of 1280 x 720 (one dp a pixel) holds a panel of 1200 x 720 dp
// centred: a panel point lies 40 px right of its dp.
double px(double x) { return (x + 40) / 1280; }
double py(double y) { return y / 720; }

TEST_F(BravosEndToEndTest, LobbyRoomMembersSearchResultAndInvitation) {
    service.control(R"({"op": "game-level", "user": "ana", "level": 60})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720",
                       "QZ_OPEN_SEQ=nada,sysact:sys:brave-battlefield,wait:brave-battlefield:join:12,nada,"
                       "pact:brave-battlefield:create,wait:brave-battlefield:ready,nada,"
                       "wait:brave-battlefield:kick:951,nada,pact:brave-battlefield:ready,wait:brave-battlefield,nada,"
                       "wait:brave-battlefield:result-ok,nada,pact:brave-battlefield:result-ok,wait:modal:go,"
                       "press:modal:go,nada",
                       "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> bare, lobby, alone, full, search, result;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, bare, w, h)) << log();
    ASSERT_EQ(w, 1280);
    ASSERT_TRUE(shot(3, lobby, w1, h1)) << log();
    // The lobby window stands in the middle of the screen.
    EXPECT_GT(pixelsChangedInShare(bare, lobby, w, h, px(266), py(170), px(934), py(550)), 668 * 380 / 2) << log();
    EXPECT_EQ(calls("checkPVPLine").size(), 1u);
    ASSERT_TRUE(client.waitUntil([&] { return !calls("createPVPRoom").empty(); }, 180)) << log();
    ASSERT_TRUE(shot(6, alone, w1, h1)) << log();
    for (int cid : {950, 951}) {
        const json joined = json::parse(
            service.control(json{{"op", "pvp-join"}, {"cid", cid}, {"name", cid == 950 ? "Lia" : "Davi"},
                                 {"ready", true}}.dump()),
            nullptr, false);
        ASSERT_TRUE(joined.value("ok", false)) << joined.dump();
    }
    ASSERT_TRUE(shot(8, full, w1, h1)) << log();
    // The members' seats (left and right behind the owner) show their names
    // and figures.
    EXPECT_GT(pixelsChangedInShare(alone, full, w, h, px(258), py(290), px(393), py(460)), 400) << log();
    EXPECT_GT(pixelsChangedInShare(alone, full, w, h, px(573), py(290), px(708), py(460)), 400) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("readyOrStartPVP").empty(); }, 180)) << log();
    EXPECT_EQ(calls("readyOrStartPVP")[0], json::array({nullptr}));
    // The search starts with the service's push, which the next poll brings at
    // its own pace: the step after the press waits for it before the shot.
    ASSERT_TRUE(shot(11, search, w1, h1)) << log();
    // The search timer above the seats.
    EXPECT_GT(pixelsChangedInShare(full, search, w, h, px(400), py(137), px(588), py(205)), 150) << log();
    service.control(R"({"op": "pvp-result", "rank": 3, "pvpPoint": 40})");
    ASSERT_TRUE(shot(13, result, w1, h1)) << log();
    EXPECT_GT(pixelsChangedInShare(search, result, w, h, px(459), py(280), px(741), py(440)), 282 * 160 / 3) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("leavePVPRoom").empty(); }, 180)) << log();
    service.control(R"({"op": "pvp-invite"})");
    ASSERT_TRUE(client.waitUntil([&] { return !calls("sureInvite").empty(); }, 180)) << log();
    EXPECT_EQ(calls("sureInvite")[0], (json::array({nullptr, 900, 12, 1})));
    const std::string text = log();
    EXPECT_EQ(text.find("Este sistema ainda nao chegou ao app."), std::string::npos) << text;
    EXPECT_EQ(text.find("campo dos bravos:"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        std::vector<unsigned char> pixels;
        for (int step : {3, 6, 8, 11, 13})
            if (shot(step, pixels, w1, h1))
                std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"),
                                           std::filesystem::path(keep) / ("bravos-" + std::to_string(step) + ".bmp"),
                                           std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::bravos_e2e
