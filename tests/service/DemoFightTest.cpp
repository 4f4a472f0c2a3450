// The local demo's fight and pets, as the fake service serves them with the
// demo's art folder given (a generated stand-in, never the real art): a
// click on a monster of the map starts a fight in which every fighter beside
// the player, the pet and the reserve pet that switches in after it falls
// included, carries a creature figure of the demo, so that none is drawn as
// the egg of a figure still loading; a pet's icon is its creature, and so is
// the picture of the mount the character wears; and no other player stands
// so near the start point that its name covers the player's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "assets/ContentHelpers.h"
#include "game/GameHelpers.h"
#include "net/HttpClient.h"
#include "support/FakeService.h"
#include "support/ScopedEnv.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class DemoFightTest : public ::testing::Test {
protected:
    static constexpr std::uint8_t kAnt[3] = {200, 40, 160};
    static constexpr std::uint8_t kWyvern[3] = {30, 170, 90};

    void SetUp() override {
        root = std::filesystem::path(testing::TempDir()) / ("qz-demo-fight-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "animations");
        std::ofstream(root / "animations" / "hero.txt") << "image=images/avatar/hero.png\n[stance]\nframes=1\n";
        // The first pet's creature: one standing frame, an 8 x 8 square of one colour.
        std::filesystem::create_directories(root / "animations" / "enemies");
        std::filesystem::create_directories(root / "images" / "enemies");
        std::ofstream(root / "animations" / "enemies" / "fire_ant.txt")
            << "image=images/enemies/fire_ant.png\n[stance]\nframes=1\nframe=0,0,0,0,8,8,4,7\n";
        std::ofstream(root / "images" / "enemies" / "fire_ant.png", std::ios::binary)
            << solidPng(8, 8, kAnt[0], kAnt[1], kAnt[2], 255);
        std::ofstream(root / "animations" / "enemies" / "wyvern.txt")
            << "image=images/enemies/wyvern.png\n[stance]\nframes=1\nframe=0,6,0,0,8,8,4,7\n";
        std::ofstream(root / "images" / "enemies" / "wyvern.png", std::ios::binary)
            << solidPng(8, 8, kWyvern[0], kWyvern[1], kWyvern[2], 255);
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

// The pet list's first pet ("iconCode" 5010100000039, the client's
// "/icon/CRE_000039.wav") has the stand-in creature as its icon, whole.
TEST_F(DemoFightTest, APetsIconIsItsCreature) {
    const HttpResponse r = http->get("/icon/CRE_000039.wav", 10000);
    ASSERT_EQ(r.status, 200);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                              static_cast<int>(r.body.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "not a picture";
    int creature = 0;
    for (int i = 0; i < w * h; ++i)
        creature += px[i * 4] == kAnt[0] && px[i * 4 + 1] == kAnt[1] && px[i * 4 + 2] == kAnt[2] && px[i * 4 + 3] == 255;
    stbi_image_free(px);
    EXPECT_EQ(w, h);
    // The creature's square fills the icon.
    EXPECT_EQ(creature, w * h) << w << " x " << h;
}

// The character sheet's mount tab shows the worn skin's picture.
TEST_F(DemoFightTest, TheWornMountsPictureIsACreature) {
    const json reply = rpc("getMountList", json::array({nullptr}));
    const json& list = reply["result"];
    ASSERT_TRUE(list.is_object() && list["skins"].is_array()) << reply.dump();
    std::string code;
    for (const json& skin : list["skins"])
        if (skin.value("id", 0) == list.value("equip", -1)) code = skin.value("iconCode", "");
    ASSERT_FALSE(code.empty()) << reply.dump();
    const HttpResponse r = http->get(iconPath(code), 10000);
    ASSERT_EQ(r.status, 200) << iconPath(code);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                              static_cast<int>(r.body.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "not a picture";
    int creature = 0;
    for (int i = 0; i < w * h; ++i)
        creature += px[i * 4] == kWyvern[0] && px[i * 4 + 1] == kWyvern[1] && px[i * 4 + 2] == kWyvern[2];
    stbi_image_free(px);
    EXPECT_EQ(creature, w * h) << "the mount's picture is not the creature's: " << iconPath(code);
}

TEST_F(DemoFightTest, NoOtherPlayerStandsOnThePlayersName) {
    const json reply = post("/api/presence", json::object());
    ASSERT_TRUE(reply["players"].is_array()) << reply.dump();
    EXPECT_FALSE(reply["players"].empty());
    for (const json& p : reply["players"]) {
        const double dx = p.value("posX", 0.0) - 500.0, dy = p.value("posY", 0.0) - 400.0;
        // A name label is about 120 units wide and 20 high at the map's scale.
        EXPECT_FALSE(std::abs(dx) < 120.0 && std::abs(dy) < 40.0) << p.dump();
    }
}

}  // namespace
}  // namespace qz::test
