/*
 * Finds the front-most element under a point and works out where an element appears on screen.
 * hit() asks in reverse paint order: lifted layers from z 0 up, highest first, then the other
 * children from last to first, then negative layers, then the element itself. Absolute positions
 * are sums of box offsets less scrolling and leave transforms out; hit() undoes each transform on
 * the point on its way down, while placement() multiplies them from the root. Elements not marked
 * laidOut are passed over, so layout has to run first.
 */
#include "rml/paint/HitTest.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "rml/core/ElementDocument.h"

namespace Rml::Paint {

namespace {

bool insideBox(const Element* e, Vector2f abs, Vector2f p) {
    const auto& b = e->box();
    // A wrapped inline element is tested line by line, so the space beside a short line does not
    // count.
    if (b.inlineFragments) {
        for (const auto& f : b.fragments)
            if (Rectanglef{abs.x + f.offset.x, abs.y + f.offset.y, f.size.x, f.size.y}.contains(p)) return true;
        return false;
    }
    return Rectanglef{abs.x, abs.y, b.size.x, b.size.y}.contains(p);
}

bool insidePaddingBox(const Element* e, Vector2f abs, Vector2f p) {
    const auto& b = e->box();
    return Rectanglef{abs.x + b.border.left, abs.y + b.border.top, b.size.x - b.border.left - b.border.right,
                      b.size.y - b.border.top - b.border.bottom}
        .contains(p);
}

Rectanglef paddingRect(const Element* e, Vector2f abs) {
    const auto& b = e->box();
    return {abs.x + b.border.left, abs.y + b.border.top, b.size.x - b.border.left - b.border.right,
            b.size.y - b.border.top - b.border.bottom};
}

// Stops at lifted elements and other stacking contexts, since hit() collects what lies below those
// when it reaches them. `clips` is one stack shared by the recursion; each layer records the clips
// in force at its place, and e's own must be popped on the way out or its siblings would be
// clipped too.
void collect(Element* e, Vector2f abs, std::vector<Rectanglef>& clips, std::vector<LiftedLayer>& out, int depth) {
    if (depth > 512) return;
    bool pushed = false;
    if (e->computed().clipsChildren()) {
        clips.push_back(paddingRect(e, abs));
        pushed = true;
    }
    Vector2f scroll = e->scroll();
    const auto& children = e->children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (i + 4 < children.size()) children[i + 4]->prefetchSelf();
        if (i + 2 < children.size()) children[i + 2]->prefetchBox();
        Element* c = children[i].get();
        if (c->isText() || !c->box().laidOut || c->computed().display == Style::Display::None) continue;
        Vector2f ca{abs.x + c->box().offset.x - scroll.x, abs.y + c->box().offset.y - scroll.y};
        if (isLifted(c)) {
            out.push_back({c, ca, clips, c->computed().zIndex});
            continue;
        }
        if (isStackingContext(c)) continue;
        collect(c, ca, clips, out, depth + 1);
    }
    if (pushed) clips.pop_back();
}

bool insideClips(const std::vector<Rectanglef>& clips, Vector2f p) {
    for (const auto& c : clips)
        if (!c.contains(p)) return false;
    return true;
}

// p arrives in the space of the enclosing element and goes through the inverse transform before
// any box is tested, so boxes and clips can stay untransformed.
Element* hit(Element* e, Vector2f p, Vector2f abs, const Element* ignore, int depth) {
    if (e->isText() || e == ignore || depth > 512) return nullptr;
    const auto& cv = e->computed();
    const auto& b = e->box();
    if (cv.display == Style::Display::None || !b.laidOut) return nullptr;
    if (!cv.transform.empty()) {
        Matrix2f inv;
        // A transform with no inverse, such as a scale of 0, leaves no area to hit.
        if (!localTransform(e, abs).inverse(inv)) return nullptr;
        p = inv.apply(p);
    }
    std::vector<LiftedLayer> lifted;
    if (e->mayHoldLifted() && isStackingContext(e)) collectLifted(e, abs, lifted);
    // Ascending order read backwards: z 0, 2, 2 asks the later 2 first, then the earlier one, then
    // 0.
    for (auto it = lifted.rbegin(); it != lifted.rend(); ++it)
        if (it->z >= 0 && insideClips(it->clips, p))
            if (Element* r = hit(it->element, p, it->absolute, ignore, depth + 1)) return r;
    // Clipped children cannot be hit through the border. Lifted layers are not held back by this
    // test, as they carry their own clips.
    bool childrenReachable = !cv.clipsChildren() || insidePaddingBox(e, abs, p);
    if (childrenReachable) {
        // One list per depth, kept between calls: a hit test allocates
        // nothing per element (a deque keeps the outer lists in place
        // while deeper calls add theirs).
        static thread_local std::deque<std::vector<Element*>> orders;
        if (orders.size() <= static_cast<size_t>(depth)) orders.resize(static_cast<size_t>(depth) + 1);
        std::vector<Element*>& order = orders[static_cast<size_t>(depth)];
        childrenInPaintOrder(e, order);
        Vector2f scroll = const_cast<Element*>(e)->scroll();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            Element* c = *it;
            Vector2f ca{abs.x + c->box().offset.x - scroll.x, abs.y + c->box().offset.y - scroll.y};
            if (Element* r = hit(c, p, ca, ignore, depth + 1)) return r;
        }
    }
    // Negative layers lie behind the other children but in front of e's own box.
    for (auto it = lifted.rbegin(); it != lifted.rend(); ++it)
        if (it->z < 0 && insideClips(it->clips, p))
            if (Element* r = hit(it->element, p, it->absolute, ignore, depth + 1)) return r;
    // These flags concern e alone: its children were asked above and may be hit although e cannot.
    if (cv.pointerEvents && cv.visible && insideBox(e, abs, p)) return e;
    return nullptr;
}

} // namespace

