#pragma once
// Test support for the document layer: a font engine with fixed advances
// (every code point is half the font size wide) and a context fixture.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rml/Rml.h"
#include "support/LogCapture.h"

namespace rmltest {

using qz::test::LogCapture;

class FakeFontEngine : public Rml::FontEngineInterface {
public:
    Rml::FontFaceHandle getFontFaceHandle(const std::string&, float sizePx, bool bold, bool) override {
        return static_cast<Rml::FontFaceHandle>(sizePx * 100) * 2 + (bold ? 1 : 0);
    }
    Rml::FontMetrics metrics(Rml::FontFaceHandle face) override {
        float size = sizeOf(face);
        return {size * 0.8f, size * 0.2f, size * 1.2f, size * 0.5f};
    }
    float stringWidth(Rml::FontFaceHandle face, std::string_view utf8, char32_t) override {
        int n = 0;
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80) ++n;
        return static_cast<float>(n) * sizeOf(face) * 0.5f;
    }
    static float sizeOf(Rml::FontFaceHandle face) { return static_cast<float>(face / 2) / 100.0f; }
};

// Captures SDL_Log output while alive.
// A context of 800 x 600 px with in-memory files.
struct ContextFixture {
    FakeFontEngine fonts;
    std::map<std::string, std::string> files;
    std::map<std::string, Rml::Vector2i> images;
    std::unique_ptr<Rml::Context> context;

    ContextFixture() {
        context = Rml::CreateContext("main", {800, 600}, &fonts);
        context->SetFileLoader([this](const std::string& path, std::string& out) {
            auto it = files.find(path);
            if (it == files.end()) return false;
            out = it->second;
            return true;
        });
        context->SetImageSizeQuery([this](const std::string& src, Rml::Vector2i& size) {
            auto it = images.find(src);
            if (it == images.end()) return false;
            size = it->second;
            return true;
        });
    }

    // A shown document whose body holds `body`, styled by `sheet`.
    Rml::ElementDocument* load(const std::string& body, const std::string& sheet = "") {
        std::string rml = "<rml><head><style>" + sheet + "</style></head><body>" + body + "</body></rml>";
        Rml::ElementDocument* doc = context->LoadDocumentFromMemory(rml, "test.rml");
        doc->Show();
        context->Update();
        return doc;
    }
};

struct Rect {
    float x, y, w, h;
};

// Absolute border box of an element.
inline Rect boxOf(Rml::Element* e) {
    Rml::Vector2f p = e->GetAbsoluteOffset();
    return {p.x, p.y, e->GetOffsetWidth(), e->GetOffsetHeight()};
}

// Records the events it receives as "type:targetId" (plus the value/key parameter).
class Recorder : public Rml::EventListener {
public:
    std::vector<std::string> events;
    void ProcessEvent(Rml::Event& event) override {
        std::string s = event.GetType() + ":" + (event.GetTargetElement() ? event.GetTargetElement()->GetId() : "");
        if (event.HasParameter("value")) s += "=" + event.GetParameter("value", std::string());
        if (event.GetType() == "keydown") s += "#" + std::to_string(event.GetParameter("key_identifier", 0));
        events.push_back(s);
    }
};

} // namespace rmltest
