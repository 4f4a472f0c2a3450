// The local demo's fight, as the fake service plays it with the demo's art
// folder given (a stand-in holding only what makes it usable, never the real
// art): a click on a monster of the map starts a fight in which every
// fighter beside the player, the pet and the reserve pet that switches in
// after it falls included, carries a creature figure of the demo, so that
// none is drawn as the egg of a figure still loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"
#include "support/ScopedEnv.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class DemoFightTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::path(testing::TempDir()) / ("qz-demo-fight-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "animations");
        std::ofstream(root / "animations" / "hero.txt") << "image=images/avatar/hero.png\n[stance]\nframes=1\n";
        ScopedEnv demo("QZ_DEMO_ART", root.string().c_str());
        service = std::make_unique<FakeService>();
        ASSERT_TRUE(service->running()) << service->error();
        http = std::make_unique<HttpClient>(service->baseUrl());
        const json signedIn = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(signedIn.is_object() && signedIn["token"].is_string()) << signedIn.dump();
        bearer = {{"Authorization", "Bearer " + signedIn["token"].get<std::string>()}};
        ASSERT_EQ(post("/api/bootstrap/attach", {{"lineId", 1}})["ok"], true);
        ASSERT_EQ(post("/api/bootstrap/enter", {{"characterId", 101}})["ok"], true);
    }

    void TearDown() override {
        http.reset();
        service.reset();
        std::filesystem::remove_all(root);
    }

    json post(const std::string& path, const json& body) {
        const HttpResponse r = http->post(path, body.dump(), "application/json", 10000, bearer);
        return json::parse(r.body, nullptr, false);
    }
    json rpc(const std::string& method, const json& args) { return post("/api/rpc", {{"method", method}, {"args", args}}); }

    std::filesystem::path root;
    std::unique_ptr<FakeService> service;
    std::unique_ptr<HttpClient> http;
    HttpHeaders bearer;
};

TEST_F(DemoFightTest, EveryFighterBesideThePlayerHasAFigure) {
    const json click = rpc("clickNpc", json::array({nullptr, 5301}));
    json start;
    for (const json& e : click["envelope"]["events"])
        if (e.value("name", "") == "onBattleStart") start = e["args"][0];
    ASSERT_TRUE(start.is_object()) << click.dump();
    for (const auto& [position, fighter] : start["cList"].items()) {
        if (fighter.value("type", 0) == 2) continue;  // the player's own body
        EXPECT_FALSE(fighter.value("resCode", "").empty()) << position << ": " << fighter.dump();
    }

    // Round 1 and 2: the pet falls in the second and the reserve pet comes in.
    for (int turn = 1; turn <= 2; ++turn) {
        const json command = {{"action", -10}, {"tid", 0}, {"turn", turn}};
        ASSERT_EQ(rpc("battleUpdateCmd", json::array({nullptr, json::array({command, command})}))["ok"], true);
    }
    const json polled = post("/api/poll", json::object());
    json switched;
    for (const json& e : polled["envelope"]["events"])
        if (e.value("name", "") == "onBattlePlayList")
            for (const json& group : e["args"][0])
                for (const json& step : group)
                    if (step.is_object() && step.value("bid", 0) == 10110) switched = step["sSObj"];
    ASSERT_TRUE(switched.is_object()) << polled.dump();
    EXPECT_FALSE(switched.value("psInRes", "").empty()) << switched.dump();
}

}  // namespace
}  // namespace qz::test
