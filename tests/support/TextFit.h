#pragma once
// Whether a laid-out document's texts read as a player reads them: none
// drawn below a pixel size, none cut sideways by the box that clips it, no
// two running into each other. Each returns what it found, to be compared
// with an empty list so that a failure names the texts.
#include <algorithm>
#include <string>
#include <vector>

#include "support/ScreenText.h"

namespace qz::test {

namespace text_fit_detail {
inline void collectCutAcross(Rml::Element* e, ScreenBox clip, std::vector<std::string>& out) {
    using screen_text_detail::intersect;
    if (!e->IsVisible(false) || e->computed().opacity < 0.05f) return;
    if (!e->isText() && e->computed().clipsChildren()) {
        if (e->GetClientWidth() < 1.0f || e->GetClientHeight() < 1.0f) return;
        clip = intersect(clip, screenBox(e));
    }
    if (!e->isText()) {
        for (int i = 0; i < e->GetNumChildren(); ++i) collectCutAcross(e->GetChild(i), clip, out);
        return;
    }
    Rml::Element* holder = e->GetParentNode();
    if (!holder || e->computed().color.alpha < 13) return;
    const Rml::Matrix2f m = screenTransform(holder);
    const Rml::Vector2f at = e->GetAbsoluteOffset();
    const float size = e->computed().fontSize;
    for (const auto& run : e->box().runs) {
        if (run.width < 0.5f || screen_text_detail::blank(run.text)) continue;
        const Rml::Vector2f a = m.apply({at.x + run.position.x, at.y + run.position.y - size * 0.8f});
        const Rml::Vector2f b = m.apply({at.x + run.position.x + run.width, at.y + run.position.y + size * 0.2f});
        const ScreenBox whole{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const ScreenBox shown = intersect(whole, clip);
        if (shown.width() < 1.0f || shown.height() < 1.0f) continue;  // wholly out of sight
        if (shown.width() < whole.width() - 1.0f) out.push_back(run.text);
    }
}
}  // namespace text_fit_detail

// Every text run that a clipping box cuts at its left or right end (a row of
// a scrolled list cut at the list's top or bottom is not counted).
inline std::vector<std::string> textsCutAcross(Rml::ElementDocument* doc) {
    std::vector<std::string> out;
    if (!doc || doc->forcedHidden()) return out;
    doc->UpdateDocument();
    text_fit_detail::collectCutAcross(doc, ScreenBox{-1e9f, -1e9f, 1e9f, 1e9f}, out);
    return out;
}

// Every text run drawn below `px` window pixels, with its size.
inline std::vector<std::string> textsBelow(Rml::ElementDocument* doc, float px) {
    std::vector<std::string> out;
    for (const ReadText& t : readableTexts(doc))
        if (t.px < px - 0.05f) out.push_back(t.text + " @" + std::to_string(t.px));
    return out;
}

// Every pair of text runs whose boxes overlap by more than `slack` pixels.
inline std::vector<std::string> textsThatMeet(Rml::ElementDocument* doc, float slack = 0.5f) {
    std::vector<std::string> out;
    const std::vector<ReadText> texts = readableTexts(doc);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (overlaps(texts[i].box, texts[j].box, slack)) out.push_back(texts[i].text + " | " + texts[j].text);
    return out;
}

}  // namespace qz::test
