#pragma once
// Drives a NetThread against the fake service and collects its events.

#include "net/NetThread.h"
#include "support/FakeService.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qz::test {

// Events that the world produces on its own (polling and presence).
inline bool isBackground(const std::string& name) {
    return name == "qz:state" || name == "qz:presence";
}

inline std::vector<std::string> namesOf(const std::vector<NetEvent>& events, bool withBackground = false) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (withBackground || !isBackground(e.name)) out.push_back(e.name);
    return out;
}

inline const NetEvent* findEvent(const std::vector<NetEvent>& events, const std::string& name) {
    for (const auto& e : events)
        if (e.name == name) return &e;
    return nullptr;
}

class EventCollector {
public:
    explicit EventCollector(NetThread& net) : net_(net) {}

    // Drains until an event whose name is in `names` arrives; returns every
    // event up to and including it. The guard deadline only stops a broken
    // run from hanging; it is not what the tests check.
    std::vector<NetEvent> untilAny(const std::set<std::string>& names) {
        std::vector<NetEvent> out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            while (!pending_.empty()) {
                out.push_back(std::move(pending_.front()));
                pending_.pop_front();
                seen_.push_back(out.back());
                if (names.count(out.back().name)) return out;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no event among the awaited ones arrived";
                return out;
            }
            std::vector<NetEvent> batch;
            net_.drainEvents(batch);
            for (auto& e : batch) pending_.push_back(std::move(e));
            if (batch.empty()) SDL_Delay(5);
        }
    }
    std::vector<NetEvent> until(const std::string& name) { return untilAny(std::set<std::string>{name}); }

    // Every event handed out so far.
    const std::vector<NetEvent>& seen() const { return seen_; }

private:
    NetThread& net_;
    std::deque<NetEvent> pending_;
    std::vector<NetEvent> seen_;
};

// One fake service for the whole test program (starting it takes a moment).
inline FakeService& sharedService() {
    static FakeService service;
    return service;
}

inline nlohmann::json control(const std::string& json) {
    return nlohmann::json::parse(sharedService().control(json), nullptr, false);
}

inline NetConfig testConfig() {
    NetConfig config;
    config.serverUrl = sharedService().baseUrl();
    config.deviceInstallId = "0123456789abcdef0123456789abcdef";
    config.clientPlatform = "linux";
    return config;
}

}  // namespace qz::test
