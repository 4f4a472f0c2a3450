#pragma once
// The windows the suite's window walks reach, shared by the walk that judges
// every press (WindowsWalkTest.cpp) and the one under the service's changed
// types (WindowsWalkTypesTest.cpp): the game's own, those reached by a route,
// and the cost of each that balances the shares.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "panels/SysPanel.h"

namespace qz::test::walkpool {

// The game's own windows, by the step that opens them: the HUD itself, the
// systems hub and the casino of its tiles, the combat settings of the HUD,
// and the windows of the keys (the storage's among them).
const char* const kGameWindows[] = {"hud",   "systems", "casino", "combat", "key:b", "key:c", "key:m",
                                    "key:n", "key:w",   "key:s",  "key:p",  "key:`",   "key:o"};

// Registered panels whose key alone opens nothing, walked in a share of
// their own, each opened the way a player opens it (the walk's "KEY~ROUTE"):
// the battlefield and the formations ask for a character of a higher level
// (set before the sign-in), a player's sheet opens from a row of the
// ranking, the harvest from a click on its NPC (placed before the sign-in),
// the gathering's bar from the service's push when a gathering begins.
struct RoutedWindow {
    const char* key;
    const char* route;  // "" for the key alone
};
const RoutedWindow kRoutedWindows[] = {{"brave-battlefield", ""},
                                       {"training-formation", ""},
                                       {"pinfo", "rank:insp:0"},
                                       {"harvest", "npc:6001"},
                                       {"gather", "push"}};
// What the routed share sets up at the service before the sign-in.
const char* const kRoutedSetup[] = {
    R"({"op": "game-level", "user": "ana", "level": 60})",
    R"({"op": "gather-npc", "nid": 6001, "x": 440, "y": 400, "secs": 90, "name": "Trigo"})"};
// The push that opens a window of route "push", sent each time the walk asks for it.
inline std::string pushOpening(const std::string& key) {
    if (key == "gather")
        return R"({"op": "game-push", "events": [{"name": "onGathering", "args": [{"delay": 600000, "kind": "herb"}]}]})";
    return {};
}

// A window's walk, in tenths of a wall second of the sanitized client alone
// (the last column of the rows in build-san/windows-walk/), by its key: the
// shares are filled by it, the longest windows first, each into the share
// that holds the least so far, so that no share is much longer than the
// others. A window not named counts as a middling one.
struct WindowCost {
    const char* key;
    int tenths;
};
const WindowCost kWindowCosts[] = {
#include "WindowsWalkCost.inc"
};
constexpr int kMiddlingCost = 18;

inline int windowCost(const std::string& key) {
    for (const WindowCost& c : kWindowCosts)
        if (key == c.key) return c.tenths;
    return kMiddlingCost;
}

// Keys that this test program registers for its own cases (ClaimPanel.cpp)
// and the client does not: they are no window of the client's.
const char* const kThisProgramsPanels[] = {"test-claim"};

// Keys registered only for automated runs: they open nothing in a normal run.
const char* const kTestOnlyPanels[] = {"test-dialogs"};

// A window of a share: its key, the route that opens it ("" for the key
// alone), and whether it is a registered panel.
struct ShareWindow {
    std::string key, route;
    bool registered = false;
};

// Every window the walk reaches by its key, in the order of the game's
// windows, then the registry's; or (`routed`) those reached by a route.
inline std::vector<ShareWindow> walkWindows(bool routed) {
    std::vector<ShareWindow> pool;
    if (routed) {
        for (const RoutedWindow& w : kRoutedWindows) pool.push_back({w.key, w.route, true});
    } else {
        for (const char* key : kGameWindows) pool.push_back({key, "", false});
        for (const auto& entry : SysPanel::registry()) {
            const bool routed = std::any_of(std::begin(kRoutedWindows), std::end(kRoutedWindows),
                                            [&](const RoutedWindow& w) { return entry.first == w.key; });
            const bool ours = std::any_of(std::begin(kThisProgramsPanels), std::end(kThisProgramsPanels),
                                          [&](const char* key) { return entry.first == key; });
            if (!routed && !ours) pool.push_back({entry.first, "", true});
        }
    }
    return pool;
}

// The share `part` of `parts` of the pool: filled by the windows' costs, the
// longest first, each into the share that holds the least so far.
inline std::vector<ShareWindow> balancedShare(const std::vector<ShareWindow>& pool, int part, int parts) {
    std::vector<std::size_t> order(pool.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return windowCost(pool[a].key) > windowCost(pool[b].key); });
    std::vector<int> load(static_cast<std::size_t>(std::max(parts, 1)), 0);
    std::vector<std::size_t> owner(pool.size());
    for (std::size_t i : order) {
        const std::size_t least = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        owner[i] = least;
        load[least] += windowCost(pool[i].key);
    }
    std::vector<ShareWindow> mine;
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (owner[i] == static_cast<std::size_t>(part)) mine.push_back(pool[i]);
    return mine;
}

}  // namespace qz::test::walkpool
