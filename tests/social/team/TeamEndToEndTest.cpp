// The real program against the fake service and its second player: he
// invites the bot's character into his team, the accept hook takes the
// invitation, the team box shows, and when he walks away the bot walks
// behind him on its own: the service sees the bot's move reports follow the
// captain's route.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::team_e2e {
namespace {

using json = nlohmann::json;

// Idle script steps every 2.5 s of game time: each leaves a screenshot.
// Enough idle steps (one screenshot each) to outlast the test's own waits
// for the join (180 + 120 s) at the fourfold clock: on a loaded machine the
// join can come long after a shorter script has ended, and the shot the test
// waits for would then never be taken. The run stops once it has that shot.
std::string teamIdleSteps() {
    std::string seq = "QZ_OPEN_SEQ=espera";
    for (int i = 0; i < 480; ++i) seq += ",espera";
    return seq;
}

class TeamEndToEndTest : public EndToEndTest<> {
protected:
    json teamLog() { return json::parse(service.control(R"({"op": "team-log"})"), nullptr, false); }
    std::vector<json> teamCalls(const std::string& method) {
        std::vector<json> out;
        const json log = teamLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    std::vector<json> moves() {
        const json log = json::parse(service.control(R"({"op": "moves"})"), nullptr, false);
        return log.is_object() && log["moves"].is_array() ? log["moves"].get<std::vector<json>>() : std::vector<json>{};
    }
    // The last point a move report walks to (its end point when it has no route).
    static std::pair<double, double> moveEnd(const json& move) {
        if (move.is_object() && move["route"].is_array() && !move["route"].empty()) {
            const json& p = move["route"].back();
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                return {p[0].get<double>(), p[1].get<double>()};
        }
        return {move.value("x", 0.0), move.value("y", 0.0)};
    }
    // The newest finished step screenshot, or -1.
    int newestShot() {
        int newest = -1;
        std::vector<unsigned char> pixels;
        int w = 0, h = 0;
        for (int step = 0; step < 80; ++step)
            if (readFinishedScreenshot(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"), pixels, w, h))
                newest = step;
        return newest;
    }
    // Pixels that differ between two pictures inside a box given in fractions of the picture.
    static int changedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h,
                             double x0, double y0, double x1, double y1) {
        int changed = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(int(a[i + c]) - int(b[i + c]));
                if (d > 60) ++changed;
            }
        return changed;
    }
};

TEST_F(TeamEndToEndTest, TheBotAcceptsTheInviteAndFollowsTheCaptain) {
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_WINDOW=800x600", "QZ_TEAM_ACCEPT=1", "QZ_TEAM_LOG=1", teamIdleSteps(),
                       shotsEnv()}))
        << client.error();

    // In the map, standing beside the captain-to-be: a picture without the window.
    std::vector<unsigned char> before, after;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(2, before, width, height, 240)) << log();

    // The invitation, repeated until the bot's answer comes (a push before
    // the map is in could be forgotten with the world it arrived in).
    int tries = 0;
    ASSERT_TRUE(client.waitUntil([&] {
        if (!teamCalls("groupAccept").empty()) return true;
        if (tries++ % 400 == 0) service.control(R"({"op": "team-invite", "cid": 101})");
        return false;
    }, 180)) << teamLog().dump() << log();
    EXPECT_EQ(teamCalls("groupAccept")[0], json::array({nullptr, 555}));
    EXPECT_TRUE(teamCalls("groupDeny").empty());
    EXPECT_NE(log().find("PEDIDO teste: aceitando tipo 0 de 555"), std::string::npos) << log();
    ASSERT_TRUE(client.waitUntil([&] { return firstEvent("onGroupJoined") >= 0; }, 120)) << log();

    // The team box in the next picture, at the left under the player's block.
    const int joinedShot = newestShot() + 2;
    ASSERT_TRUE(shot(joinedShot, after, width, height, 120)) << log();
    ASSERT_EQ(before.size(), after.size());
    EXPECT_GT(changedPixels(before, after, width, height, 0.0, 0.12, 0.3, 0.45), 3000)
        << "no team box in passo" << joinedShot;

    // The captain walks away along the top of the map; the bot follows him.
    const std::size_t movesBefore = moves().size();
    const json walk = {{"op", "team-walk"}, {"route", {{760, 410}, {1000, 330}}}, {"speed", 110}};
    ASSERT_EQ(json::parse(service.control(walk.dump()), nullptr, false).value("ok", false), true);
    ASSERT_TRUE(client.waitUntil([&] {
        const std::vector<json> all = moves();
        for (std::size_t i = movesBefore; i < all.size(); ++i)
            if (moveEnd(all[i]).first > 880.0) return true;
        return false;
    }, 180)) << log();
    const std::vector<json> all = moves();
    // Every report after the walk began heads right, behind the captain, never past his end point.
    for (std::size_t i = movesBefore; i < all.size(); ++i) {
        const auto [x, y] = moveEnd(all[i]);
        EXPECT_GE(x, 499.0) << all[i].dump();
        EXPECT_LE(x, 1000.5) << all[i].dump();
    }
    const std::string text = log();
    EXPECT_NE(text.find("SEGUIR: eu "), std::string::npos) << text;
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test::team_e2e
