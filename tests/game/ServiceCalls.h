#pragma once
// What the fake service received from a game under test: the bodies of its
// remote calls, read up to a marker call so that every earlier call has
// arrived (the request worker sends one after another, in order).
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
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

// The calls received so far, up to and including a marker call "marcador"
// sent now: the log is read once it holds one marker more than before, so a
// second read in the same test never stops at an earlier marker.
inline std::vector<nlohmann::json> rpcsUpToMarker(Game& game, FakeService& service) {
    auto markers = [](const std::vector<nlohmann::json>& bodies) {
        std::size_t n = 0;
        for (const nlohmann::json& b : bodies) n += b.value("method", "") == "marcador" ? 1 : 0;
        return n;
    };
    const std::size_t before = markers(rpcBodies(service));
    game.net->rpc("marcador", nlohmann::json::array({nullptr}));
    for (int i = 0; i < 1000; ++i) {  // hang guard only
        std::vector<nlohmann::json> bodies = rpcBodies(service);
        if (markers(bodies) > before) return bodies;
        SDL_Delay(10);
    }
    ADD_FAILURE() << "the marker call never arrived";
    return {};
}

// The arguments of every call of `method` the service received so far.
inline std::vector<nlohmann::json> rpcArgsOf(Game& game, FakeService& service, const std::string& method) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& b : rpcsUpToMarker(game, service))
        if (b.value("method", "") == method) out.push_back(b.value("args", nlohmann::json()));
    return out;
}

// How many requests of an API path the service has logged so far.
inline int requestsLogged(FakeService& service, const std::string& path) {
    const nlohmann::json log = nlohmann::json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
    int n = 0;
    if (log.is_object() && log["log"].is_array())
        for (const nlohmann::json& entry : log["log"]) n += entry.value("path", "") == path ? 1 : 0;
    return n;
}

// The bag is asked for on the network thread's job worker, which a marker
// call on the request worker does not order: the count of such requests,
// read once it has reached `n` (or after the hang guard, so that a test
// asking for too many fails on the count it shows).
inline int requestsLoggedOnceAtLeast(FakeService& service, const std::string& path, int n) {
    int seen = requestsLogged(service, path);
    for (int i = 0; i < 500 && seen < n; ++i) {  // hang guard only
        SDL_Delay(10);
        seen = requestsLogged(service, path);
    }
    return seen;
}

}  // namespace qz::test
