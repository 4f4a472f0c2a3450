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

// What the smith sells, bought from his shop as a player does: the tap on
// him, the card's buy button, the dialog's confirmation and, paying in
// coins, the gold question and the security password. The service sells
// it, and the bag hears of the item and of the paid balance (the wallet
// starts at 50000 gold coins and 1000 gold paper).
struct SmithItem {
    const char* name;
    int entry;  // its entry in the shop document (a hidden one counts)
    int slot;   // the shop slot the purchase names
    int itemId;
    const char* currency;  // what pays, in the pay mode the dialog starts with
    int balance;           // what is left of it
    const char* steps;     // after the buy dialog's confirmation
};

class SmithPurchaseEndToEndTest : public LeanEndToEndTest<::testing::TestWithParam<SmithItem>> {};

TEST_P(SmithPurchaseEndToEndTest, TheSmithSellsWhatHisShopShows) {
    const SmithItem& item = GetParam();
    ASSERT_TRUE(start({"QZ_NO_BROWSER=1", "QZ_DUMP_EV=", "QZ_NPC_TAP=501", "QZ_NPC_TAP_REAL=1",
                       "QZ_NPC_DO=buy:" + std::to_string(item.entry),
                       std::string("QZ_OPEN_SEQ=a,b,c,press:buy:go,") + item.steps + ",d,e"}))
        << client.error();
    json purchase;
    ASSERT_TRUE(client.waitUntil(
        [&] {
            const json log = json::parse(service.control(R"({"op": "market-log"})"), nullptr, false);
            if (!log.is_object() || !log["purchases"].is_array() || log["purchases"].empty()) return false;
            purchase = log["purchases"][0];
            return true;
        },
        120))
        << log();
    ASSERT_EQ(purchase["args"][1].value("shopSlotId", 0), item.slot) << purchase.dump();
    EXPECT_EQ(purchase["outcome"], "bought") << purchase.dump();
    // The bag event of the purchase, then the inventory with the item and the paid balance.
    int bagEvent = -1, inventory = -1;
    ASSERT_TRUE(client.waitUntil(
        [&] {
            bagEvent = eventAfter("onNewDataPackage", -1);
            if (bagEvent < 0) return false;
            for (int n = eventAfter("qz:inventory", bagEvent); n >= 0; n = eventAfter("qz:inventory", n)) {
                const json inv = dumped(n, "qz:inventory");
                if (inv.is_object() && inv["inventory"]["currencies"].value(item.currency, 0) == item.balance) {
                    inventory = n;
                    return true;
                }
            }
            return false;
        },
        60))
        << log();
    EXPECT_NE(dumped(bagEvent, "onNewDataPackage").dump().find(item.name), std::string::npos);
    const json items = dumped(inventory, "qz:inventory")["inventory"]["items"];
    bool held = false;
    for (const json& i : items) held |= i.is_object() && i.value("itemId", 0) == item.itemId && i.value("count", 0) == 1;
    EXPECT_TRUE(held) << items.dump();
    EXPECT_NE(log().find("[loja] compra concluida: buySystemItemClient"), std::string::npos) << log();
    EXPECT_EQ(log().find("Item indisponivel"), std::string::npos) << log();
    EXPECT_EQ(client.stop().code, 0);
}

INSTANTIATE_TEST_SUITE_P(Smith, SmithPurchaseEndToEndTest,
                         ::testing::Values(SmithItem{"Poção de Vida", 2, 73, 20013, "gold", 49985,
                                                     "press:modal:go,type:807092,press:modal:go"},
                                           SmithItem{"Elmo de Couro", 4, 75, 20015, "goldBind", 940, "nada"}),
                         [](const auto& info) { return std::to_string(info.param.slot); });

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
