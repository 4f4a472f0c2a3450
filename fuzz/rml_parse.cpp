// Feeds arbitrary bytes to the markup reader as a whole document, lays it out
// and paints it, then sets the same bytes as inner markup of an element.
// Inputs stop at 512 bytes (fuzz/rml_parse.options): the seeds, each below
// that, reach every feature, and longer inputs cost more per run than they
// find; costs that grow with size are fuzz/slow_inputs.py's business.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "rml/Rml.h"

namespace {

class FixedFonts : public Rml::FontEngineInterface {
public:
    Rml::FontFaceHandle getFontFaceHandle(const std::string&, float sizePx, bool bold, bool) override {
        return static_cast<Rml::FontFaceHandle>(sizePx < 0 ? 0 : sizePx) * 2 + (bold ? 1 : 0) + 2;
    }
    Rml::FontMetrics metrics(Rml::FontFaceHandle) override { return {8, 2, 12, 5}; }
    float stringWidth(Rml::FontFaceHandle, std::string_view utf8, char32_t) override {
        return static_cast<float>(utf8.size()) * 5.0f;
    }
};

} // namespace

// The document layer logs every repair it makes; writing those lines to
// stderr would cost more than parsing the input (the lines are still
// formatted, only not printed).
// Every input allocates thousands of small nodes: recording a stack per
// allocation and filling each block would cost more than the target itself.
// Overflows and uses after free are still caught (the quarantine spans many
// inputs); a report names the faulty access, and running the saved input
// again with ASAN_OPTIONS=malloc_context_size=30 adds where the block was
// allocated and freed.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_CRITICAL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FixedFonts fonts;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto context = Rml::CreateContext("fuzz", {640, 480}, &fonts);
    context->SetFileLoader([](const std::string&, std::string&) { return false; });
    Rml::ElementDocument* doc = context->LoadDocumentFromMemory(text, "fuzz.rml");
    if (!doc) return 0;
    doc->Show();
    context->Update();
    Rml::DisplayList list;
    context->Render(list);
    context->ProcessMouseMove(10, 10);
    context->ProcessMouseButtonDown(0);
    context->ProcessMouseButtonUp(0);
    Rml::Element* host = doc->AppendChild(doc->CreateElement("div"));
    host->SetInnerRML(text);
    (void)host->GetInnerRML();
    context->Update();
    context->Render(list);
    return 0;
}
