#pragma once
// A game in the map against the fake service, entered with the interface
// data a test chooses; the remote calls that reached the service are read
// back in order, up to a marker call.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "net/NetThread.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

class BcmdTest : public GameTest {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
    }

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

    // The calls of `method` the service received since the last look.
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        for (const json& c : rpcCalls())
            if (c.value("method", "") == method) out.push_back(c.value("args", json()));
        return out;
    }

    std::vector<json> rpcCalls() {
        game->net->rpc("marcador", json::array({nullptr}));
        ++markersSent;
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            int markers = 0;
            const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            std::vector<json> out;
            bool marker = false;
            if (log.is_object() && log["log"].is_array())
                for (const json& entry : log["log"]) {
                    const json body = entry.value("body", json());
                    if (entry.value("path", "") != "/api/rpc" || !body.is_object()) continue;
                    if (body.value("method", "") == "marcador") {
                        if (++markers == markersSent) marker = true;
                        continue;
                    }
                    out.push_back(json{{"method", body.value("method", "")}, {"args", body.value("args", json())}});
                }
            if (marker) {
                const std::size_t all = out.size();
                out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(seenCalls, all)));
                seenCalls = all;
                return out;
            }
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the marker call never arrived";
        return {};
    }

    FakeService service;
    std::size_t seenCalls = 0;
    int markersSent = 0;
};

}  // namespace qz::test
