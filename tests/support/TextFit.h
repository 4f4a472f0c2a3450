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

// A text run cut by a clipping box, with the element holding it, and the
// run's whole box and what the clip leaves of it.
struct CutText {
    std::string text;
    Rml::Element* element = nullptr;
    ScreenBox whole, shown;
};

// Every text run that a clipping box cuts at its left or right end (a row of
// a scrolled list cut at the list's top or bottom is not counted).
inline std::vector<CutText> cutTextsAcross(Rml::ElementDocument* doc) {
    std::vector<CutText> out;
    if (!doc || doc->forcedHidden()) return out;
    doc->UpdateDocument();
    screen_text_detail::eachCut(doc, ScreenBox{-1e9f, -1e9f, 1e9f, 1e9f}, true,
                                [&](const std::string& text, Rml::Element* holder, const ScreenBox& whole, const ScreenBox& shown) {
                                    out.push_back({text, holder, whole, shown});
                                });
    return out;
}

// Every text run that a clipping box cuts at its top or bottom where the
// player can bring none of it into sight: the box is no "overflow: auto" or
// "scroll" box over a taller content (which the wheel scrolls), and nothing
// between it and the text (the text's own element included) is taller than
// the box, as the layer a program pans through a view by drag or wheel is.
// Such a row is never read whole.
inline std::vector<CutText> rowsCutForGood(Rml::ElementDocument* doc) {
    std::vector<CutText> out;
    if (!doc || doc->forcedHidden()) return out;
    doc->UpdateDocument();
    auto movable = [](Rml::Element* box, Rml::Element* holder) {
        const auto& cv = box->computed();
        if ((cv.overflowY == Rml::Style::Overflow::Auto || cv.overflowY == Rml::Style::Overflow::Scroll) &&
            box->GetScrollHeight() > box->GetClientHeight() + 1.0f)
            return true;
        const float height = screenBox(box).height();
        for (Rml::Element* layer = holder; layer && layer != box; layer = layer->GetParentNode())
            if (screenBox(layer).height() > height + 1.0f) return true;
        return false;
    };
    screen_text_detail::eachCut(
        doc, ScreenBox{-1e9f, -1e9f, 1e9f, 1e9f}, false,
        [&](const std::string& text, Rml::Element* holder, const ScreenBox& whole, const ScreenBox& shown) {
            if (shown.height() >= whole.height() - 1.0f) return;  // cut only at its side
            for (Rml::Element* box = holder; box; box = box->GetParentNode()) {
                if (box->isText() || !box->computed().clipsChildren()) continue;
                const ScreenBox b = screenBox(box);
                if (b.top <= whole.top + 1.0f && b.bottom >= whole.bottom - 1.0f) continue;  // not the one cutting it
                if (!movable(box, holder)) out.push_back({text, holder, whole, shown});
                return;
            }
        });
    return out;
}

inline std::vector<std::string> textsCutAcross(Rml::ElementDocument* doc) {
    std::vector<std::string> out;
    for (const CutText& c : cutTextsAcross(doc)) out.push_back(c.text);
    return out;
}

// Every text run drawn below `px` window pixels, with its size.
inline std::vector<std::string> textsBelow(Rml::ElementDocument* doc, float px) {
    std::vector<std::string> out;
    for (const ReadText& t : readableTexts(doc))
        if (t.px < px - 0.05f) out.push_back(t.text + " @" + std::to_string(t.px));
    return out;
}

// Every pair of the texts whose boxes overlap by more than `slack` pixels,
// with where each stands when `where` is set.
inline std::vector<std::string> pairsThatMeet(const std::vector<ReadText>& texts, float slack, bool where) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (!overlaps(texts[i].box, texts[j].box, slack)) continue;
            if (where)
                out.push_back("\"" + texts[i].text + "\" (" + texts[i].where + ") meets \"" + texts[j].text +
                              "\" (" + texts[j].where + ")");
            else
                out.push_back(texts[i].text + " | " + texts[j].text);
        }
    return out;
}

// Every pair of text runs whose boxes overlap by more than `slack` pixels.
inline std::vector<std::string> textsThatMeet(Rml::ElementDocument* doc, float slack = 0.5f) {
    return pairsThatMeet(readableTexts(doc), slack, false);
}

// The same three readings over what lies under one element of a document
// (a column of the start screen, a window's body): every text drawn there,
// every pair of them that meet (with where each stands), and every text a
// clipping box cuts, across or at its top or bottom.
inline std::vector<ReadText> textsUnder(Rml::Element* e) {
    std::vector<ReadText> out;
    if (e) screen_text_detail::collect(e, ScreenBox{-1e9f, -1e9f, 1e9f, 1e9f}, out);
    return out;
}

inline std::vector<std::string> textsThatMeetUnder(Rml::Element* e, float slack = 0.5f) {
    return pairsThatMeet(textsUnder(e), slack, true);
}

inline std::vector<std::string> textsCutUnder(Rml::Element* e) {
    std::vector<std::string> out;
    if (e) screen_text_detail::collectCut(e, ScreenBox{-1e9f, -1e9f, 1e9f, 1e9f}, out, false);
    return out;
}

}  // namespace qz::test
