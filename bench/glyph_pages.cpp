// Glyph pages over a long session: windows opened one after another, each
// zoomed in as it opens (its text rasterised at every size the zoom passes
// through, its blurred shadow at every blur), then closed while the HUD's
// text stays on screen for a while.
// Reports what the atlas holds after each round (rows of the pages kept, in
// MB, and how many pages) beside the cost of a round's frames.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rml/text/FontEngine.h"

namespace {

const char* kGlyphPagesDejaVu = "/usr/share/fonts/truetype/dejavu/";

void BM_GlyphPagesOverWindowRounds(benchmark::State& state) {
    Rml::FontEngine engine;
    const std::string family = engine.loadInterfaceFonts("/nonexistent-ui-dir/", kGlyphPagesDejaVu);
    if (family.empty()) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    const Rml::FontFaceHandle hud = engine.getFontFaceHandle(family, 13.0f, false, false);
    const std::vector<std::string> windows = {
        "Bolsa Equipamento Mascote Magia Social Miss\xC3\xB5" "es VIP Ranking Mercado",
        "For\xC3\xA7" "a Agilidade Intelig\xC3\xAA" "ncia Vitalidade Defesa Ataque Cr\xC3\xADtico Esquiva",
        "Forjar Refinar Passe de batalha Combate Configura\xC3\xA7\xC3\xB5" "es Ajuda Avisos Fortaleza Negra",
        "Comprar Vender Quantidade Pre\xC3\xA7o Ouro Diamantes Confirmar Cancelar Fechar",
    };
    std::vector<Rml::GlyphQuad> quads;
    const auto hudFrame = [&] {
        engine.beginFrame();
        quads.clear();
        engine.generateGlyphs(hud, "N\xC3\xADvel 42  Ouro 12.345  Mapa: Vila", 0, 20, {}, quads);
    };
    int round = 0;
    for (auto _ : state) {
        for (const std::string& text : windows) {
            const Rml::FontFaceHandle face = engine.getFontFaceHandle(family, 24.0f, false, false);
            // The opening zoom: every frame at another scale, rasterised at
            // its size; the frames fall on other scales each round.
            for (int step = 0; step <= 30; ++step) {
                hudFrame();
                const float scale = 0.5f + 0.5f * (static_cast<float>(step) + 0.37f * static_cast<float>(round % 5)) / 32.0f;
                // The text's shadow, its blur zoomed with it, then the text.
                engine.generateRunGlyphs(face, 24.0f, scale, text, 101, 201, {0.0f, 2.0f * scale}, quads);
                engine.generateRunGlyphs(face, 24.0f, scale, text, 100, 200, {}, quads);
            }
            // Open a while, then closed: the HUD alone.
            for (int frame = 0; frame < 300; ++frame) {
                hudFrame();
                engine.generateGlyphs(face, text, 100, 200, {}, quads);
            }
        }
        for (int frame = 0; frame < 2400; ++frame) hudFrame();
        ++round;
    }
    const Rml::GlyphAtlas& atlas = engine.atlas();
    double bytes = 0;
    for (int p = 0; p < atlas.pageCount(); ++p) bytes += static_cast<double>(atlas.page(p).rgba.capacity());
    state.counters["page_rows_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["pages_held"] = atlas.livePages();
    state.counters["page_slots"] = atlas.pageCount();
}
BENCHMARK(BM_GlyphPagesOverWindowRounds)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
