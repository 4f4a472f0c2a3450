// The guild panel's markup, built from a guild view as its answer brings it.
//   BM_ClanEmblemClassic   the emblem tab in the classic style: the preview and
//                          18 symbol previews of 7 tinted layers, shapes, slots
//                          and palette
//   BM_ClanEmblemArt       the emblem tab in the art style (the 42-art grid)
//   BM_ClanHome            the home tab with eight member rows
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/guild/Clan.h"

namespace {

using json = nlohmann::json;

json benchView() {
    json rows = json::array();
    for (int i = 0; i < 30; ++i)
        rows.push_back({{"id", 500 + i}, {"name", "Membro " + std::to_string(i)}, {"rank", 1 + i % 6},
                        {"status", i % 3 == 0 ? 1 : 0}, {"normalContrib", 100 * i}});
    return {{"viewer", {{"guildId", 7}, {"canManage", true}, {"rank", 1}}},
            {"myGuild", {{"gid", 7}, {"name", "Guardiões do Vale"},
                         {"emblem", {{"shape", "round"}, {"symbol", "crown"}, {"primaryColor", "#2a4f8a"}}}}},
            {"emblemDisplay", {{"unlocked", true}, {"enabled", true}}},
            {"guildRank", {{"1", {{"name", "Líder"}}}, {"2", {{"name", "Oficial"}}}}},
            {"memberRows", rows},
            {"yggdrasil", {{"hp", 640000}, {"maxHp", 1000000}, {"attacksRemaining", 2}}}};
}

void BM_ClanEmblemClassic(benchmark::State& state) {
    qz::Clan clan;
    clan.storeView(benchView());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = clan.emblemTab();
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ClanEmblemClassic)->Unit(benchmark::kMicrosecond);

void BM_ClanEmblemArt(benchmark::State& state) {
    qz::Clan clan;
    clan.storeView(benchView());
    clan.action("em-art", "art-12");
    clan.action("em-style", "art");
    for (auto _ : state) {
        std::string out = clan.emblemTab();
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ClanEmblemArt)->Unit(benchmark::kMicrosecond);

void BM_ClanHome(benchmark::State& state) {
    qz::Clan clan;
    clan.storeView(benchView());
    for (auto _ : state) {
        std::string out = clan.overviewTab();
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ClanHome)->Unit(benchmark::kMicrosecond);

}  // namespace
