/*
 * Draws scroll bars by hand and carries a scroll offset over a markup rebuild. placeScrollThumb
 * compares the box's visible height with its content height and writes styles only when the result
 * differs from the caller's last one.
 */
#include "app/ui/ScrollThumb.h"

#include <algorithm>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"

namespace qz {

void placeScrollThumb(Rml::Element* document, const std::string& boxId, const std::string& railId,
                      const std::string& thumbId, ScrollThumbPlace& last) {
    if (!document) return;
    Rml::Element* box = document->GetElementById(boxId);
    Rml::Element* rail = document->GetElementById(railId);
    Rml::Element* thumb = document->GetElementById(thumbId);
    if (!box || !rail || !thumb) return;
    const float client = box->GetClientHeight(), full = box->GetScrollHeight();
    float top = 0.0f, height = 100.0f;
    // The half pixel of slack keeps rounding in the layout from showing a rail for nothing.
    if (client > 0.0f && full > client + 0.5f) {
        height = std::max(100.0f * client / full, 16.0f);
        // With 200 visible of 800 and a scroll of 300, height is 25 and top is 75 * 0.5 = 37.5.
        // The travel is what the thumb leaves free, so even at its 16% minimum it ends at the
        // rail's foot.
        top = (100.0f - height) * std::clamp(box->GetScrollTop() / (full - client), 0.0f, 1.0f);
    }
    if (top == last.top && height == last.height) return;
    last.top = top;
    last.height = height;
    char text[32];
    rail->SetProperty("visibility", height >= 100.0f ? "hidden" : "visible");
    std::snprintf(text, sizeof text, "%.2f%%", top);
    thumb->SetProperty("top", text);
    std::snprintf(text, sizeof text, "%.2f%%", height);
    thumb->SetProperty("height", text);
}

void setRmlKeepingScroll(Rml::Element* document, const std::string& id, const std::string& rml,
                         const std::string& boxId) {
    if (!document) return;
    Rml::Element* before = document->GetElementById(boxId);
    const float offset = before ? before->GetScrollTop() : 0.0f;
    setRmlById(document, id, rml);
    if (offset <= 0.0f) return;
    // The new content needs a layout before its scroll range is known; the box is then looked up
    // again, as the rebuild may have replaced it.
    if (Rml::ElementDocument* owner = document->GetOwnerDocument()) owner->UpdateDocument();
    if (Rml::Element* after = document->GetElementById(boxId)) after->SetScrollTop(offset);
}

}  // namespace qz
