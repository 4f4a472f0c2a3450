// The knock-out skins window's preview loop, headless at 1280 x 720 (offline:
// the catalogue is handed to the window as the service's answer).
//   BM_KoPreviewFrame/0     CPU of one frame of the preview's animation (about
//                           140 property writes) of the "classic" theme, the
//                           game clock a frame further each time
//   BM_KoPreviewFrame/1     the same for "madara", whose meteor falls too
//   BM_KoPreviewFrame/2     "classic" with the interface's update (styles and
//                           layout) of that frame
//   BM_KoPreviewUnchanged   a second frame at the same moment: every value is
//                           what the element already holds; counter
//                           relayouts = frames after which the document wanted
//                           a new layout (none is wanted)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/appearance/KoSkins.h"
#include "rml/Rml.h"

namespace {

using json = nlohmann::json;

struct KoScene {
    qz::bench::BenchGame g{"kopreview"};
    qz::KoSkins* panel = nullptr;

    KoScene() {
        if (!g.game) return;
        qz::Game* game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        if (!game->openSysPanel("ko-skins")) return;
        auto it = game->sysPanels.find("ko-skins");
        panel = it == game->sysPanels.end() ? nullptr : dynamic_cast<qz::KoSkins*>(it->second.get());
        if (!panel) return;
        // The catalogue with the built-in skins merged in, as the service's answer.
        game->handleEvent(qz::NetEvent{
            "qz:rpcResult", json{{"method", "getKoSkins"},
                                 {"ok", true},
                                 {"result", {{"activeTheme", "classic"}, {"items", json::array()}}}}});
        game->syncSysPanels();
        g.ui.update();
    }

    void select(const char* theme) {
        if (panel->selectedTheme == theme) return;
        panel->action("sel", theme);
        panel->render();
        g.ui.update();
    }
};

KoScene& koSkinsPreviewScene() {
    static KoScene s;
    return s;
}

bool wantsLayout(Rml::Element* e) {
    if (e->layoutDirty() || e->childLayoutDirty()) return true;
    for (int i = 0; i < e->GetNumChildren(); ++i)
        if (wantsLayout(e->GetChild(i))) return true;
    return false;
}

void BM_KoPreviewFrame(benchmark::State& state) {
    KoScene& s = koSkinsPreviewScene();
    if (!s.panel || !s.panel->document) {
        state.SkipWithError("no window, renderer or knock-out skins document");
        return;
    }
    s.select(state.range(0) == 1 ? "madara" : "classic");
    const bool withLayout = state.range(0) == 2;
    qz::Game& game = *s.g.game;
    for (auto _ : state) {
        state.PauseTiming();
        game.update(1.0 / 60.0);  // a new moment of the loop each frame
        state.ResumeTiming();
        s.panel->animatePreview();
        if (withLayout) s.g.ui.update();
    }
}
BENCHMARK(BM_KoPreviewFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_KoPreviewUnchanged(benchmark::State& state) {
    KoScene& s = koSkinsPreviewScene();
    if (!s.panel || !s.panel->document) {
        state.SkipWithError("no window, renderer or knock-out skins document");
        return;
    }
    s.select("classic");
    qz::Game& game = *s.g.game;
    long relayouts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.update(1.0 / 60.0);
        s.panel->animatePreview();
        s.g.ui.update();  // the moment's values are in and laid out
        state.ResumeTiming();
        s.panel->animatePreview();  // the same moment again
        state.PauseTiming();
        relayouts += wantsLayout(s.panel->document) ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["relayouts"] = static_cast<double>(relayouts);
}
BENCHMARK(BM_KoPreviewUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
