#include "rml/layout/ImageRect.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "rml/core/Element.h"

namespace Rml::Layout {

namespace {

struct Parsed {
    std::string text;
    Rectanglef rect;
    bool valid = false;
};

// Elements come and go: a new one at a freed one's address is told apart by
// its text, and one with the same text reads the same. Dropped whole when it
// grows past what any document holds.
constexpr std::size_t kMaxKept = 4096;

} // namespace

bool imageRect(const Element* e, Rectanglef& out) {
    const std::string* text = e ? e->GetAttributePtr("rect") : nullptr;
    if (!text || text->empty()) return false;
    thread_local std::unordered_map<const Element*, Parsed> kept;
    auto it = kept.find(e);
    if (it == kept.end()) {
        if (kept.size() >= kMaxKept) kept.clear();
        it = kept.emplace(e, Parsed{}).first;
    } else if (it->second.text == *text) {
        if (it->second.valid) out = it->second.rect;
        return it->second.valid;
    }
    Parsed& p = it->second;
    p.text = *text;
    float x = 0, y = 0, w = 0, h = 0;
    p.valid = std::sscanf(text->c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4;
    p.rect = {x, y, w, h};
    if (p.valid) out = p.rect;
    return p.valid;
}

} // namespace Rml::Layout
