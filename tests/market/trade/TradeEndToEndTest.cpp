// The real program against the fake service and its second player: the
// trade hook asks him to trade, fills and locks the offer; the script
// confirms with the security password; the service makes the exchange and
// the bag the client reloads shows it. A cancelled trade changes nothing.
// The screenshots of the script's steps are kept under "shots".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "inventory/BagGeometry.h"
#include "support/EndToEnd.h"

namespace qz::test::trade_e2e {
namespace {

using json = nlohmann::json;

// The bot's inventory: a stack of potions and a sword to trade, bound gems
// that stay, and gold enough for the offer.
const char* kTradeInventory = R"({"cid": 101, "inventory": {
    "items": [
        {"instanceId": 5001, "templateId": 21001, "slotId": 2101, "name": "Poção de Vida", "stackNum": 12,
         "color": 1, "iconPath": "/img/bag-icons/21001.png"},
        {"instanceId": 5003, "templateId": 21003, "slotId": 2104, "name": "Gema Azul", "stackNum": 3, "binded": 1,
         "color": 2, "iconPath": "/img/bag-icons/21003.png"},
        {"instanceId": 5002, "templateId": 21002, "slotId": 2102, "name": "Espada Curta", "stackNum": 1, "color": 3,
         "iconPath": "/img/bag-icons/21002.png"}],
    "questItems": [], "petItems": [], "firstSlotId": 2101, "slotCapacity": 294, "openSlotCapacity": 120,
    "tempBag": [], "currencies": {"money": 1500, "gold": 5000, "bonus": 5}}})";

// Script steps every 2.5 s of game time once the map has settled: enough idle steps for the
// hook to ask (9 s), fill (2.5 s after the trade opens) and lock (2.5 s
// later), then confirm with the password; the confirmation is tried twice in
// case the partner's lock had not arrived yet.
const char* kTradeConfirmScript =
    "QZ_OPEN_SEQ=espera,espera,espera,espera,espera,trade:confirm,tradeset:m-pass=807092,trade:m-ok,"
    "espera,trade:confirm,tradeset:m-pass=807092,trade:m-ok,espera";

class TradeEndToEndTest : public EndToEndTest<> {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped()) return;
        json command = json::parse(kTradeInventory);
        command["op"] = "bag-set";
        service.control(command.dump());
    }

    json tradeLog() { return json::parse(service.control(R"({"op": "trade-log"})"), nullptr, false); }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = tradeLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    json done() {
        const json log = tradeLog();
        return log.is_object() && log["done"].is_array() ? log["done"] : json::array();
    }
    // The items of the last inventory the client received.
    json lastItems() {
        json items = json::array();
        for (const auto& [n, event] : dumpedEvents(cache)) {
            if (event != "qz:inventory") continue;
            const json inv = dumped(n, event);
            if (inv.is_object() && inv["inventory"].is_object() && inv["inventory"]["items"].is_array())
                items = inv["inventory"]["items"];
        }
        return items;
    }
    static bool holds(const json& items, int instanceId) {
        for (const json& item : items)
            if (item.is_object() && item.value("instanceId", 0) == instanceId) return true;
        return false;
    }
    // Where an 800x600 window puts the trade window: right of the bag (drawn
    // at the height-fitted bag scale), grown to the room left at most to the
    // bag's height, at the smallest stage fit. A point of the window (its own
    // 328 x 392 dp) on the screen, in pixels.
    struct TradePlace {
        float k, left, top, s;
        float x(float wx) const { return (left + wx * s) * k; }
        float y(float wy) const { return (top + wy * s) * k; }
    };
    static TradePlace tradePlace() {
        const float k = Ui::kMinStageFit, W = 800.0f / k, H = 600.0f / k;
        const float bag = std::clamp(H * 0.8f / 752.0f, 0.6f, 1.0f);
        const float s = std::max(1.0f, std::min((W - 38.0f - kBagWindowWidth * bag) / 328.0f, 752.0f * bag / 392.0f));
        return {k, kBagWindowWidth * bag + 32.0f, H / 2.0f - 196.0f * s, s};
    }
    // Whether the screenshot of step `step` shows the trade window there:
    // its gold frame all round, the potion in the player's first cell beside
    // an empty one, and the partner's two items in his first column. The hues
    // hold under the dimming of a dialog above it.
    bool showsTradeWindow(int step) {
        std::vector<unsigned char> pixels;
        int width = 0, height = 0;
        if (!shot(step, pixels, width, height, 1) || width != 800 || height != 600) return false;
        auto at = [&](float x, float y) {
            return &pixels[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
        };
        auto frame = [&](float x, float y) {
            const unsigned char* p = at(x, y);
            return std::abs(p[0] - 0xd6) <= 12 && std::abs(p[1] - 0xac) <= 12 && std::abs(p[2] - 0x5c) <= 12;
        };
        const TradePlace w = tradePlace();
        // The frame's middle: 1.5 dp of border outside the 328 x 392 dp box.
        const int left = static_cast<int>(w.x(0.75f)), right = static_cast<int>(w.x(330.25f)) - 1;
        const int top = static_cast<int>(w.y(0.75f)), bottom = static_cast<int>(w.y(393.25f));
        int edge = 0;
        const int y0 = top + 25, y1 = bottom - 25, x0 = left + 20, x1 = right - 20;
        for (int y = y0; y < y1; ++y) edge += frame(left, y) + (frame(right, y) || frame(right + 1, y));
        for (int x = x0; x < x1; ++x) edge += frame(x, top) + (frame(x, bottom) || frame(x, bottom + 1));
        const unsigned char* mine = at(w.x(51.6f), w.y(83.4f));
        const unsigned char* empty = at(w.x(80.1f), w.y(83.4f));
        const unsigned char* first = at(w.x(211.9f), w.y(83.4f));
        const unsigned char* second = at(w.x(211.9f), w.y(111.0f));
        const bool red = mine[0] > 2 * mine[1] && mine[0] > 2 * mine[2];
        const bool dark = empty[0] < 40 && empty[1] < 30 && empty[2] < 20;
        const bool purple = 2 * first[0] > 3 * first[1] && 2 * first[2] > 3 * first[1];
        const bool green = 2 * second[1] > 3 * second[0] && 2 * second[1] > 3 * second[2];
        return edge >= 2 * ((y1 - y0) + (x1 - x0)) * 95 / 100 && red && dark && purple && green;
    }

    json serviceCurrencies() {
        const json log = json::parse(service.control(R"({"op": "bag-log"})"), nullptr, false);
        return log.is_object() ? log["inventories"]["101"]["currencies"] : json();
    }
};

