// The demo's maps, each a place of its own: travelling to any map of the
// world map lands the character at that map's own arrival point, on
// walkable ground; the maps differ in size; each has a landmark (its first
// placed piece) that no other map shows; its monsters stand in the figures
// their names call for. A monster beaten in a fight started by clicking it
// respawns away from the player who beat it, out of a click's reach.
// The art is a stand-in the test writes: tilesets of plain pieces and every
// creature of the demo in one colour of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "assets/ContentHelpers.h"
#include "net/HttpClient.h"
#include "support/DemoArtFolder.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The creatures of the art, each one colour (red, green, blue).
const std::map<std::string, std::vector<std::uint8_t>> kCreatureColours = {
    {"goblin", {200, 10, 10}},        {"skeleton_mage", {10, 200, 10}}, {"fire_ant", {10, 10, 200}},
    {"ice_ant", {200, 200, 10}},      {"wyvern", {200, 10, 200}},       {"wyvern_fire", {10, 200, 200}},
    {"wyvern_water", {120, 60, 10}},  {"minotaur", {60, 120, 10}},      {"zombie", {10, 60, 120}},
    {"skeleton", {120, 10, 60}},      {"antlion", {60, 10, 120}},       {"wyvern_adult", {10, 120, 60}},
    {"goblin_elite", {240, 140, 40}}, {"antlion_small", {40, 140, 240}}};

struct MapsArt : DemoArtFiles {
    MapsArt() : DemoArtFiles("qz-demo-maps") {
        // Forty tall pieces in each land's tileset, numbered as the art's own.
        for (const char* land : {"grassland", "snowplains", "cave", "dungeon"}) {
            std::string def = std::string("img=images/tilesets/tileset_") + land + ".png\n";
            for (int id = 220; id < 260; ++id)
                def += "tile=" + std::to_string(id) + "," + std::to_string((id - 220) * 64) + ",0,64,100,32,90\n";
            write(std::string("tilesetdefs/tileset_") + land + ".txt", def);
            write(std::string("images/tilesets/tileset_") + land + ".png", solidPng(40 * 64, 100, 90, 90, 90, 255));
        }
        for (const auto& [name, rgb] : kCreatureColours) {
            std::string anim = "image=images/enemies/" + name + ".png\n[stance]\nframes=1\n";
            for (int direction = 0; direction < 8; ++direction)
                anim += "frame=0," + std::to_string(direction) + ",0,0,8,8,4,7\n";
            write("animations/enemies/" + name + ".txt", anim);
            write("images/enemies/" + name + ".png", solidPng(8, 8, rgb[0], rgb[1], rgb[2], 255));
        }
    }
};

class DemoMapsTest : protected MapsArt, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        const json in = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(in.is_object() && in["token"].is_string()) << in.dump();
        bearer = {{"Authorization", "Bearer " + in["token"].get<std::string>()}};
        ASSERT_EQ(post("/api/bootstrap/attach", {{"lineId", 1}})["ok"], true);
        const json entered = post("/api/bootstrap/enter", {{"characterId", 101}});
        ASSERT_EQ(entered["ok"], true);
        town = entered["scene"].value("mapId", 0);
        pushes();
    }
    json post(const std::string& path, const json& body) {
        const HttpResponse r = http.post(path, body.dump(), "application/json", kPaintedReplyMs, bearer);
        return json::parse(r.body, nullptr, false);
    }
    json rpc(const std::string& method, const json& args) { return post("/api/rpc", {{"method", method}, {"args", args}}); }
    // Every push the session has waiting.
    json pushes() {
        json events = json::array();
        for (int round = 0; round < 4; ++round) {
            const json doc = post("/api/poll", {{"cursor", cursor}});
            if (!doc.is_object()) break;
            cursor = doc.value("cursor", cursor);
            const json got = doc.value("envelope", json::object()).value("events", json::array());
            if (!got.is_array() || got.empty()) break;
            for (const json& e : got) events.push_back(e);
        }
        return events;
    }
    // Travels to map `id` as the world map does; the scene's reply.
    json travelTo(int id) {
        const json moved = rpc("useTransport", json::array({id, true, {{"teamPrompt", true}, {"tollPrompt", true}}}));
        EXPECT_EQ(moved.value("ok", false), true) << moved.dump();
        return post("/api/bootstrap/scene", {{"mapId", id}});
    }
    // Whether the mask of map `id` lets the player stand at x, y.
    bool walkable(int id, int width, int height, int x, int y) {
        const HttpResponse r = http.get("/mapas/" + std::to_string(id) + ".bin", kPaintedReplyMs);
        if (r.status != 200 || x < 0 || y < 0 || x >= width || y >= height) return false;
        const std::size_t bit = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        return bit / 8 < r.body.size() && (static_cast<unsigned char>(r.body[bit / 8]) >> (bit % 8) & 1) != 0;
    }
    // The creature whose colour the first standing frame of figure `code` shows most.
    std::string creatureOf(const std::string& code) {
        const HttpResponse r = http.get("/npc-motions/" + code + "/idle/0/0.png", kPaintedReplyMs);
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(r.body.data()),
                                                  static_cast<int>(r.body.size()), &w, &h, &n, 4);
        if (!px) return "(no picture: status " + std::to_string(r.status) + ")";
        std::map<std::string, int> counts;
        for (int i = 0; i < w * h; ++i) {
            const unsigned char* p = px + static_cast<std::size_t>(i) * 4;
            if (p[3] != 255) continue;
            for (const auto& [name, rgb] : kCreatureColours)
                if (p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2]) ++counts[name];
        }
        stbi_image_free(px);
        std::string best = "(no creature's colour)";
        int most = 0;
        for (const auto& [name, count] : counts)
            if (count > most) best = name, most = count;
        return best;
    }
    // The monsters (nid -> record) an "onCreateNpcs" among `events` puts on the map.
    static std::map<std::string, json> monstersIn(const json& events) {
        std::map<std::string, json> out;
        for (const json& e : events)
            if (e.is_object() && e.value("name", "") == "onCreateNpcs" && e["args"].is_array() && !e["args"].empty() &&
                e["args"][0].is_object())
                for (const auto& [nid, npc] : e["args"][0].items())
                    if (npc.is_object() && npc.value("npcType", 0) == 1) out[nid] = npc;
        return out;
    }

    FakeService service;
    HttpClient http{service.baseUrl()};
    HttpHeaders bearer;
    int cursor = 0;
    int town = 0;
};

