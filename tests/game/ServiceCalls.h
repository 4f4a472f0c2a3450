#pragma once
// What the fake service received from a game under test: the bodies of its
// remote calls, read up to a marker call so that every earlier call has
// arrived (the request worker sends one after another, in order).
#include <gtest/gtest.h>
#include <SDL.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "net/NetThread.h"
#include "support/FakeService.h"

namespace qz::test {

inline std::vector<nlohmann::json> rpcBodies(FakeService& service) {
    std::vector<nlohmann::json> out;
    const nlohmann::json log = nlohmann::json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
    if (!log.is_object() || !log["log"].is_array()) return out;
    for (const nlohmann::json& entry : log["log"])
        if (entry.value("path", "") == "/api/rpc" && entry["body"].is_object()) out.push_back(entry["body"]);
    return out;
}

// The calls received so far, the marker call "marcador" included last.
inline std::vector<nlohmann::json> rpcsUpToMarker(Game& game, FakeService& service) {
    game.net->rpc("marcador", nlohmann::json::array({nullptr}));
    for (int i = 0; i < 1000; ++i) {  // hang guard only
        std::vector<nlohmann::json> bodies = rpcBodies(service);
        for (const nlohmann::json& b : bodies)
            if (b.value("method", "") == "marcador") return bodies;
        SDL_Delay(10);
    }
    ADD_FAILURE() << "the marker call never arrived";
    return {};
}

}  // namespace qz::test
