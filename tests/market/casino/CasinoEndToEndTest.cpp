// The real program, headless, against the fake service: the casino opens in
// the map and asks for its room; with the casino window's own script a spin
// plays and its result is logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class CasinoEndToEndTest : public EndToEndTest<> {
protected:
    void start(const std::vector<std::string>& extra) { ASSERT_TRUE(EndToEndTest::start(extra)) << client.error(); }

    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "casino-log"})"), nullptr, false);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

TEST_F(CasinoEndToEndTest, OpeningInTheMapAsksForTheGoldRoom) {
    start({"QZ_OPEN_SEQ=casino"});
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("casinoSlotInfo").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("casinoSlotInfo").front(), json::array({nullptr}));
    EXPECT_EQ(log().find("casino.rml"), std::string::npos) << "the document did not load: " << log();
    EXPECT_EQ(client.stop().code, 0);
}

// The casino window's own script opens the gold room and spins.
TEST_F(CasinoEndToEndTest, SpinPlaysAndLogsItsResult) {
    service.control(R"({"op": "casino-next", "kinds": ["line"]})");
    // Two switches between opening and spinning leave time for the room's reply.
    start({"QZ_CASINO_DO=open;turbo;turbo;spin"});
    const std::string line = "CASSINO giro payout=2000 mult=2.00 tier=small linhas=1 feature=0 ouro=51000";
    ASSERT_TRUE(client.waitUntil([&] { return log().find(line) != std::string::npos; }, 180)) << log();
    EXPECT_EQ(callsOf("casinoSlotSpin"), (std::vector<json>{json::array({nullptr, {{"bet", 1000}}})}));
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test
