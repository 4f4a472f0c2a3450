// A map's creatures at a newcomer's first visit: the demo's art prepared as
// scripts/run prepares it (demo_art.py's "creatures", into a folder of kept
// pictures of its own), the fake service started on that folder, every map
// of the world map entered by its scene. The monsters each map's pin lists
// stand there, and every frame the client asks of them, in every facing and
// motion, the service hands over as painted ahead: it paints none itself,
// which is what kept a newcomer looking at loading boxes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "assets/ContentHelpers.h"
#include "net/HttpClient.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"
#include "support/SourceDir.h"
#include "support/TestDirName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Three of the demo's creatures, standing in every direction, each one
// colour; the art's other creatures are missing, as in a partial install,
// and every map's monsters are among these three.
struct PreparedCreatureArt : DemoArtFiles {
    PreparedCreatureArt() : DemoArtFiles("qz-demo-creatures"), kept(runningTestTempDir("qz-demo-kept")) {
        int shade = 40;
        for (const char* name : {"goblin", "skeleton_mage", "wyvern_adult"}) {
            std::string anim = std::string("image=images/enemies/") + name + ".png\n[stance]\nframes=1\n";
            for (int direction = 0; direction < 8; ++direction)
                anim += "frame=0," + std::to_string(direction) + ",0,0,8,8,4,7\n";
            write(std::string("animations/enemies/") + name + ".txt", anim);
            write(std::string("images/enemies/") + name + ".png", solidPng(8, 8, 200, static_cast<std::uint8_t>(shade), 90, 255));
            shade += 60;
        }
        // A folder no service painted from before: the build tree's kept
        // pictures (named by the folder's content) hold nothing of it.
        write("run.txt", std::to_string(std::random_device{}()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(kept);
        const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        prepared = std::system((python + " '" + sourceDir() + "/tests/service/demo_art.py' creatures '" +
                                root.string() + "' '" + kept.string() + "'")
                                   .c_str());
        // The service started after it looks there.
        setenv("QZ_DEMO_ART_CACHE", kept.c_str(), 1);
    }
    ~PreparedCreatureArt() {
        unsetenv("QZ_DEMO_ART_CACHE");
        std::error_code ec;
        std::filesystem::remove_all(kept, ec);
    }
    std::filesystem::path kept;
    int prepared = -1;
};

class DemoMapCreaturesTest : protected PreparedCreatureArt, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(prepared, 0) << "demo_art.py creatures failed";
        ASSERT_TRUE(service.running()) << service.error();
        const json in = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(in.is_object() && in["token"].is_string()) << in.dump();
        bearer = {{"Authorization", "Bearer " + in["token"].get<std::string>()}};
        ASSERT_EQ(post("/api/bootstrap/attach", {{"lineId", 1}})["ok"], true);
        const json entered = post("/api/bootstrap/enter", {{"characterId", 101}});
        ASSERT_EQ(entered["ok"], true);
        town = entered["scene"].value("mapId", 0);
    }
    json post(const std::string& path, const json& body) {
        const HttpResponse r = http.post(path, body.dump(), "application/json", kPaintedReplyMs, bearer);
        return json::parse(r.body, nullptr, false);
    }
    FakeService service;
    HttpClient http{service.baseUrl()};
    HttpHeaders bearer;
    int town = 0;  // the map entered: its monsters are the fight's own
};

TEST_F(DemoMapCreaturesTest, EveryMapsCreaturesArePaintedAheadOfTheFirstVisit) {
    const json manifest = post("/api/world-map/manifest", json::object());
    ASSERT_TRUE(manifest.is_object() && manifest["worldMap"]["mapsById"].is_object()) << manifest.dump();
    // Each map entered by its scene; the monsters of its pin come in the
    // next poll, each of them standing there.
    int cursor = 0, withMonsters = 0;
    std::set<std::string> codes;
    for (const auto& [id, map] : manifest["worldMap"]["mapsById"].items()) {
        SCOPED_TRACE("map " + id);
        if (std::stoi(id) == town) continue;
        std::set<std::string> pin;
        for (const json& name : map.value("sampleMonsters", json::array()))
            if (name.is_string()) pin.insert(name.get<std::string>());
        const json scene = post("/api/bootstrap/scene", {{"mapId", std::stoi(id)}});
        ASSERT_TRUE(scene.is_object() && scene.value("ok", false)) << scene.dump();
        const json polled = post("/api/poll", {{"cursor", cursor}});
        ASSERT_TRUE(polled.is_object()) << polled.dump();
        cursor = polled.value("cursor", cursor);
        std::set<std::string> standing;
        for (const json& e : polled["envelope"].value("events", json::array())) {
            if (!e.is_object() || e.value("name", "") != "onCreateNpcs" || !e["args"].is_array() || e["args"].empty() ||
                !e["args"][0].is_object())
                continue;
            for (const auto& [nid, npc] : e["args"][0].items())
                if (npc.is_object() && pin.count(npc.value("name", ""))) {
                    standing.insert(npc.value("name", ""));
                    codes.insert(npc.value("resCode", ""));
                }
        }
        EXPECT_EQ(standing, pin);
        withMonsters += !pin.empty();
    }
    EXPECT_GE(withMonsters, 20) << "maps whose pins list monsters";
    ASSERT_EQ(codes.size(), 3u) << "the three creatures of the art: " << json(codes).dump();

    // Every frame the client asks of them: each motion's frames in every facing.
    const std::pair<const char*, int> motions[] = {{"idle", 26}, {"run", 7},    {"attack", 9}, {"hurt", 6},
                                                   {"defend", 6}, {"death", 1}, {"skill", 11}};
    int served = 0;
    for (const std::string& code : codes)
        for (const auto& [motion, frames] : motions)
            for (int facing = 0; facing < 8; ++facing)
                for (int n = 0; n < frames; ++n) {
                    const std::string path = "/npc-motions/" + code + "/" + motion + "/" + std::to_string(facing) + "/" +
                                             std::to_string(n) + ".png";
                    const HttpResponse r = http.get(path, kPaintedReplyMs);
                    ASSERT_EQ(r.status, 200) << path;
                    ASSERT_EQ(r.body.compare(0, 4, "\x89PNG"), 0) << path;
                    ++served;
                }
    EXPECT_EQ(served, 3 * 66 * 8);
    const json painted = json::parse(service.control(R"({"op": "demo-art-painted"})"), nullptr, false);
    ASSERT_TRUE(painted.is_object()) << painted.dump();
    EXPECT_EQ(painted.value("creatures", -1), 0) << "creature frames the service painted at the first visit";
}

}  // namespace
}  // namespace qz::test
