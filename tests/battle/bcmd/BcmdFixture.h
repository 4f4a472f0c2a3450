#pragma once
// A game in the map against the fake service, entered with the interface
// data a test chooses; the remote calls that reached the service are read
// back in order (the HUD fixture's marker reading).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/hud/core/HudCoreFixture.h"

namespace qz::test {

class BcmdTest : public HudCoreTest {
protected:
    using json = nlohmann::json;

    // A game in the map as character 101; `interfaceData` null enters
    // without interface data.
    void enterMap(const json& interfaceData = json::object()) {
        if (!game) makeGame(service.baseUrl());
        json chosen = {{"cData", {{"name", "Heroi"}}}};
        if (!interfaceData.is_null()) chosen["interfaceData"] = interfaceData;
        game->handleEvent({"qz:entered",
                           {{"characterId", "101"},
                            {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                            {"chosen", chosen},
                            {"state", {{"posX", 500}, {"posY", 400}}},
                            {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 3000}, {"height", 2000}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        rpcCalls();  // what entering the map asked for is not the test's business
    }

    void writeCacheFile(const std::string& name, const std::string& text) {
        std::ofstream(cache / name, std::ios::binary) << text;
    }

    // The battle-watching calls the service received since the last look.
    std::vector<json> watchCalls() {
        std::vector<json> out;
        for (const json& c : rpcCalls()) {
            const std::string m = c.value("method", "");
            if (m == "watchBattle" || m == "replayWatch" || m == "stopWatchBattle") out.push_back(c);
        }
        return out;
    }

    // The arguments of the calls of `method` the service received since the last look.
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        for (const json& c : rpcCalls())
            if (c.value("method", "") == method) out.push_back(c.value("args", json()));
        return out;
    }
};

}  // namespace qz::test
