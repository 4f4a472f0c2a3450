// Block boxes, block flow, floats, absolute boxes and the incremental driver.
#include <algorithm>
#include <cmath>

#include "rml/core/Context.h"
#include "rml/core/ElementDocument.h"
#include "rml/forms/ElementFormControl.h"
#include "rml/layout/ImageRect.h"
#include "rml/layout/LayoutEngine.h"
#include "rml/layout/LayoutInternal.h"

namespace Rml::Layout {

using Style::Display;
using Style::Length;

namespace {

// The minimum is applied last, so it wins when the two limits conflict: v = 50 with a maximum of
// 40 and a minimum of 60 gives 60. With no maximum, v itself serves as the upper limit.
float clampSize(float v, const Length& minL, const Length& maxL, float base) {
    float mx = maxL.isNone() ? v : maxL.resolve(base, v);
    float mn = minL.resolve(base, 0);
    v = std::min(v, mx);
    return std::max(v, mn);
}

// The pixel size of an image source, asked of the context once per source
// in a layout pass: a grid shows the same few icons in many cells.
bool imageSizeOf(const std::string& src, LayoutContext& lc, Vector2i& px) {
    // try_emplace leaves an existing entry alone, so a failed query is remembered too and is not
    // repeated with this LayoutContext. px is written even when the result is false, which is why
    // the caller tests both.
    auto [it, added] = lc.imageSizes.try_emplace(src);
    if (added) it->second.known = lc.context->queryImageSize(src, it->second.size);
    px = it->second.size;
    return it->second.known;
}

// Intrinsic size of replaced content (images, form controls), content box.
bool replacedSize(Element* e, LayoutContext& lc, Vector2f& size) {
    // Returns false for an element whose size must come from laying out its children, and
    // layoutBox then treats it as ordinary content. On true, size holds content-box pixels with no
    // padding or border.
    const auto& cv = e->computed();
    if (e->isImage()) {
        Vector2i px;
        Rectanglef part;
        // A usable image part takes precedence and returns early, so neither the src lookup nor
        // the width and height attributes below affect it.
        if (imageRect(e, part) && part.width > 0 && part.height > 0) {
            size = {part.width * lc.dpRatio, part.height * lc.dpRatio};
            return true;
        }
        static const std::string kNoSource;
        const std::string* found = e->GetAttributePtr("src");
        const std::string& src = found ? *found : kNoSource;
        if (lc.context && imageSizeOf(src, lc, px) && px.x > 0 && px.y > 0) {
            size = {px.x * lc.dpRatio, px.y * lc.dpRatio};
        } else {
            size = {0, 0};
            // The image counts as 0x0 for now, and the context is told which element is still
            // waiting for its source. An empty source is not registered.
            if (lc.context && !src.empty()) lc.context->notePendingImage(e);
        }
        // Each attribute replaces its own axis without scaling the other: a 64x32 image with width
        // 16 becomes 16x32 at a ratio of 1. The -1 default marks an absent attribute, so an
        // explicit 0 is honoured.
        float aw = e->GetAttribute("width", -1.0f), ah = e->GetAttribute("height", -1.0f);
        if (aw >= 0) size.x = aw * lc.dpRatio;
        if (ah >= 0) size.y = ah * lc.dpRatio;
        return true;
    }
    if (e->isFormControl()) {
        auto* fc = static_cast<ElementFormControl*>(e);
        std::string type = fc->GetType();
        float line = cv.lineHeight;
        // Text controls are sized from the font and not from their value, so typing does not
        // change these numbers. With a font size of 16 and a line height of 20, a text input is
        // 160x20 and a textarea 160x40.
        if (type == "range") size = {100 * lc.dpRatio, std::max(line, 8 * lc.dpRatio)};
        else if (type == "textarea") size = {cv.fontSize * 10, line * 2};
        else if (type == "text" || type == "password" || type == "select") size = {cv.fontSize * 10, line};
        else return false;
        return true;
    }
    return false;
}

} // namespace

// Decides whether layoutBlockContent gives a child its own vertical slot or adds it to the current
// inline run. Text is ruled out before any style is read.
bool isBlockLevel(const Element* e) {
    if (e->isText()) return false;
    const auto& cv = e->computed();
    return cv.display == Display::Block || cv.display == Display::Flex;
}

// All four sides, top and bottom included, resolve against the containing block's width. Margins
// may stay negative, while padding is held at zero or above so that it cannot shrink the border
// box.
void resolveEdges(Element* e, float cbWidth) {
    const auto& cv = e->computed();
    LayoutBox& b = e->box();
    b.margin = {cv.margin[0].resolve(cbWidth, 0), cv.margin[1].resolve(cbWidth, 0), cv.margin[2].resolve(cbWidth, 0),
                cv.margin[3].resolve(cbWidth, 0)};
    b.padding = {std::max(0.0f, cv.padding[0].resolve(cbWidth, 0)), std::max(0.0f, cv.padding[1].resolve(cbWidth, 0)),
                 std::max(0.0f, cv.padding[2].resolve(cbWidth, 0)), std::max(0.0f, cv.padding[3].resolve(cbWidth, 0))};
    b.border = {cv.border[0], cv.border[1], cv.border[2], cv.border[3]};
}

// Clears the dirty marks of a whole subtree, so that walk finds nothing left to do there. With
// hidden set it also drops laidOut, fragments and text runs, so stale geometry from an earlier
// layout does not remain.
void clearLayoutFlags(Element* e, bool hidden) {
    if (hidden) {
        e->box().laidOut = false;
        e->box().fragments.clear();
        e->box().runs.clear();
    }
    e->clearLayoutDirty();
    e->clearChildLayoutDirty();
    for (auto& c : e->children()) clearLayoutFlags(c.get(), hidden);
}

// Computes size, edges and baseline, and lays out the content, but leaves the box's offset to the
// caller. Width is settled before height, because an image's height and the wrapping of content
// depend on it. Out-of-flow descendants go to abs unless this element is their containing block.
void layoutBox(Element* e, const SizeRequest& req, LayoutContext& lc, AbsList* abs) {
    const auto& cv = e->computed();
    LayoutBox& b = e->box();
    // These six inputs form the cache key and are compared exactly. An input added to SizeRequest
    // that affects the result must be added here and to the stored request as well.
    const float asked[6] = {req.cbWidth, req.cbHeight, req.available, req.shrinkToFit ? 1.0f : 0.0f, req.forcedWidth,
                            req.forcedHeight};
    // The cache is read only while measuring. A hit restores this box's own numbers but neither
    // its lines nor its children's positions, so a box that will be shown still needs a layout
    // with measuring off.
    if (lc.measuring) {
        auto found = lc.measured.find(e);
        if (found != lc.measured.end())
            for (const MeasuredBox& m : found->second)
                if (std::equal(asked, asked + 6, m.request)) {
                    b.fragments.clear();
                    b.runs.clear();
                    b.inlineFragments = false;
                    if (!cv.isOutOfFlow() || e->isDocument()) b.containingBlock = {-1, -1};
                    b.size = m.size;
                    b.margin = m.margin;
                    b.border = m.border;
                    b.padding = m.padding;
                    b.scrollSize = m.scrollSize;
                    b.intrinsicWidth = m.intrinsicWidth;
                    b.baseline = m.baseline;
                    b.laidOut = true;
                    return;
                }
    }
    // Cache hits have returned by now, so this reports only layouts that really run.
    if (lc.context) lc.context->noteRelayout();
    b.fragments.clear();
    b.runs.clear();
    b.inlineFragments = false;
    // An in-flow box forgets any containing block left from a time when it was absolutely placed.
    // placeAbsolute stores the value again for the boxes it handles.
    if (!cv.isOutOfFlow() || e->isDocument()) b.containingBlock = {-1, -1};
    resolveEdges(e, req.cbWidth);
    const float hEdges = b.border.left + b.border.right + b.padding.left + b.padding.right;
    const float vEdges = b.border.top + b.border.bottom + b.padding.top + b.padding.bottom;
    const float hMargins = b.margin.left + b.margin.right;

    Vector2f replaced;
    const bool isReplaced = replacedSize(e, lc, replaced);

    // Width of the content box.
    float contentW;
    bool autoWidth = false;
    // The order of cases is the priority: a forced border-box width, a width from the style, the
    // replaced size, then filling the available space. A percentage against an unknown width
    // (negative cbWidth) is skipped and falls through to the later cases. A forced 200 with 20 of
    // edges leaves 180 of content.
    if (req.forcedWidth >= 0) {
        contentW = req.forcedWidth - hEdges;
    } else if (!cv.width.isAuto() && !(cv.width.isPercent() && req.cbWidth < 0)) {
        contentW = cv.width.resolve(req.cbWidth, 0);
        if (cv.borderBox) contentW -= hEdges;
    } else if (isReplaced) {
        contentW = replaced.x;
        // An image with only its height styled keeps its proportions: a 64x32 image at height 16
        // gets 64 * 16 / 32 = 32 of width.
        if (e->isImage() && !cv.height.isAuto() && replaced.y > 0) {
            float h = cv.height.resolve(req.cbHeight, replaced.y) - (cv.borderBox ? vEdges : 0);
            contentW = replaced.x * h / replaced.y;
        }
    } else {
        contentW = req.available - hMargins - hEdges;
        autoWidth = true;
    }
    contentW = std::max(0.0f, contentW);
    // Limits apply to whichever box the style's width describes. With border-box sizing, 20 of
    // edges and a maximum of 100, a content width of 150 is clamped as 170 to 100 and comes back
    // as 80. A forced width bypasses the limits.
    if (req.forcedWidth < 0) {
        float bw = clampSize(contentW + (cv.borderBox ? hEdges : 0), cv.minWidth, cv.maxWidth, req.cbWidth);
        contentW = std::max(0.0f, bw - (cv.borderBox ? hEdges : 0));
    }

    // Definite content height, when there is one.
    float definiteH = -1;
    // A value of -1 means the height follows from the content. Children receive this number as
    // cbHeight, which is how a percentage height learns that it has nothing to resolve against.
    if (req.forcedHeight >= 0) {
        definiteH = std::max(0.0f, req.forcedHeight - vEdges);
    } else if (!cv.height.isAuto() && !(cv.height.isPercent() && req.cbHeight < 0)) {
        definiteH = cv.height.resolve(req.cbHeight, 0) - (cv.borderBox ? vEdges : 0);
        definiteH = std::max(0.0f, definiteH);
    } else if (isReplaced) {
        definiteH = replaced.y;
        // Uses the width after clamping, so an image narrowed by its maximum width also becomes
        // lower in proportion.
        if (e->isImage() && !cv.width.isAuto() && replaced.x > 0) definiteH = replaced.y * contentW / replaced.x;
    }

    ScratchList<Element*> ownList;
    AbsList& own = *ownList;
    // A positioned element or the document collects its out-of-flow descendants itself. Any other
    // element hands them up through abs, which may be null.
    AbsList* absTarget = (cv.isPositioned() || e->isDocument()) ? &own : abs;
    // Child offsets are relative to this element's border-box corner, so content starts after the
    // border and padding.
    const float contentX = b.border.left + b.padding.left;
    const float contentY = b.border.top + b.padding.top;

    ContentResult content;
    auto runContent = [&](float width) {
        if (cv.display == Display::Flex) return layoutFlexContent(e, contentX, contentY, width, definiteH, lc, absTarget);
        return layoutBlockContent(e, contentX, contentY, width, definiteH, lc, absTarget);
    };
    if (isReplaced) {
        // Form controls and images have no laid-out children of their own.
        for (auto& c : e->children()) clearLayoutFlags(c.get(), true);
        content.height = replaced.y;
        content.maxRight = contentW;
    } else if (autoWidth && req.shrinkToFit) {
        // Shrink to fit: measure at the available width, then lay out at the used width.
        size_t queued = absTarget ? absTarget->size() : 0;
        // The first run finds how far the content reaches, and a second follows only if the used
        // width differs. The queue length was saved because that second run queues the same
        // out-of-flow descendants again; without the resize they would be listed twice.
        content = runContent(contentW);
        // Rounding up to a hundredth of a pixel keeps the used width from falling just below the
        // measured text, which could wrap a line that had fitted: 43.217 becomes 43.22.
        float used = std::min(contentW, std::ceil(content.maxRight * 100.0f) / 100.0f);
        used = std::max(0.0f, clampSize(used, cv.minWidth, cv.maxWidth, req.cbWidth));
        if (used != contentW) {
            contentW = used;
            if (absTarget) absTarget->resize(queued);
            content = runContent(contentW);
        }
    } else {
        content = runContent(contentW);
    }

    // A definite height holds even when the content is taller. The limits below then apply to
    // styled and content-based heights alike, but not to a forced one.
    float contentH = definiteH >= 0 ? definiteH : content.height;
    if (req.forcedHeight < 0) {
        float bh = clampSize(contentH + (cv.borderBox ? vEdges : 0), cv.minHeight, cv.maxHeight, req.cbHeight);
        contentH = std::max(0.0f, bh - (cv.borderBox ? vEdges : 0));
    }
    b.size = {contentW + hEdges, contentH + vEdges};
    // For an auto width this records what the content needs and not the space it filled. A block
    // filling 300 with 80 of content and 10 of edges reports 90, which lets a shrink-to-fit
    // ancestor become narrow.
    b.intrinsicWidth = (autoWidth ? std::min(content.maxRight, contentW) : contentW) + hEdges;
    // The baseline is measured from the top of the border box. With no line inside, or with
    // overflow that is not visible, the bottom edge is used.
    b.baseline = content.lastBaseline >= 0 && cv.overflowY == Style::Overflow::Visible ? contentY + content.lastBaseline
                                                                                       : b.size.y;
    b.laidOut = true;
    e->clearLayoutDirty();
    e->clearChildLayoutDirty();
    // This must follow the assignment of b.size, since insets such as right and bottom resolve
    // against the finished padding box.
    if (absTarget == &own) layoutAbsolutes(e, own, lc);
    if (lc.measuring) {
        MeasuredBox m{{}, b.size, b.margin, b.border, b.padding, b.scrollSize, b.intrinsicWidth, b.baseline};
        std::copy(asked, asked + 6, m.request);
        lc.measured[e].push_back(m);
    }
}

// Moves y down through the children. Neighbouring inline-level children gather in run and are laid
// out together when a float, a block or the end of the list interrupts them. Heights are reported
// relative to contentY, positions in the element's border-box space.
ContentResult layoutBlockContent(Element* e, float contentX, float contentY, float contentW, float definiteH,
                                 LayoutContext& lc, AbsList* abs) {
    ContentResult result;
    // The list belongs to this one call, so floats shorten the lines of this element's own runs
    // but not the lines inside its block children.
    ScratchList<FloatBox> floatList;
    ScratchList<Element*> runList;
    std::vector<FloatBox>& floats = *floatList;
    std::vector<Element*>& run = *runList;
    float y = contentY;
    // Has to run before y or floats change, because the pending children belong at the current y
    // beside the floats known so far. A run without a baseline keeps the one from an earlier run.
    auto flushRun = [&] {
        if (run.empty()) return;
        ContentResult r = layoutInlineRun(e, run, contentX, y, contentW, floats, lc, abs);
        y += r.height;
        result.maxRight = std::max(result.maxRight, r.maxRight);
        if (r.lastBaseline >= 0) result.lastBaseline = r.lastBaseline - contentY;
        run.clear();
    };
    // Starts from y, so clearing never moves content up. At y = 40 with a left float ending at 60
    // and a right one at 90, clearing left gives 60 and clearing both gives 90.
    auto floatsBottom = [&](Style::Clear clear) {
        float bottom = y;
        for (auto& f : floats)
            if (clear == Style::Clear::Both || (clear == Style::Clear::Left && f.isLeft) ||
                (clear == Style::Clear::Right && !f.isLeft))
                bottom = std::max(bottom, f.bottom);
        return bottom;
    };

    const ChildList& children = e->children();
    for (size_t i = 0; i < children.size(); ++i) {
        // Long child lists outgrow the caches: the next children are
        // fetched while this one is laid out.
        if (i + 4 < children.size()) children[i + 4]->prefetchSelf();
        if (i + 2 < children.size()) children[i + 2]->prefetchBox();
        Element* c = children[i].get();
        const auto& cv = c->computed();
        // Tested before display none, so a hidden absolute box is still queued and placeAbsolute
        // can record its containing block. The pending run is not flushed, so the static position
        // is the top of that run.
        if (!c->isText() && cv.isOutOfFlow()) {
            // Static position: where it would be placed in flow.
            c->box().staticPosition = {contentX, y};
            c->box().laidOut = false;
            // With no list there is no containing block to place the box in, so its subtree is
            // marked as not laid out.
            if (abs) abs->push_back(c);
            else clearLayoutFlags(c, true);
            continue;
        }
        if (!c->isText() && cv.display == Display::None) {
            clearLayoutFlags(c, true);
            continue;
        }
        if (!c->isText() && cv.floatMode != Style::Float::None) {
            flushRun();
            if (cv.clear != Style::Clear::None) y = floatsBottom(cv.clear);
            SizeRequest req;
            req.cbWidth = contentW;
            req.cbHeight = definiteH;
            req.available = contentW;
            req.shrinkToFit = true;
            layoutBox(c, req, lc, abs);
            LayoutBox& b = c->box();
            float w = b.size.x + b.margin.left + b.margin.right;
            float h = b.size.y + b.margin.top + b.margin.bottom;
            float top = y;
            // Find the first vertical position where the float fits beside the others.
            for (int guard = 0; guard < 1000; ++guard) {
                float l = contentX, r = contentX + contentW;
                float nextBottom = -1;
                for (auto& f : floats)
                    if (f.top < top + h && f.bottom > top) {
                        if (f.isLeft) l = std::max(l, f.right);
                        else r = std::min(r, f.left);
                        nextBottom = nextBottom < 0 ? f.bottom : std::min(nextBottom, f.bottom);
                    }
                // A negative nextBottom means no float overlaps, so a box wider than the container
                // is placed here anyway. y stays unchanged, which lets later lines flow beside the
                // float.
                if (r - l >= w || nextBottom < 0) {
                    float x = cv.floatMode == Style::Float::Left ? l : r - w;
                    b.offset = {x + b.margin.left, top + b.margin.top};
                    floats.push_back({x, top, x + w, top + h, cv.floatMode == Style::Float::Left});
                    break;
                }
                top = nextBottom;
            }
            result.maxRight = std::max(result.maxRight, floats.back().right - contentX);
            continue;
        }
        if (isBlockLevel(c)) {
            flushRun();
            if (cv.clear != Style::Clear::None) y = floatsBottom(cv.clear);
            SizeRequest req;
            req.cbWidth = contentW;
            req.cbHeight = definiteH;
            req.available = contentW;
            layoutBox(c, req, lc, abs);
            LayoutBox& b = c->box();
            float x = contentX + b.margin.left;
            // Auto margins share out the space only when a width is styled, as an auto width has
            // already filled it. With 100 of slack, two auto margins shift the box by 50 and an
            // auto left margin alone by 100.
            float slack = contentW - (b.size.x + b.margin.left + b.margin.right);
            if (slack > 0 && !cv.width.isAuto()) {
                if (cv.margin[1].isAuto() && cv.margin[3].isAuto()) x += slack / 2;
                else if (cv.margin[3].isAuto()) x += slack;
            }
            b.offset = {x, y + b.margin.top};
            // Shifts just this box's offset. y below advances by the unshifted size, so siblings
            // stay where they were. left wins over right, and top over bottom.
            if (cv.position == Style::Position::Relative) {
                b.offset.x += !cv.left.isAuto() ? cv.left.resolve(contentW, 0) : -cv.right.resolve(contentW, 0);
                b.offset.y += !cv.top.isAuto() ? cv.top.resolve(definiteH, 0) : -cv.bottom.resolve(definiteH, 0);
            }
            // Vertical margins add up and do not collapse: a bottom margin of 10 followed by a top
            // margin of 20 leaves a gap of 30.
            y += b.margin.top + b.size.y + b.margin.bottom;
            result.maxRight = std::max(result.maxRight, b.margin.left + b.intrinsicWidth + b.margin.right);
            continue;
        }
        run.push_back(c);
    }
    flushRun();
    float bottom = y;
    // The element grows to enclose its floats, even when they reach below the last line or block.
    for (auto& f : floats) bottom = std::max(bottom, f.bottom);
    result.height = bottom - contentY;
    return result;
}

namespace {

// Sizes and places an absolute box in a containing block of padding-box size
// `cbSize` whose corner is `origin` in the parent's border-box space.
void placeAbsolute(Element* e, Vector2f cbSize, Vector2f origin, Vector2f staticPos, LayoutContext& lc) {
    LayoutBox& b = e->box();
    const auto& cv = e->computed();
    // Kept even while hidden, so that showing the box again lays out only the box.
    b.containingBlock = cbSize;
    // Origin and static position are stored with the size so that relayoutBoundary can repeat this
    // placement without visiting the ancestors.
    b.cbOrigin = origin;
    b.staticPosition = staticPos;
    if (cv.display == Display::None) {
        clearLayoutFlags(e, true);
        return;
    }
    SizeRequest req;
    req.cbWidth = cbSize.x;
    req.cbHeight = cbSize.y;
    float l = cv.left.resolve(cbSize.x, 0), r = cv.right.resolve(cbSize.x, 0);
    float t = cv.top.resolve(cbSize.y, 0), bt = cv.bottom.resolve(cbSize.y, 0);
    // The margins are needed for the forced sizes below, before layoutBox resolves the same edges
    // itself.
    resolveEdges(e, cbSize.x);
    // Two opposite insets with an auto size stretch the box between them: in a width of 400, left
    // 10 and right 20 without margins force 370. The height works the same way.
    if (cv.width.isAuto() && !cv.left.isAuto() && !cv.right.isAuto())
        req.forcedWidth = std::max(0.0f, cbSize.x - l - r - b.margin.left - b.margin.right);
    if (cv.height.isAuto() && !cv.top.isAuto() && !cv.bottom.isAuto())
        req.forcedHeight = std::max(0.0f, cbSize.y - t - bt - b.margin.top - b.margin.bottom);
    req.available = std::max(0.0f, cbSize.x - (cv.left.isAuto() ? 0 : l) - (cv.right.isAuto() ? 0 : r));
    req.shrinkToFit = true;
    layoutBox(e, req, lc, nullptr);
    // Stored a second time because layoutBox resets the containing block when the element is the
    // document.
    b.containingBlock = cbSize;
    // Static positions are in the parent's space and insets in the containing block's. Subtracting
    // origin here and adding it back at the end lets both share one formula.
    Vector2f staticInCb{staticPos.x - origin.x, staticPos.y - origin.y};
    float x = !cv.left.isAuto() ? l + b.margin.left
            : !cv.right.isAuto() ? cbSize.x - r - b.margin.right - b.size.x : staticInCb.x + b.margin.left;
    if (!cv.left.isAuto() && !cv.right.isAuto() && cv.margin[1].isAuto() && cv.margin[3].isAuto())
        x = l + std::max(0.0f, (cbSize.x - l - r - b.size.x) / 2);  // margin: auto centres between the insets
    float y = !cv.top.isAuto() ? t + b.margin.top
            : !cv.bottom.isAuto() ? cbSize.y - bt - b.margin.bottom - b.size.y : staticInCb.y + b.margin.top;
    b.offset = {origin.x + x, origin.y + y};
}

} // namespace

// Runs once cb has its final size and its descendants have their offsets, since both are read
// here. Insets refer to the padding box, so 200 of width with borders of 2 gives 196.
void layoutAbsolutes(Element* cb, AbsList& list, LayoutContext& lc) {
    const LayoutBox& cbBox = cb->box();
    const Vector2f cbSize{std::max(0.0f, cbBox.size.x - cbBox.border.left - cbBox.border.right),
                          std::max(0.0f, cbBox.size.y - cbBox.border.top - cbBox.border.bottom)};
    // Layout of one absolute box may queue more (its own are handled inside), so iterate by index.
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + 4 < list.size()) list[i + 4]->prefetchSelf();
        if (i + 2 < list.size()) list[i + 2]->prefetchBox();
        Element* e = list[i];
        Element* parent = e->GetParentNode();
        if (!parent) continue;
        // Parent's border-box corner in the containing block's border-box space.
        Vector2f parentPos;
        for (Element* p = parent; p && p != cb; p = p->GetParentNode()) {
            parentPos.x += p->box().offset.x;
            parentPos.y += p->box().offset.y;
        }
        // Expresses cb's padding corner in the parent's space. With a border of 2 and the parent
        // at (50, 30) this is (-48, -28); for a direct child of cb it is just the border widths.
        Vector2f origin{cbBox.border.left - parentPos.x, cbBox.border.top - parentPos.y};
        placeAbsolute(e, cbSize, origin, e->box().staticPosition, lc);
    }
    list.clear();
}

