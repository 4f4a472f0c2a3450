// The real program against the fake service: the bot opens the bag and uses
// a potion; the service hears the call and the bag comes back one potion
// lighter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ClientProcess.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::test::bag_e2e {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class BagEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (clientBinary().empty()) GTEST_SKIP() << "QZ_BINARY not set";
        ASSERT_TRUE(service.running()) << service.error();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        cache = fs::temp_directory_path() / ("qz-bag-e2e-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(cache);
        fs::create_directories(cache);
    }
    void TearDown() override {
        client.kill();
        std::error_code ec;
        fs::remove_all(cache, ec);
    }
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
    std::string log() { return readFile(cache / "stderr.txt"); }

    FakeService service;
    fs::path cache;
    ClientProcess client;
};

TEST_F(BagEndToEndTest, OpensTheBagAndUsesAnItem) {
    ASSERT_TRUE(client.start({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QZ_BACKGROUND=1",
                              "QZ_SERVER=" + service.baseUrl(), "QZ_UPDATE_URL=" + service.baseUrl(),
                              "QZ_CACHE_DIR=" + cache.string() + "/", "QZ_UI_DIR=" + sourceDir() + "/ui",
                              "QZ_BOT_USER=ana", "QZ_BOT_PASS=segredo1", "QZ_DUMP_EV=", "QZ_BAG_OPEN=1",
                              "QZ_BAG_DO=use:5001"},
                             cache / "stderr.txt"))
        << client.error();
    // The use call, and an inventory after it with one potion less.
    ASSERT_TRUE(client.waitUntil([&] { return !calls("useItem").empty(); }, 180)) << log();
    EXPECT_EQ(calls("useItem")[0][1].value("instanceId", 0), 5001);
    ASSERT_TRUE(client.waitUntil([&] { return lastPotionSeen().value("stackNum", 0) == 11; }, 60)) << log();
}

}  // namespace
}  // namespace qz::test::bag_e2e
