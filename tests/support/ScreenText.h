#pragma once
// What a player can read on the screen, taken from the laid-out documents of
// the interface runtime: every text run that is drawn (its element and all
// ancestors visible, not faded out, not clipped away; its box is what the
// clipping ancestors leave of it), at the pixel
// size it is drawn (the computed font size through every transform above
// it), and the window box of any element through those transforms.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "rml/Rml.h"
#include "rml/core/ElementText.h"
#include "rml/paint/HitTest.h"

namespace qz::test {

// The element's transforms and those of its ancestors, composed, in window
// pixels: the root's first. The chain is walked on the stack, not gathered
// into a list: the checks ask this of every element they read, many times.
inline Rml::Matrix2f screenTransform(Rml::Element* e) {
    if (!e) return Rml::Matrix2f{};
    Rml::Matrix2f total = screenTransform(e->GetParentNode());
    if (!e->computed().transform.empty()) total = total * Rml::Paint::localTransform(e, e->GetAbsoluteOffset());
    return total;
}

struct ScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// The element's border box on the screen (the bounds of its transformed corners).
inline ScreenBox screenBox(Rml::Element* e) {
    const Rml::Matrix2f m = screenTransform(e);
    const Rml::Vector2f at = e->GetAbsoluteOffset();
    const float w = e->GetOffsetWidth(), h = e->GetOffsetHeight();
    ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Rml::Vector2f corner : {at, Rml::Vector2f{at.x + w, at.y}, Rml::Vector2f{at.x, at.y + h},
                                       Rml::Vector2f{at.x + w, at.y + h}}) {
        const Rml::Vector2f p = m.apply(corner);
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

inline bool overlaps(const ScreenBox& a, const ScreenBox& b, float slack = 0.5f) {
    return a.left < b.right - slack && b.left < a.right - slack && a.top < b.bottom - slack && b.top < a.bottom - slack;
}

// "div#id.class" of the element and its two nearest ancestors, for messages.
inline std::string elementPath(Rml::Element* e) {
    std::string path;
    for (int depth = 0; e && depth < 3; e = e->GetParentNode(), ++depth) {
        std::string name = e->GetTagName();
        if (!e->GetId().empty()) name += "#" + e->GetId();
        for (const std::string& c : e->classes()) name += "." + c;
        path = path.empty() ? name : name + " > " + path;
    }
    return path;
}

struct ReadText {
    float px = 0;          // drawn font size in window pixels
    ScreenBox box;         // the run's box on the screen
    std::string where;     // its element
    std::string text;
    Rml::Element* element = nullptr;  // the element holding the text node
};

namespace screen_text_detail {

inline bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

inline ScreenBox intersect(const ScreenBox& a, const ScreenBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// `clip`: what the ancestors that clip their content leave visible.
inline void collect(Rml::Element* e, ScreenBox clip, std::vector<ReadText>& out) {
    if (!e->IsVisible(false) || e->computed().opacity < 0.05f) return;
    if (!e->isText() && e->computed().clipsChildren()) {
        if (e->GetClientWidth() < 1.0f || e->GetClientHeight() < 1.0f) return;
        clip = intersect(clip, screenBox(e));
    }
    if (e->isText()) {
        Rml::Element* holder = e->GetParentNode();
        if (!holder || e->computed().color.alpha < 13) return;
        const Rml::Matrix2f m = screenTransform(holder);
        const float scale = std::hypot(m.c, m.d);
        const float px = e->computed().fontSize * scale;
        const Rml::Vector2f at = e->GetAbsoluteOffset();
        const float size = e->computed().fontSize;
        for (const auto& run : e->box().runs) {
            if (run.width < 0.5f || blank(run.text)) continue;
            ReadText t;
            t.px = px;
            const Rml::Vector2f a = m.apply({at.x + run.position.x, at.y + run.position.y - size * 0.8f});
            const Rml::Vector2f b = m.apply({at.x + run.position.x + run.width, at.y + run.position.y + size * 0.2f});
            t.box = intersect({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, clip);
            if (t.box.width() < 1.0f || t.box.height() < 1.0f) continue;  // clipped away
            t.where = elementPath(holder);
            t.text = run.text.substr(0, 40);
            t.element = holder;
            out.push_back(std::move(t));
        }
        return;
    }
    for (int i = 0; i < e->GetNumChildren(); ++i) collect(e->GetChild(i), clip, out);
}

// The text runs under `e` that the clipping boxes above them cut (partly
// shown), each handed to `sink` with the element holding it and the
// run's whole and shown boxes; with
// `acrossOnly`, only those cut at their left or right end (a row of a
// scrolled list cut at the list's top or bottom is not counted).
template <typename Sink>
void eachCut(Rml::Element* e, ScreenBox clip, bool acrossOnly, const Sink& sink) {
    if (!e->IsVisible(false) || e->computed().opacity < 0.05f) return;
    if (!e->isText() && e->computed().clipsChildren()) {
        if (e->GetClientWidth() < 1.0f || e->GetClientHeight() < 1.0f) return;
        clip = intersect(clip, screenBox(e));
    }
    if (!e->isText()) {
        for (int i = 0; i < e->GetNumChildren(); ++i) eachCut(e->GetChild(i), clip, acrossOnly, sink);
        return;
    }
    Rml::Element* holder = e->GetParentNode();
    if (!holder || e->computed().color.alpha < 13) return;
    const Rml::Matrix2f m = screenTransform(holder);
    const Rml::Vector2f at = e->GetAbsoluteOffset();
    const float size = e->computed().fontSize;
    for (const auto& run : e->box().runs) {
        if (run.width < 0.5f || blank(run.text)) continue;
        const Rml::Vector2f a = m.apply({at.x + run.position.x, at.y + run.position.y - size * 0.8f});
        const Rml::Vector2f b = m.apply({at.x + run.position.x + run.width, at.y + run.position.y + size * 0.2f});
        const ScreenBox whole{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const ScreenBox shown = intersect(whole, clip);
        if (shown.width() < 1.0f || shown.height() < 1.0f) continue;  // wholly out of sight
        if (shown.width() < whole.width() - 1.0f || (!acrossOnly && shown.height() < whole.height() - 1.0f))
            sink(run.text, holder, whole, shown);
    }
}

inline void collectCut(Rml::Element* e, ScreenBox clip, std::vector<std::string>& out, bool acrossOnly) {
    eachCut(e, clip, acrossOnly,
            [&](const std::string& text, Rml::Element*, const ScreenBox&, const ScreenBox&) { out.push_back(text); });
}

}  // namespace screen_text_detail

// Every text a player reads in the document, as drawn now.
inline std::vector<ReadText> readableTexts(Rml::ElementDocument* doc) {
    std::vector<ReadText> out;
    if (!doc || doc->forcedHidden()) return out;
    doc->UpdateDocument();
    screen_text_detail::collect(doc, {-1e9f, -1e9f, 1e9f, 1e9f}, out);
    return out;
}

// The file name of a document ("bag.rml").
inline std::string documentName(Rml::ElementDocument* doc) {
    const std::string& url = doc->GetSourceURL();
    const std::size_t slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace qz::test
