// The fake service's world map: the manifest names the map of every pin the
// client draws, and "useTransport" takes the character to such a map (whose
// scene then loads) but refuses a map the service does not have.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/SignedInHttp.h"
#include "world/env/MapPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class WorldMapServiceTest : public SignedInHttpTest {
protected:
    json travel(const json& mapId) {
        return post("/api/rpc", {{"method", "useTransport"},
                                 {"args", json::array({mapId, true, {{"teamPrompt", true}, {"tollPrompt", true}}})}});
    }
    int polledMap() {
        const json polled = post("/api/poll", {{"cursor", 0}});
        return polled.is_object() && polled.contains("state") ? polled["state"].value("mapId", 0) : 0;
    }
};

TEST_F(WorldMapServiceTest, EveryPinsMapHasAnEntryAndAScene) {
    const json manifest = post("/api/world-map/manifest", json::object());
    ASSERT_TRUE(manifest.is_object() && manifest["worldMap"]["mapsById"].is_object()) << manifest.dump();
    const json& maps = manifest["worldMap"]["mapsById"];
    for (int page : {1, 2}) {
        std::size_t count = 0;
        const WorldMapNode* nodes = worldMapNodes(page, count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string id = std::to_string(nodes[i].mapId);
            ASSERT_TRUE(maps.contains(id) && maps[id].is_object()) << id;
            // The client names 300 and 301 itself.
            if (id != "300" && id != "301") EXPECT_TRUE(maps[id].value("name", "") != "") << id;
            EXPECT_GT(maps[id].value("level", 0), 0) << id;
            const json scene = post("/api/bootstrap/scene", {{"mapId", nodes[i].mapId}});
            EXPECT_TRUE(scene.value("ok", false)) << id << ": " << scene.dump();
        }
    }
}

TEST_F(WorldMapServiceTest, TransportTakesTheCharacterToAMapItHasOnly) {
    struct Case {
        json mapId;
        bool taken;
        int mapAfter;
    };
    for (const Case& c : {Case{24, true, 24}, Case{999, false, 24}, Case{"30", false, 24}, Case{1002, true, 1002},
                          Case{301, true, 301}}) {
        const json reply = travel(c.mapId);
        EXPECT_EQ(reply.value("ok", !c.taken), c.taken) << c.mapId << ": " << reply.dump();
        if (!c.taken) EXPECT_EQ(reply.value("error", ""), "Mapa inexistente.") << reply.dump();
        EXPECT_EQ(polledMap(), c.mapAfter) << c.mapId;
    }
}

}  // namespace
}  // namespace qz::test