TEST_F(DemoMapsTest, EveryMapHasItsOwnArrivalSizeLandmarkAndMonsterFigures) {
    // The figures the monsters' names call for.
    const std::map<std::string, std::string> figures = {
        {"Lobo de Gelo", "ice_ant"}, {"Slime", "antlion_small"},    {"Lodo", "antlion_small"}, {"Lobo", "antlion"},
        {"Orc Guerreiro", "goblin_elite"}, {"Urso Pardo", "minotaur"}, {"Morcego", "wyvern"},  {"Zumbi", "zombie"},
        {"Esqueleto", "skeleton"},   {"Bandido", "goblin"},          {"Harpia", "wyvern"},      {"Yeti", "minotaur"}};
    const json manifest = post("/api/world-map/manifest", json::object());
    ASSERT_TRUE(manifest.is_object() && manifest["worldMap"]["mapsById"].is_object()) << manifest.dump();
    std::map<std::pair<int, int>, std::vector<std::string>> arrivals;
    std::set<std::pair<int, int>> sizes;
    std::map<std::string, std::set<std::string>> mapsShowing;  // piece -> the maps it stands on
    std::map<std::string, std::string> landmarkOf;             // map -> its first piece
    std::map<std::string, std::string> figureSeen;             // monster -> creature shown
    int maps = 0;
    for (const auto& [id, entry] : manifest["worldMap"]["mapsById"].items()) {
        const int mapId = std::stoi(id);
        if (mapId == town) continue;
        SCOPED_TRACE("map " + id);
        const json scene = travelTo(mapId);
        ASSERT_TRUE(scene.is_object() && scene.value("ok", false)) << scene.dump();
        ++maps;
        const int width = scene["scene"].value("width", 0), height = scene["scene"].value("height", 0);
        const int x = scene["state"].value("posX", -1), y = scene["state"].value("posY", -1);
        arrivals[{x, y}].push_back(id);
        sizes.insert({width, height});
        EXPECT_TRUE(walkable(mapId, width, height, x, y)) << "arrival " << x << ", " << y << " on " << width << " x " << height;
        const json objects = scene["scene"].value("sceneObjects", json::array());
        EXPECT_GE(objects.size(), 7u) << objects.dump();
        for (const json& o : objects) mapsShowing[o.value("resCode", "")].insert(id);
        if (!objects.empty()) landmarkOf[id] = objects[0].value("resCode", "");
        for (const auto& [nid, monster] : monstersIn(pushes())) {
            const std::string name = monster.value("name", "");
            if (figures.count(name) && !figureSeen.count(name)) figureSeen[name] = creatureOf(monster.value("resCode", ""));
        }
    }
    EXPECT_GE(maps, 50);
    for (const auto& [spot, at] : arrivals)
        EXPECT_EQ(at.size(), 1u) << "maps arriving at " << spot.first << ", " << spot.second << ": " << json(at).dump();
    EXPECT_GE(sizes.size(), 5u) << "the maps' sizes";
    EXPECT_EQ(landmarkOf.size(), static_cast<std::size_t>(maps));
    for (const auto& [id, piece] : landmarkOf)
        EXPECT_EQ(mapsShowing[piece], std::set<std::string>{id}) << "the landmark " << piece << " of map " << id;
    for (const auto& [name, creature] : figures) EXPECT_EQ(figureSeen[name], creature) << name;
}

