// The wardrobe's extraction reveal with ten cards, headless.
//   BM_RevealFrame   CPU of one frame of the open reveal: the whole overlay
//                    rebuilt and written into the document, the buttons left
//                    alone, at a moment where every effect (flip, glow,
//                    shine, burst, shake) is on screen
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/BenchGame.h"
#include "panels/appearance/Modas.h"

namespace {

using json = nlohmann::json;

struct RevealScene {
    qz::bench::BenchGame g{"modas"};
    qz::Modas* modas = nullptr;

    RevealScene() {
        if (!g.game) return;
        qz::Game* game = g.game.get();
        game->setScreenState(qz::kScreenMap);
        game->update(0.5);
        modas = g.openPanel<qz::Modas>("modas");
        if (!modas) return;
        json normal = json::array();
        for (int i = 0; i < 12; ++i)
            normal.push_back({{"id", 4000 + i}, {"name", "Moda " + std::to_string(i)}, {"iconCode", "4130220000601"}});
        game->handleEvent(qz::NetEvent{"qz:rpcResult", json{{"method", "getModasWardrobe"}, {"ok", true},
                                                            {"result", {{"normal", normal}}}}});
        modas->action("fakeextract", "");
        game->syncSysPanels();
        g.ui.update();
    }
};

RevealScene& wardrobeRevealScene() {
    static RevealScene s;
    return s;
}

void BM_RevealFrame(benchmark::State& state) {
    RevealScene& s = wardrobeRevealScene();
    if (!s.modas || !s.modas->document || !s.modas->overlayOpen) {
        state.SkipWithError("no window, renderer or wardrobe document");
        return;
    }
    // 1.0 s into the reveal the later cards still turn while the first shine and burst run.
    double at = s.modas->extractTime + 1.0;
    for (auto _ : state) {
        s.modas->updateExtractOverlay(at);
        at += 1e-4;  // a new picture each frame, as the clock moves
    }
}
BENCHMARK(BM_RevealFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
