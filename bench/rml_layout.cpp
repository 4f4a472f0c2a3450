// Document layer cost per frame: a panel of 200 elements (100 absolutely
// placed boxes, each holding a text label), laid out and painted from
// scratch, unchanged (with and without the pointer over it), and with one
// property animated; the same panel with 1000 and 4000 elements; and whole
// documents loaded, styled, laid out and painted from markup, where hostile
// inputs (one tag with thousands of attributes, text full of stray '<', a
// selector that could backtrack over deep nesting, flex boxes nested deep)
// are set beside a plain document of the same size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "rml/Rml.h"

namespace {

class FixedFonts : public Rml::FontEngineInterface {
public:
    Rml::FontFaceHandle getFontFaceHandle(const std::string&, float sizePx, bool bold, bool) override {
        return static_cast<Rml::FontFaceHandle>(sizePx * 10) * 2 + (bold ? 1 : 0);
    }
    Rml::FontMetrics metrics(Rml::FontFaceHandle) override { return {9, 3, 14, 6}; }
    float stringWidth(Rml::FontFaceHandle, std::string_view utf8, char32_t) override {
        return static_cast<float>(utf8.size()) * 6.0f;
    }
};

struct Panel {
    FixedFonts fonts;
    std::unique_ptr<Rml::Context> context;
    Rml::ElementDocument* doc = nullptr;
    Rml::DisplayList list;

