// The real program, headless, against the fake service: a tap on an NPC in
// the map opens its shop and a purchase from it reaches the service; a walk
// to an NPC of the same map opens it on arrival.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class ShopsEndToEndTest : public LeanEndToEndTest<> {
protected:
    void start(std::vector<std::string> extra) {
        extra.push_back("QZ_NO_BROWSER=1");
        ASSERT_TRUE(EndToEndTest::start(extra)) << client.error();
    }

    json shopsLog() { return json::parse(service.control(R"({"op": "shops-log"})"), nullptr, false); }

    bool shopAsked(int shopId) {
        const json log = shopsLog();
        if (!log.is_object() || !log["shops"].is_array()) return false;
        for (const json& id : log["shops"])
            if (id == shopId) return true;
        return false;
    }

    // The remote-call bodies the service received, in order.
    std::vector<json> rpcBodies() {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (!log.is_object() || !log["log"].is_array()) return out;
        for (const json& entry : log["log"])
            if (entry.value("path", "") == "/api/rpc" && entry["body"].is_object()) out.push_back(entry["body"]);
        return out;
    }

    static int firstIndex(const std::vector<json>& bodies, const std::string& method, const json& args) {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].value("method", "") == method && (args.is_null() || bodies[i]["args"] == args))
                return static_cast<int>(i);
        return -1;
    }
};

// A real press and release on the smith in the map: he is near, so he opens
// at once; the service answers the click with his shop, which the client
// opens and asks for.
TEST_F(ShopsEndToEndTest, TapOnAnNpcOpensItsShop) {
    start({"QZ_NPC_TAP=9999,501", "QZ_NPC_TAP_REAL=1", "QZ_WINDOW=800x600"});
    ASSERT_TRUE(client.waitUntil([&] { return shopAsked(3001); }, 120)) << shopsLog().dump();
    const std::vector<json> bodies = rpcBodies();
    EXPECT_GE(firstIndex(bodies, "clickNpc", json::array({nullptr, 501})), 0);
    EXPECT_EQ(client.stop().code, 0);
    const std::string log = readFile(cache / "desempenho.log");
    EXPECT_EQ(log.find("excecao"), std::string::npos) << log;
}

// A purchase from the shop the tap opened: the shop's first card is bought
// through the buy dialog, pressed like a mouse, and the purchase of that
// shop slot reaches the service.
TEST_F(ShopsEndToEndTest, PurchaseFromTheNpcShopReachesTheService) {
    start({"QZ_NPC_TAP=501", "QZ_NPC_TAP_REAL=1", "QZ_NPC_DO=buy:0",
           "QZ_OPEN_SEQ=a,b,c,press:buy:go,press:modal:go,d,e"});
    auto bought = [&] {
        const json log = json::parse(service.control(R"({"op": "market-log"})"), nullptr, false);
        if (!log.is_object() || !log["purchases"].is_array()) return false;
        for (const json& p : log["purchases"])
            if (p.value("method", "") == "buySystemItemClient" && p["args"].is_array() && p["args"].size() > 1 &&
                p["args"][1].value("shopSlotId", 0) == 71)
                return true;
        return false;
    };
    ASSERT_TRUE(client.waitUntil(bought, 120)) << service.control(R"({"op": "market-log"})");
    EXPECT_TRUE(shopAsked(3001));
    EXPECT_EQ(client.stop().code, 0);
}

// A walk to an NPC of the same map (the guide's way: forced, even when near)
// sends a route, and the NPC opens once it is walked: its click reaches the
// service after the route and the shop it answers with is asked for.
TEST_F(ShopsEndToEndTest, WalkToAnNpcOnTheSameMapOpensItOnArrival) {
    service.control(R"({"op": "shops-click", "npcId": 502, "events": [{"name": "onOpenShop", "args": [3002]}]})");
    start({"QZ_NPC_TAP=502"});
    ASSERT_TRUE(client.waitUntil([&] { return shopAsked(3002); }, 120)) << shopsLog().dump();
    const std::vector<json> bodies = rpcBodies();
    const int click = firstIndex(bodies, "clickNpc", json::array({nullptr, 502}));
    ASSERT_GE(click, 0);
    int route = -1;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const json& args = bodies[i]["args"];
        if (bodies[i].value("method", "") == "udcr" && args.is_array() && args.size() > 1 &&
            args[1]["route"].is_array() && args[1]["route"].size() > 1) {
            route = static_cast<int>(i);
            // The route around the map's obstacles ends short of the guard at
            // (380, 560): 45 units of walking before him.
            const double dx = args[1].value("x", 0) - 380, dy = args[1].value("y", 0) - 560;
            const double d = std::sqrt(dx * dx + dy * dy);
            EXPECT_GT(d, 10.0) << args.dump();
            EXPECT_LE(d, 46.0) << args.dump();
            break;
        }
    }
    ASSERT_GE(route, 0);
    EXPECT_LT(route, click);
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test