TEST_F(TradeEndToEndTest, AConfirmedTradeExchangesAndTheBagShowsIt) {
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_WINDOW=800x600", "QZ_TRADE_TEST=555", kTradeConfirmScript, shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !done().empty(); }, 240)) << tradeLog().dump() << log();

    // What went out: the first unbound item and the typed gold, locked once.
    const std::vector<json> locks = calls("tradeLock");
    ASSERT_EQ(locks.size(), 1u) << tradeLog().dump();
    EXPECT_EQ(locks[0][1]["itemList"],
              json::parse(R"({"0": {"instanceId": 5001, "itemId": 5001, "type": "28", "stackNum": 12}})"));
    EXPECT_EQ(locks[0][1]["gold"], 1500);
    EXPECT_EQ(calls("trade"), (std::vector<json>{{nullptr, 555}}));
    const json exchange = done()[0];
    EXPECT_EQ(exchange["gave"], json::array({5001}));
    EXPECT_EQ(exchange["got"], json::array({7701, 7702}));
    EXPECT_EQ(serviceCurrencies()["gold"], 3500);
    EXPECT_EQ(serviceCurrencies()["money"], 1800);

    // The client reloads the bag after the trade: the potions left, the partner's items came.
    ASSERT_TRUE(client.waitUntil([&] {
        const json items = lastItems();
        return !holds(items, 5001) && holds(items, 7701) && holds(items, 7702);
    }, 120)) << lastItems().dump() << log();
    // One of the script's screenshots shows the window with both offers in its cells.
    bool shown = false;
    for (int step = 0; step < 13 && !shown; ++step) shown = showsTradeWindow(step);
    EXPECT_TRUE(shown) << "no screenshot shows the trade window with both offers";
    const std::string text = log();
    EXPECT_NE(text.find("TROCA teste: travar"), std::string::npos) << text;
    EXPECT_NE(text.find("TROCA teste: parceiro travou itens=2"), std::string::npos) << text;
    // The password reaches the log only as the script's own echo of the step that typed it.
    for (std::size_t at = text.find("807092"); at != std::string::npos; at = text.find("807092", at + 1)) {
        const std::size_t lineStart = text.rfind('\n', at) + 1;
        EXPECT_NE(text.substr(lineStart, at - lineStart).find("OPEN tradeset:m-pass="), std::string::npos)
            << text.substr(lineStart, at - lineStart + 6);
    }
    EXPECT_EQ(client.stop().code, 0);
}

TEST_F(TradeEndToEndTest, ACancelledTradeChangesNothing) {
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_WINDOW=800x600", "QZ_TRADE_TEST=555",
                       // A second cancel in case the trade had not opened yet (a step needs an open trade).
                       "QZ_OPEN_SEQ=espera,espera,espera,espera,espera,trade:cancel,espera,espera,trade:cancel,espera",
                       shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("tradeClear").empty(); }, 240)) << tradeLog().dump() << log();
    EXPECT_LE(calls("tradeLock").size(), 1u);
    EXPECT_TRUE(calls("tradeConfirm").empty());
    EXPECT_TRUE(done().empty());
    EXPECT_EQ(serviceCurrencies()["gold"], 5000);
    // A step after the cancel: the bag the client holds still has its potions.
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(shot(6, pixels, width, height, 120)) << log();
    EXPECT_TRUE(holds(lastItems(), 5001));
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test::trade_e2e