    // `slots` boxes, each with one label: 2 * slots elements.
    explicit Panel(int slots = 100) {
        context = Rml::CreateContext("bench", {1280, 720}, &fonts);
        std::string body = R"(<div id="win" style="left:100dp; top:50dp; width:600dp; height:500dp; background-color:#06121bf2; border:1dp #c9a24a; border-radius:6dp;">)";
        for (int i = 0; i < slots; ++i) {
            char box[512];
            std::snprintf(box, sizeof box,
                          R"(<div class="slot hit" data-act="slot" data-id="%d" style="left:%.2fdp; top:%.2fdp; width:56.00dp; height:40.00dp;"><div class="tx" style="left:0dp; top:0dp; width:56dp; height:40dp; line-height:40dp; font-size:11dp; color:#e0ecec; text-align:center; font-effect:shadow(0 1dp #000);">Item %d</div></div>)",
                          i, 4.0 + (i % 10) * 59.5, 4.0 + (i / 10) * 49.0, i);
            body += box;
        }
        body += "</div>";
        std::string rml = "<rml><head><style>div { position: absolute; } .slot { background-color: #ffffff20; } "
                          ".slot:hover { background-color: #ffffff40; }</style></head><body>" + body + "</body></rml>";
        doc = context->LoadDocumentFromMemory(rml, "bench.rml");
        doc->Show();
        context->Update();
        context->Render(list);
    }
};

void BM_FullLayoutAndPaint(benchmark::State& state) {
    Panel p;
    for (auto _ : state) {
        p.context->markAllDirty();
        p.context->Update();
        p.context->Render(p.list);
        benchmark::DoNotOptimize(p.list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(p.list.commands.size());
}
BENCHMARK(BM_FullLayoutAndPaint);

// Full layout + paint by element count (the argument): cost should grow
// linearly. 8000 and 16000 show the cost per element once the document
// outgrows the caches (16000 elements hold ~30 MB).
void BM_FullLayoutAndPaintElements(benchmark::State& state) {
    Panel p(static_cast<int>(state.range(0) / 2));
    for (auto _ : state) {
        p.context->markAllDirty();
        p.context->Update();
        p.context->Render(p.list);
        benchmark::DoNotOptimize(p.list.commands.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullLayoutAndPaintElements)->Arg(200)->Arg(1000)->Arg(4000)->Arg(8000)->Arg(16000);

// A frame where nothing changed; with argument 1 the pointer rests over the
// panel, as in the running game.
void BM_UnchangedFrame(benchmark::State& state) {
    Panel p;
    if (state.range(0) != 0) p.context->ProcessMouseMove(300, 200);
    long long before = p.context->layoutCount();
    for (auto _ : state) {
        p.context->Update();
        p.context->Render(p.list);
        benchmark::DoNotOptimize(p.list.commands.data());
    }
    state.counters["relayouts"] = static_cast<double>(p.context->layoutCount() - before);
}
BENCHMARK(BM_UnchangedFrame)->ArgName("pointer")->Arg(0)->Arg(1);

void BM_OneAnimatedProperty(benchmark::State& state) {
    Panel p;
    Rml::Element* target = p.doc->GetElementById("win")->GetChild(42);
    int frame = 0;
    for (auto _ : state) {
        target->SetProperty("left", std::to_string(100 + (frame++ % 50)) + "dp");
        p.context->Update();
        p.context->Render(p.list);
        benchmark::DoNotOptimize(p.list.commands.data());
    }
}
BENCHMARK(BM_OneAnimatedProperty);

// The start screens' backdrop: about 470 left/top/width/height/opacity
// writes per frame on a hundred absolute sprites.
void BM_BackdropPropertyWrites(benchmark::State& state) {
    Panel p;
    Rml::Element* win = p.doc->GetElementById("win");
    int frame = 0;
    char buf[32];
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 94; ++i) {
            Rml::Element* e = win->GetChild(i);
            std::snprintf(buf, sizeof buf, "%.2fdp", 4.0 + (i % 10) * 59.5 + (frame % 7));
            e->SetProperty("left", buf);
            std::snprintf(buf, sizeof buf, "%.2fdp", 4.0 + (i / 10) * 49.0 + (frame % 5));
            e->SetProperty("top", buf);
            e->SetProperty("width", "56.00dp");
            e->SetProperty("height", "40.00dp");
            std::snprintf(buf, sizeof buf, "%.2f", 0.5 + (frame % 10) * 0.05);
            e->SetProperty("opacity", buf);
        }
        p.context->Update();
        p.context->Render(p.list);
        benchmark::DoNotOptimize(p.list.commands.data());
    }
}
BENCHMARK(BM_BackdropPropertyWrites);

// ---- whole documents from markup ---------------------------------------------

constexpr size_t kDocBytes = 64 * 1024;

std::string wrap(const std::string& sheet, const std::string& body) {
    return "<rml><head><style>" + sheet + "</style></head><body>" + body + "</body></rml>";
}

// Ordinary markup: rows of classed boxes with short labels.
std::string plainDocument() {
    std::string body;
    for (int i = 0; body.size() < kDocBytes; ++i)
        body += "<div class=\"row\" data-id=\"" + std::to_string(i) + "\"><span class=\"lk\">Item " +
                std::to_string(i) + "</span> text</div>\n";
    return wrap("div { display: block; } .row .lk { color: #ff0; }", body);
}

// One tag carrying as many attributes as fit.
std::string attributeHeavyDocument() {
    std::string body = "<div";
    for (int i = 0; body.size() < kDocBytes; ++i) body += " data-a" + std::to_string(i) + "=\"v\"";
    body += ">x</div>";
    return wrap("div { display: block; }", body);
}

// Text made of stray '<' that are not tags: one text node in the end.
std::string strayLtDocument() {
    return wrap("div { display: block; }", "<div>" + std::string(kDocBytes, '<') + "</div>");
}

// 50 nested boxes around a paragraph, and a rule whose descendant steps can each match at many
// depths: naive backtracking tries every way to place them.
std::string deepNesting(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<div>";
    body += "<p>x</p>";
    for (int i = 0; i < depth; ++i) body += "</div>";
    return body;
}
std::string deepSelectorDocument(int steps) {
    std::string rule = "x";
    for (int i = 0; i < steps; ++i) rule += " div";
    return wrap(rule + " p { color: red; }", deepNesting(50));
}
// The same tree with a rule that cannot backtrack.
std::string deepPlainDocument() { return wrap("div p { color: red; }", deepNesting(50)); }

void loadLayoutPaint(benchmark::State& state, const std::string& rml) {
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    FixedFonts fonts;
    auto context = Rml::CreateContext("bench", {1280, 720}, &fonts);
    Rml::DisplayList list;
    for (auto _ : state) {
        Rml::ElementDocument* doc = context->LoadDocumentFromMemory(rml, "bench.rml");
        doc->Show();
        context->Update();
        context->Render(list);
        benchmark::DoNotOptimize(list.commands.data());
        context->UnloadDocument(doc);
        context->Update();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rml.size()));
}

void BM_Document64KPlain(benchmark::State& state) { loadLayoutPaint(state, plainDocument()); }
BENCHMARK(BM_Document64KPlain)->Unit(benchmark::kMillisecond);
void BM_Document64KAttributeHeavy(benchmark::State& state) { loadLayoutPaint(state, attributeHeavyDocument()); }
BENCHMARK(BM_Document64KAttributeHeavy)->Unit(benchmark::kMillisecond);
void BM_Document64KStrayLt(benchmark::State& state) { loadLayoutPaint(state, strayLtDocument()); }
BENCHMARK(BM_Document64KStrayLt)->Unit(benchmark::kMillisecond);
void BM_DocumentDeepPlainSelector(benchmark::State& state) { loadLayoutPaint(state, deepPlainDocument()); }
BENCHMARK(BM_DocumentDeepPlainSelector)->Unit(benchmark::kMillisecond);
// Flex boxes nested as deep as the argument: every level sizes its item
// before laying it out, which must not repeat all the levels below.
std::string nestedFlexDocument(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<div>";
    body += "x";
    for (int i = 0; i < depth; ++i) body += "</div>";
    return wrap("div { display: flex; padding: 1px; }", body);
}
void BM_DocumentNestedFlex(benchmark::State& state) {
    loadLayoutPaint(state, nestedFlexDocument(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DocumentNestedFlex)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// The argument is the number of "div" steps in the rule.
void BM_DocumentDeepBacktrackingSelector(benchmark::State& state) {
    loadLayoutPaint(state, deepSelectorDocument(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DocumentDeepBacktrackingSelector)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
