// The privilege cards' per-second redraw and the update kit's drag step,
// without a document, so the figures are the panels' own work: the whole
// main-page markup built and compared with the last one written (a second
// with nothing visible changed writes nothing), and one pan step of the
// update kit's canvas (two clamped numbers and the two properties it sets).
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/vip/TimeCardsPanel.h"
#include "panels/vip/UpdateKitPanel.h"

namespace {

using json = nlohmann::json;

json cardsInfo() {
    json materials = json::array();
    for (int k = 0; k < 6; ++k)
        materials.push_back({{"tid", 5001 + k}, {"name", "Minério"}, {"icon", "4030200100014"}, {"locked", false}});
    return {{"tiers", json::array({{{"id", "w"}, {"name", "Cartão Semanal"}, {"price", 3000}, {"days", 7}},
                                   {{"id", "m"}, {"name", "Cartão Mensal"}, {"price", 12000}, {"days", 30},
                                    {"active", true}, {"left", 2000000}},
                                   {{"id", "a"}, {"name", "Cartão Anual"}, {"price", 98000}, {"days", 365}}})},
            {"gold", 188000},
            {"anyActive", true},
            {"xp", {{"mult", 5}, {"perm", true}, {"left", 600}}},
            {"paper", {{"hours", 2}, {"amount", 100}, {"nextIn", 1800}}},
            {"mine", {{"allowed", true}, {"armed", true}, {"name", "Cobre"}, {"gloveSpeed", 30}, {"materials", materials}}}};
}

void BM_TimeCardsUnchangedSecond(benchmark::State& state) {
    qz::TimeCards panel;
    panel.store(cardsInfo());
    panel.render();
    for (auto _ : state) {
        panel.dirty = true;  // what each new second of the game clock does
        panel.render();
        benchmark::DoNotOptimize(panel.dynMarkup.size());
    }
}
BENCHMARK(BM_TimeCardsUnchangedSecond)->Unit(benchmark::kMicrosecond);

void BM_UpdateKitPanStep(benchmark::State& state) {
    qz::UpdateKit panel("daily");
    panel.storeState(json{{"daily", {{"today", "2024-02-10"}, {"daysInMonth", 29}}}});
    panel.render();
    panel.pointer(0, 200, 200);
    float d = 0;
    for (auto _ : state) {
        d = d > 300 ? 0 : d + 7;
        panel.pointer(1, 200 - d, 200 - d);
        benchmark::DoNotOptimize(panel.scrollY);
    }
}
BENCHMARK(BM_UpdateKitPanStep)->Unit(benchmark::kNanosecond);

}  // namespace
