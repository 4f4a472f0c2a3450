// Element geometry queries: offsets, client and scroll sizes, line boxes.
#include <algorithm>

#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "rml/paint/HitTest.h"

namespace Rml {

namespace {

// Furthest extent of the content below `e`, in e's border-box space.
void contentExtent(const Element* e, Vector2f origin, Vector2f& extent, int depth) {
    // Bounds the recursion; content nested deeper than this is not measured.
    if (depth > 256) return;
    for (const auto& cp : e->children()) {
        const Element* c = cp.get();
        const auto& b = c->box();
        if (!b.laidOut) continue;
        // Scroll offsets are left out, so the extent is the same wherever the content is scrolled
        // to.
        Vector2f o{origin.x + b.offset.x, origin.y + b.offset.y};
        if (b.inlineFragments && !b.fragments.empty()) {
            for (auto& f : b.fragments) {
                extent.x = std::max(extent.x, o.x + f.offset.x + f.size.x);
                extent.y = std::max(extent.y, o.y + f.offset.y + f.size.y);
            }
        } else {
            // An element's right and bottom margins count as content, a text node's do not: a box
            // at 20, 100 wide with a right margin of 5, reaches 125.
            extent.x = std::max(extent.x, o.x + b.size.x + (c->isText() ? 0 : b.margin.right));
            extent.y = std::max(extent.y, o.y + b.size.y + (c->isText() ? 0 : b.margin.bottom));
        }
        // A child that clips keeps its overflow to itself; just its own box, measured above,
        // counts.
        if (!c->isText() && !c->computed().clipsChildren()) contentExtent(c, o, extent, depth + 1);
    }
}

} // namespace

Vector2f Element::GetAbsoluteOffset() {
    ensureLayout();
    // Every ancestor's scroll is taken off, but not the element's own, which moves its content and
    // not its box. At 10 in a parent that lies at 50 and is scrolled by 20, the result is 40.
    Vector2f p = box_.offset;
    for (Element* a = parent_; a; a = a->parent_) {
        p.x += a->box_.offset.x - a->scroll_.x;
        p.y += a->box_.offset.y - a->scroll_.y;
    }
    return p;
}

Element* Element::GetOffsetParent() {
    // The document ends the search even when it is not positioned, so null is left for the
    // document itself and for elements outside one.
    for (Element* a = parent_; a; a = a->parent_)
        if (a->isDocument_ || a->computed_->isPositioned()) return a;
    return nullptr;
}

float Element::GetOffsetLeft() {
    Element* p = GetOffsetParent();
    // The parent's own scroll shows in the result: a child at 40 in an offset parent at 100,
    // scrolled by 30, gives 110 - 100 = 10.
    return GetAbsoluteOffset().x - (p ? p->GetAbsoluteOffset().x : 0);
}

float Element::GetOffsetTop() {
    Element* p = GetOffsetParent();
    return GetAbsoluteOffset().y - (p ? p->GetAbsoluteOffset().y : 0);
}

float Element::GetOffsetWidth() {
    ensureLayout();
    return box_.laidOut ? box_.size.x : 0;
}

float Element::GetOffsetHeight() {
    ensureLayout();
    return box_.laidOut ? box_.size.y : 0;
}

float Element::GetClientLeft() {
    ensureLayout();
    return box_.border.left;
}

float Element::GetClientTop() {
    ensureLayout();
    return box_.border.top;
}

float Element::GetClientWidth() {
    ensureLayout();
    // Borders wider than the box give 0, not a negative width.
    return box_.laidOut ? std::max(0.0f, box_.size.x - box_.border.left - box_.border.right) : 0;
}

float Element::GetClientHeight() {
    ensureLayout();
    return box_.laidOut ? std::max(0.0f, box_.size.y - box_.border.top - box_.border.bottom) : 0;
}

float Element::GetScrollWidth() {
    ensureLayout();
    Vector2f extent{0, 0};
    contentExtent(this, {0, 0}, extent, 0);
    // The extent starts at the border edge, so the left border comes off and the right padding is
    // added: content reaching 300 with a border of 2 and padding of 10 gives 308. Content that
    // fits yields the client width.
    return std::max(GetClientWidth(), extent.x - box_.border.left + box_.padding.right);
}

float Element::GetScrollHeight() {
    ensureLayout();
    Vector2f extent{0, 0};
    contentExtent(this, {0, 0}, extent, 0);
    return std::max(GetClientHeight(), extent.y - box_.border.top + box_.padding.bottom);
}

float Element::GetScrollLeft() { return scroll_.x; }
float Element::GetScrollTop() { return scroll_.y; }

void Element::SetScrollLeft(float v) {
    float maxScroll = std::max(0.0f, GetScrollWidth() - GetClientWidth());
    const float next = std::clamp(v, 0.0f, maxScroll);
    // Compared after clamping, so scrolling further at the end of the range causes no repaint.
    // With a scroll width of 308 and a client width of 200, a request for 150 becomes 108.
    if (next != scroll_.x) markPaintDirty();
    scroll_.x = next;
}

void Element::SetScrollTop(float v) {
    float maxScroll = std::max(0.0f, GetScrollHeight() - GetClientHeight());
    const float next = std::clamp(v, 0.0f, maxScroll);
    if (next != scroll_.y) markPaintDirty();
    scroll_.y = next;
}

int Element::GetNumBoxes() {
    ensureLayout();
    if (!box_.laidOut) return 0;
    // May be 0 for an inline element that was laid out without fragments.
    if (box_.inlineFragments) return static_cast<int>(box_.fragments.size());
    return 1;
}

LineBox Element::GetBox(int index) {
    ensureLayout();
    if (box_.inlineFragments) {
        // An index out of range gives an empty box, not an error.
        if (index < 0 || index >= static_cast<int>(box_.fragments.size())) return {};
        const auto& f = box_.fragments[static_cast<size_t>(index)];
        return {f.offset, f.size};
    }
    if (index != 0 || !box_.laidOut) return {};
    return {{0, 0}, box_.size};
}

bool Element::IsVisible(bool includeAncestors) {
    // A hidden document is never visible, whatever its style: no style pass
    // for the answer (documents loaded and kept hidden are the most asked).
    if (forcedHidden()) return false;
    ensureOwnStyle();
    for (Element* e = this; e; e = e->parent_) {
        if (e->computed_->display == Style::Display::None) return false;
        // The visible flag is read from the element alone, while display none on an ancestor hides
        // it too when ancestors are included.
        if (e == this && !e->computed_->visible) return false;
        if (!includeAncestors) break;
    }
    return true;
}

bool Element::IsPointWithinElement(Vector2f point) {
    ensureLayout();
    return Paint::elementContainsPoint(this, point);
}

} // namespace Rml
