// The record panels' rebuilds over long lists: the ranking while its list
// is dragged (only the rows over the 166 dp window are built), the
// achievements list of one category while it is paged, and the archive's
// grid while it is dragged (only the cards over its viewport are built), for
// a short and a long list each. No document is attached, so each figure is the markup
// work of one rebuild; the two sizes should stay close.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/records/AchievePanel.h"
#include "panels/records/ArquivoPanel.h"
#include "panels/records/RankPanel.h"

namespace {

using json = nlohmann::json;

json ranking(int n) {
    json data = json::array();
    for (int i = 0; i < n; ++i)
        data.push_back({{"id", 700 + i}, {"name", "Jogador " + std::to_string(i + 1)}, {"classId", 1 + i % 4},
                        {"gender", i % 2}, {"level", 200 - i % 200}, {"online", i % 3 == 0}});
    return {{"data", data}};
}

void BM_RankDragStep(benchmark::State& state) {
    qz::Rank panel;
    panel.rpc("rankGet", true, ranking(static_cast<int>(state.range(0))));
    panel.render();
    panel.pointer(0, 100, 300);
    float dy = 0;
    for (auto _ : state) {
        dy = dy > 600 ? 0 : dy + 11;  // down the list and back
        panel.pointer(1, 100, 300 - dy);
        panel.render();
        benchmark::DoNotOptimize(panel.scroll);
    }
}
BENCHMARK(BM_RankDragStep)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AchievementsPageStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    json list = json::array(), done = json::object();
    for (int i = 1; i <= n; ++i) {
        list.push_back({{"id", i}, {"kind", 1}, {"type", 101 + i % 7}, {"award", i % 40}, {"color", i % 5},
                        {"name", "Conquista " + std::to_string(i)}, {"desc", "Uma descrição curta da conquista."},
                        {"isAward", i % 3}});
        if (i % 4 == 0) done[std::to_string(i)] = 1766000000000.0 + i;
    }
    qz::AchievePanel panel;
    panel.rpc("getAchievements", true, {{"ok", true}, {"list", list}, {"version", "b"}, {"done", done}});
    panel.action("kind", "1");
    panel.render();
    int step = 0;
    for (auto _ : state) {
        panel.action(++step % 8 ? "next" : "over", "");
        if (step % 8 == 0) panel.action("kind", "1");
        panel.render();
        benchmark::DoNotOptimize(panel.page);
    }
    qz::clearAchievePanelGlobals();
}
BENCHMARK(BM_AchievementsPageStep)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

json archive(int n) {
    json entries = json::array();
    for (int i = 0; i < n; ++i)
        entries.push_back({{"id", 9000 + i}, {"s", i % 3}, {"q", 1 + i % 5}, {"n", "Moda " + std::to_string(i + 1)},
                           {"i", "40302001800" + std::to_string(10 + i % 80)}, {"h", "Loja de modas."}, {"c", i % 4}});
    json cat = {{"key", "moda"}, {"name", "Modas"}, {"short", "Moda"}, {"count", n / 3}, {"total", n},
                {"points", n}, {"ready", n / 3}, {"perPoint", {{1, 2}, {3, 1}}}, {"entries", entries},
                {"milestones", {{{"i", 0}, {"need", 1}, {"st", 1}, {"props", {{1, 20}}}}}}};
    return {{"cats", {cat, cat, cat, cat, cat}}, {"level", 3}, {"points", 40}, {"levelFrom", 30}, {"levelTo", 60},
            {"catalog", 5 * n}, {"registered", 5 * n / 3}, {"props", {{1, "Vida"}, {2, "Ataque"}, {3, "Defesa"}}},
            {"bonus", {{"total", {{1, 14}, {2, 3}}}}}};
}

void BM_ArchiveDragStep(benchmark::State& state) {
    qz::Arquivo panel;
    panel.event("onArquivoData", archive(static_cast<int>(state.range(0))));
    panel.render();
    panel.pointer(0, 300, 500);
    float dy = 0;
    for (auto _ : state) {
        dy = dy > 300 ? 0 : dy + 11;  // down the grid and back
        panel.pointer(1, 300, 500 - dy);
        panel.render();
        benchmark::DoNotOptimize(panel.scroll);
    }
}
BENCHMARK(BM_ArchiveDragStep)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
