// Feeds arbitrary bytes to the markup reader as a whole document, lays it out
// and paints it, then sets the same bytes as inner markup of an element.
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
