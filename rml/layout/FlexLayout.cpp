// The small flexbox subset the documents use: one line, row or column,
// flex-grow/shrink/basis, align-items, justify-content.
#include <algorithm>

#include "rml/core/ElementText.h"
#include "rml/layout/LayoutInternal.h"

namespace Rml::Layout {

using Style::AlignItems;
using Style::Display;

// Works in passes that depend on each other: base sizes, growing or shrinking, cross sizes,
// stretching, then placement. Main-axis sizes are border-box sizes, with margins kept apart in
// outer.
ContentResult layoutFlexContent(Element* e, float contentX, float contentY, float contentW, float definiteH,
                                LayoutContext& lc, AbsList* abs) {
    ContentResult result;
    const auto& ecv = e->computed();
    const bool column = ecv.flexColumn;
    struct FlexItem {
        Element* el;
        float base;     // main-size basis of the border box
        float outer;    // margins along the main axis
        float size;
    };
    std::vector<FlexItem> items;
    // Holds one height per text item, in item order. The cross-size loop reads it with its own
    // counter, so a text item must add to both lists.
    std::vector<float> textHeights;
    // Items are sized first and laid out for good at the end: the sizing
    // layouts only measure.
    const bool measuring = lc.measuring;
    const bool stretchFollows = ecv.alignItems == AlignItems::Stretch;
    auto measure = [&](Element* c, const SizeRequest& req) {
        lc.measuring = true;
        layoutBox(c, req, lc, abs);
        lc.measuring = measuring;
    };
    for (auto& cp : e->children()) {
        Element* c = cp.get();
        if (c->isText()) {
            // Text directly in a flex container is an anonymous item; whitespace alone is dropped.
            const std::string& t = static_cast<ElementText*>(c)->GetText();
            bool blank = t.find_first_not_of(" \t\r\n\f") == std::string::npos;
            c->box().runs.clear();
            c->box().laidOut = false;
            c->clearLayoutDirty();
            if (blank) continue;
            // In a row the text gets a practically unlimited width, so maxRight is its length
            // without wrapping. In a column it wraps at the content width and its height is the
            // main size.
            ContentResult r = layoutInlineRun(e, {c}, contentX, contentY, column ? contentW : 1e6f, {}, lc, abs);
            float base = column ? r.height : r.maxRight;
            items.push_back({c, base, 0, base});
            textHeights.push_back(r.height);
            continue;
        }
        const auto& cv = c->computed();
        if (cv.isOutOfFlow()) {
            c->box().staticPosition = {contentX, contentY};
            c->box().laidOut = false;
            if (abs) abs->push_back(c);
            continue;
        }
        if (cv.display == Display::None) {
            clearLayoutFlags(c, true);
            continue;
        }
        SizeRequest req;
        req.cbWidth = contentW;
        req.cbHeight = definiteH;
        req.available = contentW;
        req.shrinkToFit = true;
        float base;
        const Style::Length& basis = cv.flexBasis;
        if (!column) {
            if (!basis.isAuto()) {
                // No layout has run for this item yet, so its edges are resolved here to turn the
                // basis into a border-box size. A basis of 100 with 10 of padding on both sides
                // gives 120 under content-box sizing.
                resolveEdges(c, contentW);
                const LayoutBox& b = c->box();
                base = basis.resolve(contentW, 0) +
                       (cv.borderBox ? 0 : b.border.left + b.border.right + b.padding.left + b.padding.right);
            } else {
                measure(c, req);
                base = c->box().size.x;
            }
            items.push_back({c, base, c->box().margin.left + c->box().margin.right, base});
        } else {
            // A column item is measured at the full width, because its height depends on where its
            // lines wrap.
            req.shrinkToFit = false;
            measure(c, req);
            base = !basis.isAuto() ? basis.resolve(definiteH, c->box().size.y) : c->box().size.y;
            items.push_back({c, base, c->box().margin.top + c->box().margin.bottom, base});
        }
    }
    // A column without a definite height has no free space to share out. The -1 turns off growing,
    // shrinking and justification.
    const float mainSpace = column ? (definiteH >= 0 ? definiteH : -1) : contentW;
    float used = 0;
    for (auto& it : items) used += it.base + it.outer;
    if (mainSpace >= 0) {
        float free = mainSpace - used;
        if (free > 0) {
            float grow = 0;
            for (auto& it : items) grow += it.el->computed().flexGrow;
            // Free space is split by grow factor: 90 between factors 1 and 2 adds 30 and 60.
            if (grow > 0)
                for (auto& it : items) it.size = it.base + free * it.el->computed().flexGrow / grow;
        } else if (free < 0) {
            float shrink = 0;
            // Shrinking is weighted by base size, so large items give up more. A shortfall of 60
            // over bases of 200 and 100 with equal factors takes 40 and 20.
            for (auto& it : items) shrink += it.el->computed().flexShrink * it.base;
            if (shrink > 0)
                for (auto& it : items)
                    it.size = std::max(0.0f, it.base + free * it.el->computed().flexShrink * it.base / shrink);
        }
    }
    // Main sizes fixed: lay out each item at its size and find the cross size.
    float cross = 0;
    size_t textIndex = 0;
    for (auto& it : items) {
        if (it.el->isText()) {
            float h = textHeights[textIndex++];
            cross = std::max(cross, column ? contentW : h);
            continue;
        }
        SizeRequest req;
        req.cbWidth = contentW;
        req.cbHeight = definiteH;
        req.available = contentW;
        if (!column) req.forcedWidth = it.size;
        else {
            req.forcedHeight = it.size;
            req.shrinkToFit = ecv.alignItems != AlignItems::Stretch;
        }
        const auto& icv = it.el->computed();
        // An item about to be stretched is only measured, since the stretch loop lays it out
        // again. This test must match the one in that loop, or an item would keep a measured size
        // without laid-out content.
        if (stretchFollows && (column ? icv.width : icv.height).isAuto()) measure(it.el, req);
        else layoutBox(it.el, req, lc, abs);
        const LayoutBox& b = it.el->box();
        cross = std::max(cross, column ? b.size.x + b.margin.left + b.margin.right : b.size.y + b.margin.top + b.margin.bottom);
    }
    // In a row of automatic height the tallest item, margins included, sets the space that the
    // others stretch to or align in.
    const float crossSpace = column ? contentW : (definiteH >= 0 ? definiteH : cross);
    // Stretch items whose cross size is auto.
    if (ecv.alignItems == AlignItems::Stretch)
        for (auto& it : items) {
            const auto& cv = it.el->computed();
            if (!it.el->isText() && (column ? cv.width : cv.height).isAuto()) {
                SizeRequest req;
                req.cbWidth = contentW;
                req.cbHeight = definiteH;
                req.available = contentW;
                const LayoutBox& b = it.el->box();
                if (!column) {
                    req.forcedWidth = it.size;
                    req.forcedHeight = std::max(0.0f, crossSpace - b.margin.top - b.margin.bottom);
                } else {
                    req.forcedHeight = it.size;
                    req.forcedWidth = std::max(0.0f, crossSpace - b.margin.left - b.margin.right);
                }
                layoutBox(it.el, req, lc, abs);
            }
        }
    float total = 0;
    // Sums the real box sizes and not it.size, because a box cannot get smaller than its own
    // padding and border.
    for (auto& it : items) total += it.el->isText() ? it.size : (column ? it.el->box().size.y : it.el->box().size.x) + it.outer;
    // Slack is never negative, so items that overflow start at the content edge for every
    // justification.
    float slack = mainSpace >= 0 ? std::max(0.0f, mainSpace - total) : 0;
    float pos = 0, gap = 0;
    switch (ecv.justifyContent) {
    case Style::JustifyContent::FlexEnd: pos = slack; break;
    case Style::JustifyContent::Center: pos = slack / 2; break;
    // With 60 of slack and three items, space-between leaves two gaps of 30, while space-around
    // gives gaps of 20 and starts at 10. The size checks avoid dividing by zero.
    case Style::JustifyContent::SpaceBetween: gap = items.size() > 1 ? slack / static_cast<float>(items.size() - 1) : 0; break;
    case Style::JustifyContent::SpaceAround:
        gap = items.empty() ? 0 : slack / static_cast<float>(items.size());
        pos = gap / 2;
        break;
    default: break;
    }
    for (auto& it : items) {
        if (it.el->isText()) {
            // Text is laid out again because its position is known only now. The extra 0.01 keeps
            // rounding from wrapping a line that was measured at exactly this width.
            if (!column) layoutInlineRun(e, {it.el}, contentX + pos, contentY, it.size + 0.01f, {}, lc, abs);
            else layoutInlineRun(e, {it.el}, contentX, contentY + pos, contentW, {}, lc, abs);
            pos += it.size + gap;
            continue;
        }
        LayoutBox& b = it.el->box();
        float crossSize = column ? b.size.x + b.margin.left + b.margin.right : b.size.y + b.margin.top + b.margin.bottom;
        float crossPos = 0;
        // An item larger than the cross space gets a negative position, so a centred one sticks
        // out equally on both sides.
        if (ecv.alignItems == AlignItems::Center) crossPos = (crossSpace - crossSize) / 2;
        else if (ecv.alignItems == AlignItems::FlexEnd) crossPos = crossSpace - crossSize;
        if (!column) {
            b.offset = {contentX + pos + b.margin.left, contentY + crossPos + b.margin.top};
            pos += b.margin.left + b.size.x + b.margin.right + gap;
        } else {
            b.offset = {contentX + crossPos + b.margin.left, contentY + pos + b.margin.top};
            pos += b.margin.top + b.size.y + b.margin.bottom + gap;
        }
    }
    // layoutBox takes maxRight as the needed width when shrinking to fit: the sum of the items for
    // a row, the widest item for a column.
    if (!column) {
        result.height = crossSpace;
        result.maxRight = total;
    } else {
        result.height = total;
        result.maxRight = cross;
    }
    return result;
}

} // namespace Rml::Layout
