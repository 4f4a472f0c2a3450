// The real program against the fake service: the bot opens the bag and uses
// a potion, and the service hears the call and the bag comes back one potion
// lighter; its drag hook, which hands its phases to the bag's pointer
// handler itself, moves the potion to another cell, and the service hears the
// move and the bag shows the potion there. Real mouse events, pushed through
// the event queue, drag an item between cells and double-click another to use
// it, and the map beneath never walks; nor does it when the bag's close
// button is clicked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::bag_e2e {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class BagEndToEndTest : public LeanEndToEndTest<> {
protected:
    json bagLog() { return json::parse(service.control(R"({"op": "bag-log"})"), nullptr, false); }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = bagLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    // The potion of the last inventory the client received, or null.
    json lastPotionSeen() {
        json potion;
        for (const auto& [n, event] : dumpedEvents(cache)) {
            if (event != "qz:inventory") continue;
            const json inv = json::parse(readFile(cache / ("ev_" + std::to_string(n) + "_qz:inventory.json")), nullptr, false);
            if (!inv.is_object() || !inv["inventory"].is_object() || !inv["inventory"]["items"].is_array()) continue;
            for (const json& item : inv["inventory"]["items"])
                if (item.is_object() && item.value("instanceId", 0) == 5001) potion = item;
        }
        return potion;
    }
    // B opens the bag, a real mouse click on its close button closes it, B
    // opens it again and a double click on the close button closes it (its
    // second press lands where the closed window was), B opens it once more
    // and its sort button is clicked. Had the bag stayed open after either
    // close, the next B would have closed it and the sort never come; the
    // sort call reaching the service comes after any walk the closes sent.
    void closeTwiceThenSort(const std::vector<std::string>& pace) {
        std::vector<std::string> env = {"QZ_WINDOW=1280x720",
                                        "QZ_OPEN_SEQ=press:b,wait:bag:close,press:bag:close,press:b,wait:bag:close,"
                                        "dclick:bag:close,press:b,wait:bag:sort,press:bag:sort"};
        env.insert(env.end(), pace.begin(), pace.end());
        ASSERT_TRUE(start(env)) << client.error();
        // The double click's second click is logged when it is pushed: the
        // B after it logged first means that B ran first and the click then
        // fell on the bag it opened again, which closes it under the wait for
        // its sort button. The run ends there rather than at the wait's bound.
        const std::string secondClick = "OPEN dclick: segundo clique";
        const auto reopenedBeforeTheSecondClick = [&] {
            const std::string text = log();
            const std::size_t dclick = text.find("OPEN dclick:bag:close\n");
            if (dclick == std::string::npos) return false;
            const std::size_t reopen = text.find("OPEN press:b\n", dclick);
            return reopen != std::string::npos && reopen < text.find(secondClick, dclick);
        };
        ASSERT_TRUE(client.waitUntil(
            [&] { return !calls("arrangeBag").empty() || reopenedBeforeTheSecondClick(); }, 180))
            << log();
        ASSERT_FALSE(reopenedBeforeTheSecondClick())
            << "\"OPEN press:b\" came before the double click's second click (\"" << secondClick
            << "\"): the click fell on the bag that B opened again\n"
            << log();
        EXPECT_EQ(log().find("coberto por"), std::string::npos) << log();
        // No press nor release of those clicks reached the map.
        EXPECT_TRUE(moves().empty()) << moves().dump();
    }
};

TEST_F(BagEndToEndTest, OpensTheBagAndUsesAnItem) {
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_BAG_OPEN=1", "QZ_BAG_DO=use:5001"}))
        << client.error();
    // The use call, and an inventory after it with one potion less.
    ASSERT_TRUE(client.waitUntil([&] { return !calls("useItem").empty(); }, 180)) << log();
    EXPECT_EQ(calls("useItem")[0][1].value("instanceId", 0), 5001);
    ASSERT_TRUE(client.waitUntil([&] { return lastPotionSeen().value("stackNum", 0) == 11; }, 60)) << log();
}

TEST_F(BagEndToEndTest, TheDragOutHookMovesAnItemThroughTheBagsPointerHandler) {
    // The hook drags from cell 0 (slot 2101, the potion) to the cell under
    // window point (150, 250) dp: cell 23, slot 2124, empty.
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_BAG_OPEN=1", "QZ_BAG_DRAGOUT=0ui"})) << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("moveItem").empty(); }, 180)) << log();
    EXPECT_EQ(calls("moveItem")[0], json::parse("[null, 2101, 2124]"));
    // The bag's grid puts the potion in the drop cell at once (the hook's
    // line, written right after the drop, can reach the log after the call
    // reaches the service)...
    ASSERT_TRUE(client.waitUntil([&] { return log().find("teste arrastar p/ fora:") != std::string::npos; }, 60))
        << log();
    EXPECT_NE(log().find("casa 23 com inst 5001"), std::string::npos) << log();
    // ...and the inventory the client reloads from the service keeps it there.
    ASSERT_TRUE(client.waitUntil([&] { return lastPotionSeen().value("slotId", 0) == 2124; }, 120)) << log();
}

TEST_F(BagEndToEndTest, RealMouseDragMovesAnItemAndADoubleClickUsesOneWithoutWalking) {
    // The mouse drags the potion from cell 0 (slot 2101) to the empty cell 23
    // (slot 2124), then double-clicks the pet egg in cell 9 (a single item,
    // used at once).
    ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_BAG_OPEN=1", "QZ_BAG_MOUSE=drag:0:23,dclick:9"})) << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("moveItem").empty(); }, 180)) << log();
    EXPECT_EQ(calls("moveItem")[0], json::parse("[null, 2101, 2124]"));
    ASSERT_TRUE(client.waitUntil([&] { return !calls("useItem").empty(); }, 180)) << log();
    const std::vector<json> uses = calls("useItem");
    ASSERT_EQ(uses.size(), 1u) << log();
    EXPECT_EQ(uses[0][1].value("instanceId", 0), 5005);
    ASSERT_TRUE(client.waitUntil([&] { return lastPotionSeen().value("slotId", 0) == 2124; }, 120)) << log();
    // Every press fell on the bag's window: the map beneath sent no walk.
    EXPECT_TRUE(moves().empty()) << moves().dump();
}

TEST_F(BagEndToEndTest, ClosingTheBagWithItsCloseButtonWalksNowhere) { closeTwiceThenSort({}); }

// The same with frames longer than a scripted step's interval (2.5 game
// seconds; here 4: frames of a third of a second, counted as a quarter, of
// a clock sixteen times as fast), as a busy machine gives: the double
// click's second click, queued two frames after the first, still comes
// before the B that opens the bag again, and falls where the closed bag
// was, not on the reopened bag's close button.
TEST_F(BagEndToEndTest, ADoubleClickedCloseStaysClosedWhenFramesAreLongerThanAStep) {
    closeTwiceThenSort({"QZ_CLOCK_RATE=16", "QZ_FPS_CAP=3"});
}

}  // namespace
}  // namespace qz::test::bag_e2e