namespace {

void relayoutBoundary(Element* e, LayoutContext& lc) {
    if (e->isDocument()) {
        // The document is an absolute box in the context's viewport.
        placeAbsolute(e, lc.viewport, {0, 0}, {0, 0}, lc);
        return;
    }
    // An absolute box laid out before: same containing block, same static position.
    LayoutBox& b = e->box();
    placeAbsolute(e, b.containingBlock, b.cbOrigin, b.staticPosition, lc);
}

// Finds the topmost dirty boundaries and lays out each one whole, so there is no need to descend
// below them. Elsewhere it follows only the branches marked as having a dirty descendant.
void walk(Element* e, LayoutContext& lc) {
    if (e->layoutDirty() && e->isLayoutBoundary()) {
        relayoutBoundary(e, lc);
        return;
    }
    if (e->childLayoutDirty()) {
        for (auto& c : e->children()) walk(c.get(), lc);
        e->clearChildLayoutDirty();
    }
}

} // namespace

// The LayoutContext is created anew for each call, so cached image sizes and measurements cannot
// outlive the pass in which they were taken. Without a context, the fonts, ratio and viewport keep
// their defaults.
void updateLayout(ElementDocument* document, Context* context) {
    LayoutContext lc;
    lc.context = context;
    if (context) {
        lc.fonts = context->GetFontEngine();
        lc.dpRatio = context->GetDensityIndependentPixelRatio();
        lc.viewport = {static_cast<float>(context->GetDimensions().x), static_cast<float>(context->GetDimensions().y)};
    }
    walk(document, lc);
}

} // namespace Rml::Layout
