// The help panel while its view is dragged over a 40-row table: every step
// that moves the content marks the panel dirty and rebuilds its whole
// markup (tabs, side list, cards, table). Reported per drag step; no
// document is attached, so the figure is the markup work alone.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/events/Help.h"

namespace {

using json = nlohmann::json;

json helpDocument() {
    json rows = json::array(), cards = json::array(), side = json::array();
    for (int i = 0; i < 40; ++i)
        rows.push_back({{"name", "Lugar " + std::to_string(i)}, {"score", i % 6}, {"line", "Linha 1"},
                        {"map", "Orvel Centro"}, {"npc", "Mercador"}, {"panel", i % 3 ? "market" : ""}});
    for (int i = 0; i < 3; ++i)
        cards.push_back({{"icon", "web/star.png"}, {"title", "Cartão"}, {"text", "Um texto de duas linhas no cartão."},
                         {"button", "Abrir"}, {"action", "refresh"}});
    for (int i = 0; i < 6; ++i) side.push_back({{"label", "Tópico " + std::to_string(i)}});
    return {{"tabs", json::array({{{"key", "guia"}, {"label", "Guia"}}})},
            {"sidebar", side},
            {"summaryCards", cards},
            {"panels", {{"guia", {{"rows", rows}}}}}};
}

void BM_HelpDragStep(benchmark::State& state) {
    qz::Help panel("");
    panel.event("qz:help", json{{"help", helpDocument()}});
    panel.render();
    const float x = 200.0f, y = 200.0f;
    panel.pointer(0, x, y);
    float dy = 0.0f;
    for (auto _ : state) {
        dy = dy > 300.0f ? 0.0f : dy + 9.0f;  // down the table and back
        panel.pointer(1, x, y - dy);
        panel.render();
        benchmark::DoNotOptimize(panel.scroll);
    }
}
BENCHMARK(BM_HelpDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
