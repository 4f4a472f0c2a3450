// The battle pass while its track eases after a page click: every frame of
// the easing marks the panel dirty and rebuilds the header and the visible
// columns of the track. Reported per frame for seasons of 50, 80 and 1000
// tiers, each tier with rewards of its own; no document is attached, so the
// figure is the markup work alone, which should not grow with the tiers.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/events/BattlePass.h"

namespace {

using json = nlohmann::json;

json season(int tiers) {
    json list = json::array();
    for (int n = 1; n <= tiers; ++n)
        list.push_back({{"tier", n},
                        {"claimedFree", n < 10},
                        {"freeReward", {{"name", "Recompensa " + std::to_string(n)}, {"icon", "img/bag-gold.png"},
                                        {"quantity", n * 10}, {"rarity", 1 + n % 4}}},
                        {"premiumReward", {{"name", "Prêmio " + std::to_string(n)}, {"iconCode", 2060100100015},
                                           {"quantity", 1}, {"rarity", 1 + (n + 1) % 3}}}});
    return {{"key", "battle-pass"},
            {"season", {{"maxTier", tiers}, {"days", 20}}},
            {"progress", {{"tier", 10}, {"totalXp", 500}, {"xpForCurrentTier", 400}, {"xpForNextTier", 900}}},
            {"premiumShop", {{"open", 1}, {"price", 980}}},
            {"tiers", list}};
}

void BM_BattlePassEasingFrame(benchmark::State& state) {
    qz::BattlePass panel;
    panel.applyData(season(static_cast<int>(state.range(0))));
    panel.render();
    int frames = 0;
    for (auto _ : state) {
        // A page click every 20 frames, back and forth, so that every frame eases.
        if (frames++ % 20 == 0) panel.action("page", (frames / 20) % 2 ? "-1" : "1");
        panel.render();
        benchmark::DoNotOptimize(panel.trackScroll);
    }
}
BENCHMARK(BM_BattlePassEasingFrame)->Arg(50)->Arg(80)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