// Where the player stands as he clicks the monster: on its spot, on the spot
// it would respawn at next, far from both.
struct Standing {
    const char* what;
    int x, y;
};

TEST_F(DemoMapsTest, ABeatenMonsterRespawnsOutOfTheReachOfAClick) {
    const json townScene = post("/api/bootstrap/scene", {{"mapId", town}});
    ASSERT_TRUE(monstersIn(pushes()).count("5301")) << "the goblin stands in the town";
    const int townWidth = townScene["scene"]["collision"].value("width", 0);
    const int townHeight = townScene["scene"]["collision"].value("height", 0);
    const int townMask = std::stoi(townScene["scene"]["collision"].value("url", "/mapas/0.bin").substr(7));
    const Standing cases[] = {{"on the goblin's spot", 640, 580}, {"on its other spot", 820, 300}, {"far off", 1500, 1100}};
    // The fight to its end, then the pushes of its close.
    auto fight = [&](std::int64_t nid) -> json {
        const json clicked = rpc("clickNpc", json::array({nullptr, nid}));
        EXPECT_FALSE(clicked["envelope"].value("events", json::array()).empty()) << clicked.dump();
        const json automatic = json::array({nullptr, json::array({{{"autoBattle", true}}})});
        for (int turn = 0; turn < 12; ++turn) {
            const json log = json::parse(service.control(R"({"op": "battle-log"})"));
            if (!log["battle"].is_object() || log["battle"].value("over", false)) break;
            json cmd = automatic;
            cmd[1][0]["turn"] = log["battle"].value("turn", 0);
            rpc("battleUpdateCmd", cmd);
        }
        pushes();
        rpc("battlePlayEnd", json::array({nullptr}));
        return pushes();
    };
    auto respawned = [](const json& events, std::int64_t nid, json& record) {
        bool off = false;
        for (const json& e : events) {
            const json arg = e["args"].is_array() && !e["args"].empty() ? e["args"][0] : json();
            if (e.value("name", "") == "onNpcOff" && arg == nid) off = true;
            if (e.value("name", "") == "onNpcOn" && arg.is_object() && arg.value("nid", 0) == nid && off) record = arg;
        }
        return record.is_object();
    };
    for (const Standing& at : cases) {
        SCOPED_TRACE(at.what);
        rpc("udcr", json::array({nullptr, {{"x", at.x}, {"y", at.y}}}));
        json record;
        ASSERT_TRUE(respawned(fight(5301), 5301, record)) << "no respawn of the goblin";
        const int x = record.value("x", 0), y = record.value("y", 0);
        EXPECT_GT(std::hypot(x - at.x, y - at.y), 250.0) << "respawned at " << x << ", " << y;
        EXPECT_TRUE(walkable(townMask, townWidth, townHeight, x, y)) << "respawned at " << x << ", " << y;
        EXPECT_EQ(record.value("name", ""), "Goblin Saqueador");
    }

    // A map's own monster, beaten where it stood.
    const json scene = travelTo(12);
    ASSERT_TRUE(scene.is_object() && scene.value("ok", false)) << scene.dump();
    const auto monsters = monstersIn(pushes());
    ASSERT_FALSE(monsters.empty());
    const auto& [key, monster] = *monsters.begin();
    const std::int64_t nid = std::stoll(key);
    const int mx = monster.value("x", 0), my = monster.value("y", 0);
    rpc("udcr", json::array({nullptr, {{"x", mx}, {"y", my}}}));
    json record;
    ASSERT_TRUE(respawned(fight(nid), nid, record)) << "no respawn of " << monster.dump();
    const int x = record.value("x", 0), y = record.value("y", 0);
    EXPECT_GT(std::hypot(x - mx, y - my), 250.0) << "respawned at " << x << ", " << y;
    EXPECT_TRUE(walkable(12, scene["scene"].value("width", 0), scene["scene"].value("height", 0), x, y));
    EXPECT_EQ(record.value("name", ""), monster.value("name", ""));
}

}  // namespace
}  // namespace qz::test
