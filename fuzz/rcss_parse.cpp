// Feeds arbitrary bytes to the style sheet parser and, split at the first
// newline, to one inline declaration; then styles, lays out and paints.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rml/Rml.h"

namespace {

// Supplies fixed font measurements and drives one small document through the whole interface path.
// The input is first served as the linked sheet, then reused as a property, a style attribute and
// a selector on the live document, with a second update before painting.
class FixedFonts : public Rml::FontEngineInterface {
public:
    Rml::FontFaceHandle getFontFaceHandle(const std::string&, float, bool, bool) override { return 1; }
    Rml::FontMetrics metrics(Rml::FontFaceHandle) override { return {8, 2, 12, 5}; }
    float stringWidth(Rml::FontFaceHandle, std::string_view utf8, char32_t) override {
        // Width counts bytes, not characters: "bold" measures 20, and a two-byte letter measures
        // 10.
        return static_cast<float>(utf8.size()) * 5.0f;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the fonts outlive each run's context, which is handed their address.
    static FixedFonts fonts;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto context = Rml::CreateContext("fuzz", {640, 480}, &fonts);
    context->SetFileLoader([&](const std::string& path, std::string& out) {
        if (path != "s.rcss") return false;
        out = text;
        return true;
    });
    const char* rml =
        "<rml><head><link type=\"text/rcss\" href=\"s.rcss\"/></head><body>"
        "<div id=\"a\" class=\"x y\" data-act=\"go\"><span class=\"lk hit\">text <b>bold</b></span>"
        "<img src=\"i.png\"/><input id=\"in\" type=\"range\" value=\"3\"/></div><p>para<br/>graph</p></body></rml>";
    Rml::ElementDocument* doc = context->LoadDocumentFromMemory(rml, "d.rml");
    if (!doc) return 0;
    doc->Show();
    context->Update();
    Rml::Element* a = doc->GetElementById("a");
    size_t nl = text.find('\n');
    std::string name = nl == std::string::npos ? text : text.substr(0, nl);
    // "color\nred" splits into name "color" and value "red"; without a newline the whole input is
    // the name and the value is empty.
    std::string value = nl == std::string::npos ? std::string() : text.substr(nl + 1);
    a->SetProperty(name, value);
    a->SetAttribute("style", text);
    (void)a->GetProperty(name);
    std::vector<Rml::Element*> found;
    doc->QuerySelectorAll(found, name);
    // Applies the changed styles before the display list is built.
    context->Update();
    Rml::DisplayList list;
    context->Render(list);
    context->ProcessMouseMove(5, 5);
    return 0;
}