bool isLifted(const Element* e) {
    const auto& cv = e->computed();
    return !e->isText() && !e->isDocument() && cv.isPositioned() && !cv.zIndexAuto;
}

// A transform or an opacity below 1 makes a context without lifting the element, so collect()
// stops there and the parent reaches it through childrenInPaintOrder.
bool isStackingContext(const Element* e) {
    if (e->isText()) return false;
    const auto& cv = e->computed();
    return e->isDocument() || isLifted(e) || !cv.transform.empty() || cv.opacity < 1;
}

void collectLifted(Element* root, Vector2f rootAbsolute, std::vector<LiftedLayer>& out) {
    out.clear();
    std::vector<Rectanglef> clips;
    collect(root, rootAbsolute, clips, out, 0);
    // Stable, so layers of equal z keep tree order.
    std::stable_sort(out.begin(), out.end(), [](const LiftedLayer& a, const LiftedLayer& b) { return a.z < b.z; });
}

void childrenInPaintOrder(const Element* e, std::vector<Element*>& out) {
    // In-flow children in tree order, then positioned ones in tree order.
    out.clear();
    // This path takes the children unchecked: it has no step that drops lifted ones or moves
    // positioned ones last.
    if (e->paintsInTreeOrder()) {
        out.reserve(e->children().size());
        for (const auto& c : e->children()) out.push_back(c.get());
        return;
    }
    auto positioned = [](const Element* c) { return !c->isText() && c->computed().isPositioned(); };
    for (const auto& c : e->children())
        if (!isLifted(c.get()) && !positioned(c.get())) out.push_back(c.get());
    for (const auto& c : e->children())
        if (!isLifted(c.get()) && positioned(c.get())) out.push_back(c.get());
}

Matrix2f localTransform(const Element* e, Vector2f abs) {
    const auto& cv = e->computed();
    if (cv.transform.empty()) return {};
    const Vector2f size = e->box().size;
    Matrix2f m;
    for (const auto& op : cv.transform) {
        auto len = [&](const Style::Numeric& n, float base) {
            return n.unit == Style::Unit::Percent ? n.value * base / 100.0f : n.value;
        };
        using K = Style::TransformOp::Kind;
        switch (op.kind) {
        case K::Translate: m = m * Matrix2f::translate(len(op.x, size.x), len(op.y, size.y)); break;
        case K::TranslateX: m = m * Matrix2f::translate(len(op.x, size.x), 0); break;
        // TranslateY has its one argument in op.x but takes percentages of the height: 50% of a
        // box 80 high moves it 40.
        case K::TranslateY: m = m * Matrix2f::translate(0, len(op.x, size.y)); break;
        case K::Scale: m = m * Matrix2f::scale(op.x.value, op.y.value); break;
        case K::ScaleX: m = m * Matrix2f::scale(op.x.value, 1); break;
        case K::ScaleY: m = m * Matrix2f::scale(1, op.x.value); break;
        case K::Rotate: {
            float rad = op.x.unit == Style::Unit::Rad ? op.x.value : op.x.value * 3.14159265358979f / 180.0f;
            m = m * Matrix2f::rotate(rad);
            break;
        }
        }
    }
    Vector2f o{abs.x + cv.transformOrigin[0].resolve(size.x, 0), abs.y + cv.transformOrigin[1].resolve(size.y, 0)};
    // Moves the origin to zero, transforms, and moves back. The origin includes abs, so the matrix
    // works on absolute positions and fits only the abs it was made with.
    return Matrix2f::translate(o.x, o.y) * m * Matrix2f::translate(-o.x, -o.y);
}

Element* hitTest(ElementDocument* document, Vector2f point, const Element* ignore) {
    return hit(document, point, document->box().offset, ignore, 0);
}

namespace {

// The element's absolute border-box corner and the product of its and its
// ancestors' transforms, found by recursion from the root down (no allocation).
void placement(Element* e, Vector2f& abs, Matrix2f& total) {
    if (Element* parent = e->GetParentNode()) {
        placement(parent, abs, total);
        const Vector2f s = parent->scroll();
        abs.x -= s.x;
        abs.y -= s.y;
    } else {
        abs = {};
        total = {};
    }
    abs.x += e->box().offset.x;
    abs.y += e->box().offset.y;
    // abs has to be final here, because the transform origin is measured from it.
    if (!e->computed().transform.empty()) total = total * localTransform(e, abs);
}

}  // namespace

// All four corners are needed, as a rotation can bring any of them to the edge: a 100x100 box
// turned by 45 degrees gives about 141x141.
bool elementScreenBox(Element* e, Rectanglef& out) {
    if (!e->box().laidOut) return false;
    Vector2f abs;
    Matrix2f total;
    placement(e, abs, total);
    const Vector2f size = e->box().size;
    const Vector2f corners[4] = {total.apply(abs), total.apply({abs.x + size.x, abs.y}),
                                 total.apply({abs.x, abs.y + size.y}), total.apply({abs.x + size.x, abs.y + size.y})};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector2f& c : corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool elementPlacement(Element* e, Vector2f& absolute, Matrix2f& total) {
    if (!e->box().laidOut) return false;
    placement(e, absolute, total);
    return true;
}

// Takes the point back through the transforms, so a rotated box is tested by its real shape and
// not by its upright bounds. Clips and elements in front are not considered.
bool elementContainsPoint(Element* e, Vector2f point) {
    if (!e->box().laidOut) return false;
    Vector2f abs;
    Matrix2f total;
    placement(e, abs, total);
    Matrix2f inv;
    if (!total.inverse(inv)) return false;
    return insideBox(e, abs, inv.apply(point));
}

} // namespace Rml::Paint
