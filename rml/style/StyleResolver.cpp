#include "rml/style/StyleResolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "rml/core/Element.h"
#include "rml/paint/HitTest.h"
#include "rml/style/StyleSheet.h"

namespace Rml::Style {

namespace {

float toPx(const Numeric& n, float fontSize, const StyleEnvironment& env, float percentBase = -1) {
    switch (n.unit) {
    case Unit::Number:
    case Unit::Px: return n.value;
    case Unit::Dp: return n.value * env.dpRatio;
    case Unit::Em: return n.value * fontSize;
    case Unit::Rem: return n.value * 12.0f * env.dpRatio;
    case Unit::Vh: return n.value * env.viewport.y / 100.0f;
    case Unit::Vw: return n.value * env.viewport.x / 100.0f;
    case Unit::Percent: return percentBase >= 0 ? n.value * percentBase / 100.0f : 0;
    case Unit::Deg:
    case Unit::Rad: return n.value;
    }
    return n.value;
}

Length toLength(const Value& v, float fontSize, const StyleEnvironment& env) {
    if (v.type == Value::Type::Keyword) return {0, v.kw == Keyword::None ? Length::Kind::None : Length::Kind::Auto};
    if (v.number.unit == Unit::Percent) return {v.number.value, Length::Kind::Percent};
    return {toPx(v.number, fontSize, env), Length::Kind::Px};
}

Numeric lengthToPx(const Numeric& n, float fontSize, const StyleEnvironment& env) {
    if (n.unit == Unit::Percent || n.unit == Unit::Number || n.unit == Unit::Deg || n.unit == Unit::Rad) return n;
    return {toPx(n, fontSize, env), Unit::Px};
}

void apply(PropertyId id, const Value& v, ComputedValues& c, const ComputedValues* parent, const StyleEnvironment& env) {
    const float fs = c.fontSize;
    using K = Keyword;
    const K k = v.type == Value::Type::Keyword ? v.kw : K::Other;
    using P = PropertyId;
    switch (id) {
    case P::Display:
        c.display = k == K::None ? Display::None : k == K::Block ? Display::Block : k == K::InlineBlock ? Display::InlineBlock
                  : k == K::Flex ? Display::Flex : Display::Inline;
        break;
    case P::Position:
        c.position = k == K::Relative ? Position::Relative : k == K::Absolute ? Position::Absolute
                   : k == K::Fixed ? Position::Fixed : Position::Static;
        break;
    case P::Float: c.floatMode = k == K::Left ? Float::Left : k == K::Right ? Float::Right : Float::None; break;
    case P::Clear:
        c.clear = k == K::Left ? Clear::Left : k == K::Right ? Clear::Right : k == K::Both ? Clear::Both : Clear::None;
        break;
    case P::Left: c.left = toLength(v, fs, env); break;
    case P::Top: c.top = toLength(v, fs, env); break;
    case P::Right: c.right = toLength(v, fs, env); break;
    case P::Bottom: c.bottom = toLength(v, fs, env); break;
    case P::Width: c.width = toLength(v, fs, env); break;
    case P::Height: c.height = toLength(v, fs, env); break;
    case P::MinWidth: c.minWidth = toLength(v, fs, env); break;
    case P::MinHeight: c.minHeight = toLength(v, fs, env); break;
    case P::MaxWidth: c.maxWidth = toLength(v, fs, env); break;
    case P::MaxHeight: c.maxHeight = toLength(v, fs, env); break;
    case P::MarginTop: c.margin[0] = toLength(v, fs, env); break;
    case P::MarginRight: c.margin[1] = toLength(v, fs, env); break;
    case P::MarginBottom: c.margin[2] = toLength(v, fs, env); break;
    case P::MarginLeft: c.margin[3] = toLength(v, fs, env); break;
    case P::PaddingTop: c.padding[0] = toLength(v, fs, env); break;
    case P::PaddingRight: c.padding[1] = toLength(v, fs, env); break;
    case P::PaddingBottom: c.padding[2] = toLength(v, fs, env); break;
    case P::PaddingLeft: c.padding[3] = toLength(v, fs, env); break;
    case P::BorderTopWidth: c.border[0] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderRightWidth: c.border[1] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderBottomWidth: c.border[2] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderLeftWidth: c.border[3] = std::max(0.0f, toPx(v.number, fs, env)); break;
    case P::BorderTopColor: c.borderColour[0] = v.colour; break;
    case P::BorderRightColor: c.borderColour[1] = v.colour; break;
    case P::BorderBottomColor: c.borderColour[2] = v.colour; break;
    case P::BorderLeftColor: c.borderColour[3] = v.colour; break;
    // Radii in % are taken against the box's smaller side when painting; pixels here.
    case P::BorderTopLeftRadius:
    case P::BorderTopRightRadius:
    case P::BorderBottomRightRadius:
    case P::BorderBottomLeftRadius: {
        const int corner = static_cast<int>(id) - static_cast<int>(P::BorderTopLeftRadius);
        c.radiusPercent[corner] = v.number.unit == Unit::Percent ? std::max(0.0f, v.number.value) : 0;
        c.radius[corner] = v.number.unit == Unit::Percent ? 0 : std::max(0.0f, toPx(v.number, fs, env));
        break;
    }
    case P::BoxSizing: c.borderBox = k == K::BorderBox; break;
    case P::OverflowX:
    case P::OverflowY: {
        Overflow o = k == K::Hidden ? Overflow::Hidden : k == K::Auto ? Overflow::Auto : k == K::Scroll ? Overflow::Scroll
                   : Overflow::Visible;
        (id == P::OverflowX ? c.overflowX : c.overflowY) = o;
        break;
    }
    case P::Clip: c.clipAlways = k == K::Always; break;
    case P::Visibility: c.visible = k != K::Hidden; break;
    case P::ZIndex:
        c.zIndexAuto = v.type == Value::Type::Keyword;
        c.zIndex = c.zIndexAuto ? 0 : static_cast<int>(v.number.value);
        break;
    case P::Opacity: c.opacity = std::clamp(v.number.value, 0.0f, 1.0f); break;
    case P::Color: c.color = v.colour; break;
    case P::BackgroundColor: c.backgroundColor = v.colour; break;
    case P::ImageColor: c.imageColor = v.colour; break;
    case P::FontFamily: c.fontFamily = v.text(); break;
    case P::FontSize: {
        float base = parent ? parent->fontSize : 12.0f * env.dpRatio;
        float px = v.number.unit == Unit::Percent ? base * v.number.value / 100.0f
                 : v.number.unit == Unit::Em ? base * v.number.value
                                             : toPx(v.number, base, env);
        c.fontSize = std::clamp(px, 0.0f, 2000.0f);
        break;
    }
    case P::FontWeight:
        c.bold = v.type == Value::Type::Keyword ? (k == K::Bold || k == K::Bolder) : v.number.value >= 600;
        break;
    case P::FontStyle: c.italic = k == K::Italic || k == K::Oblique; break;
    case P::LineHeight:
        if (v.type == Value::Type::Keyword) {
            c.lineHeightNumber = 1.2f;
        } else if (v.number.unit == Unit::Number) {
            c.lineHeightNumber = v.number.value;
        } else {
            c.lineHeightNumber = 0;
            c.lineHeight = v.number.unit == Unit::Percent ? fs * v.number.value / 100.0f : toPx(v.number, fs, env);
        }
        break;
    case P::TextAlign:
        c.textAlign = k == K::Right ? TextAlign::Right : k == K::Center ? TextAlign::Center
                    : k == K::Justify ? TextAlign::Justify : TextAlign::Left;
        break;
    case P::TextDecoration:
        c.underline = k == K::Underline;
        c.overline = k == K::Overline;
        c.lineThrough = k == K::LineThrough;
        break;
    case P::TextTransform:
        c.textTransform = k == K::Uppercase ? TextTransform::Uppercase : k == K::Lowercase ? TextTransform::Lowercase
                        : TextTransform::None;
        break;
    case P::WhiteSpace:
        c.whiteSpace = k == K::Nowrap ? WhiteSpace::Nowrap : k == K::Pre ? WhiteSpace::Pre : k == K::PreWrap ? WhiteSpace::PreWrap
                     : k == K::PreLine ? WhiteSpace::PreLine : WhiteSpace::Normal;
        break;
    case P::WordBreak:
        c.wordBreak = k == K::BreakAll ? WordBreak::BreakAll : k == K::BreakWord ? WordBreak::BreakWord : WordBreak::Normal;
        break;
    case P::LetterSpacing: c.letterSpacing = v.type == Value::Type::Keyword ? 0 : toPx(v.number, fs, env); break;
    case P::VerticalAlign:
        if (v.type == Value::Type::Keyword) {
            switch (k) {
            case K::Baseline: c.verticalAlign = VerticalAlign::Baseline; break;
            case K::Middle: c.verticalAlign = VerticalAlign::Middle; break;
            case K::Top: c.verticalAlign = VerticalAlign::Top; break;
            case K::Bottom: c.verticalAlign = VerticalAlign::Bottom; break;
            case K::TextTop: c.verticalAlign = VerticalAlign::TextTop; break;
            case K::TextBottom: c.verticalAlign = VerticalAlign::TextBottom; break;
            case K::Sub: c.verticalAlign = VerticalAlign::Sub; break;
            case K::Super: c.verticalAlign = VerticalAlign::Super; break;
            default: break;
            }
        } else {
            c.verticalAlign = VerticalAlign::Length;
            c.verticalAlignLength = v.number.unit == Unit::Percent ? c.lineHeight * v.number.value / 100.0f
                                                                   : toPx(v.number, fs, env);
        }
        break;
    case P::PointerEvents: c.pointerEvents = k != K::None; break;
    case P::Transform:
        c.transform.clear();
        for (TransformOp op : v.transform()) {
            op.x = lengthToPx(op.x, fs, env);
            op.y = lengthToPx(op.y, fs, env);
            c.transform.push_back(op);
        }
        break;
    case P::TransformOrigin:
        for (int i = 0; i < 2 && i < static_cast<int>(v.numbers().size()); ++i) {
            const Numeric& n = v.numbers()[static_cast<size_t>(i)];
            c.transformOrigin[i] = n.unit == Unit::Percent ? Length{n.value, Length::Kind::Percent}
                                                           : Length{toPx(n, fs, env), Length::Kind::Px};
        }
        break;
    case P::Decorator:
        c.decorators.clear();
        for (Decorator d : v.decorators()) {
            d.alignX = lengthToPx(d.alignX, fs, env);
            d.alignY = lengthToPx(d.alignY, fs, env);
            c.decorators.push_back(std::move(d));
        }
        break;
    case P::FontEffect:
        c.fontEffects.clear();
        for (const FontEffect& e : v.effects())
            c.fontEffects.push_back({e.kind, toPx(e.width, fs, env), toPx(e.blur, fs, env), toPx(e.offsetX, fs, env),
                                     toPx(e.offsetY, fs, env), e.colour});
        break;
    case P::FlexGrow: c.flexGrow = std::max(0.0f, v.number.value); break;
    case P::FlexShrink: c.flexShrink = std::max(0.0f, v.number.value); break;
    case P::FlexBasis: c.flexBasis = toLength(v, fs, env); break;
    case P::FlexDirection: c.flexColumn = k == K::Column || k == K::ColumnReverse; break;
    case P::AlignItems:
        c.alignItems = k == K::FlexStart ? AlignItems::FlexStart : k == K::FlexEnd ? AlignItems::FlexEnd
                     : k == K::Center ? AlignItems::Center : k == K::Baseline ? AlignItems::Baseline : AlignItems::Stretch;
        break;
    case P::JustifyContent:
        c.justifyContent = k == K::FlexEnd ? JustifyContent::FlexEnd : k == K::Center ? JustifyContent::Center
                         : k == K::SpaceBetween ? JustifyContent::SpaceBetween
                         : (k == K::SpaceAround || k == K::SpaceEvenly) ? JustifyContent::SpaceAround
                                                                          : JustifyContent::FlexStart;
        break;
    case P::Focus: c.focusable = k != K::None; break;
    case P::Cursor:
    case P::TabIndex:
    case P::Drag:
    case P::Count: break;
    }
}

// Every property at its initial value, computed once: no initial value
// depends on the font size, the dp ratio or the viewport.
const ComputedValues& initialStyle() {
    static const ComputedValues initial = [] {
        ComputedValues c;
        const StyleEnvironment env;
        apply(PropertyId::FontSize, initialValue(PropertyId::FontSize), c, nullptr, env);
        for (int i = 0; i < kPropertyCount; ++i) {
            auto id = static_cast<PropertyId>(i);
            if (id != PropertyId::FontSize) apply(id, initialValue(id), c, nullptr, env);
        }
        if (c.lineHeightNumber > 0) c.lineHeight = c.lineHeightNumber * c.fontSize;
        return c;
    }();
    return initial;
}

} // namespace

// Never destroyed: elements of objects with static lifetime may outlive it.
const std::shared_ptr<const ComputedValues>& unstyledValues() {
    static const auto* values = new std::shared_ptr<const ComputedValues>(std::make_shared<ComputedValues>());
    return *values;
}

namespace {

void rematch(Element* e, const StyleSheet& sheet) {
    auto& matched = e->matchedRules();
    matched.clear();
    static thread_local std::vector<int> candidates;
    sheet.candidates(e->GetTagName(), e->GetId(), e->classes(), candidates);
    static thread_local std::vector<const Rule*> rules;
    rules.clear();
    for (int i : candidates) {
        const Rule& r = sheet.rule(i);
        if (matches(r.selector, e)) rules.push_back(&r);
    }
    // Few rules match one element as a rule: an insertion sort then, which
    // allocates nothing (std::stable_sort asks for a buffer every time).
    auto before = [](const Rule* a, const Rule* b) {
        if (a->selector.specificity != b->selector.specificity) return a->selector.specificity < b->selector.specificity;
        return a->order < b->order;
    };
    if (rules.size() > 16) {
        std::stable_sort(rules.begin(), rules.end(), before);
    } else {
        for (size_t i = 1; i < rules.size(); ++i)
            for (size_t j = i; j > 0 && before(rules[j], rules[j - 1]); --j) std::swap(rules[j], rules[j - 1]);
    }
    for (const Rule* r : rules) matched.push_back(r);
    e->setSelectorsDirty(false);
}

// The style of `e` into `c`, which holds the element's previous style (its
// buffers are reused).
void compute(Element* e, const ComputedValues* parent, const StyleEnvironment& env, ComputedValues& c) {
    // Initial values in one copy per group, inherited groups from the parent.
    const ComputedValues& initial = initialStyle();
    c.boxStyle() = initial.boxStyle();
    c.visualStyle() = initial.visualStyle();
    c.inheritedLayout() = parent ? parent->inheritedLayout() : initial.inheritedLayout();
    c.inheritedPaint() = parent ? parent->inheritedPaint() : initial.inheritedPaint();
    if (e->isText()) return;

    // The winning declaration per property; only entries whose bit is set in
    // `given` are read, so the table is never cleared.
    static_assert(kPropertyCount <= 128);
    const Value* specified[kPropertyCount];
    std::uint64_t given[2] = {0, 0};
    auto note = [&](const Declaration& d) {
        const int i = static_cast<int>(d.first);
        specified[i] = &d.second;
        given[i >> 6] |= std::uint64_t{1} << (i & 63);
    };
    for (const void* p : e->matchedRules())
        for (const auto& d : static_cast<const Rule*>(p)->declarations) note(d);
    for (const auto& d : e->inlineStyle()) note(d);

    // Font size first: em lengths of every other property depend on it.
    const int fsIndex = static_cast<int>(PropertyId::FontSize);
    if (given[fsIndex >> 6] & (std::uint64_t{1} << (fsIndex & 63))) {
        apply(PropertyId::FontSize, *specified[fsIndex], c, parent, env);
        given[fsIndex >> 6] &= ~(std::uint64_t{1} << (fsIndex & 63));
    }
    // The rest in property order (a percentage vertical-align reads the line height).
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t bits = given[w]; bits; bits &= bits - 1) {
            const int i = w * 64 + std::countr_zero(bits);
            apply(static_cast<PropertyId>(i), *specified[i], c, parent, env);
        }
    if (c.lineHeightNumber > 0) c.lineHeight = c.lineHeightNumber * c.fontSize;
    if (e->forcedHidden()) c.visible = false;
    if (parent && parent->face != 0 && parent->fontFamily == c.fontFamily && parent->fontSize == c.fontSize &&
        parent->bold == c.bold && parent->italic == c.italic)
        c.face = parent->face;
    else
        c.face = env.fonts ? env.fonts->getFontFaceHandle(c.fontFamily, c.fontSize, c.bold, c.italic) : 0;
    // A block-level element cannot be inline when positioned out of flow or floated.
    if ((c.isOutOfFlow() || c.floatMode != Float::None) && c.display == Display::Inline) c.display = Display::Block;
}

// Elements styled earlier in the same pass, for siblings and cousins that
// are styled alike (the cells of a grid, the labels of a list): their rules
// are matched and their values computed once, the others copy them after a
// check that costs a fraction of either.
//
// Two elements match the same rules when they agree in everything a
// selector can test (tag, id, classes, the attributes some selector names,
// the pseudo-classes, being the first or last element of their parent) and
// so do their ancestors, level by level. The pass hands each child its
// parent's representative: the element the parent took its rules from, or
// the parent itself. Equal representatives of the parents mean equal
// ancestor chains for every selector. Elements with the same rules, the
// same inline style and parents of equal inherited values compute to the
// same values.
using Shared = std::shared_ptr<const ComputedValues>;

struct StylePass {
    const StyleEnvironment& env;
    ComputedValues scratch;
    Shared text;  // the values the last text node of this pass was given

    struct Entry {
        Element* element = nullptr;
        const Element* rep = nullptr;        // whose matched rules it has
        const Element* parentRep = nullptr;  // its parent's
    };
    static constexpr int kEntries = 32;
    static constexpr int kValueEntries = 8;
    Entry recent[kEntries];
    int next = 0;

    explicit StylePass(const StyleEnvironment& environment) : env(environment) {}

    void remember(Element* e, const Element* rep, const Element* parentRep) {
        recent[next] = {e, rep, parentRep};
        next = (next + 1) % kEntries;
    }

    // Whether `a` and `b` look alike to every selector of the sheet, their
    // ancestors aside.
    bool sameToSelectors(const Element* a, const Element* b) const {
        if (a->hover() != b->hover() || a->active() != b->active() || a->focused() != b->focused() ||
            a->disabled() != b->disabled())
            return false;
        if (a->GetTagName() != b->GetTagName() || a->GetId() != b->GetId() || a->classes() != b->classes()) return false;
        const StyleSheet& sheet = *env.sheet;
        for (const std::string& name : sheet.attributesUsed()) {
            const std::string* va = a->GetAttributePtr(name);
            const std::string* vb = b->GetAttributePtr(name);
            if ((va == nullptr) != (vb == nullptr) || (va && *va != *vb)) return false;
        }
        const unsigned pseudo = sheet.pseudoUsed();
        if ((pseudo & PseudoChecked) && a->HasAttribute("checked") != b->HasAttribute("checked")) return false;
        if ((pseudo & (PseudoFirstChild | PseudoLastChild)) && childEdges(a) != childEdges(b)) return false;
        return true;
    }

    // An element of this pass whose rules `e` (under a parent represented
    // by `parentRep`) would match too.
    const Entry* sameRules(const Element* e, const Element* parentRep) const {
        if (!parentRep || !env.sheet) return nullptr;
        for (int k = 1; k <= kEntries; ++k) {
            const Entry& c = recent[(next + kEntries - k) % kEntries];
            if (c.element && c.parentRep == parentRep && sameToSelectors(e, c.element)) return &c;
        }
        return nullptr;
    }

    // An element of this pass whose computed values are those of `e`.
    const Element* sameValues(Element* e, const ComputedValues* parent) const {
        if (e->forcedHidden()) return nullptr;
        // Newest first, and only the few newest: a look-alike is most often
        // the previous sibling or the same child of the previous sibling,
        // and an element like no other (its own position inline) pays for
        // every entry it is compared with. The inline style tells most apart
        // soonest.
        for (int k = 1; k <= kValueEntries; ++k) {
            Element* o = recent[(next + kEntries - k) % kEntries].element;
            if (!o) break;
            if (!o->sameInlineStyle(*e) || o->matchedRules() != e->matchedRules() || o->forcedHidden())
                continue;
            const Element* op = o->GetParentNode();
            const ComputedValues* oparent = op ? &op->computed() : nullptr;
            if (oparent == parent) return o;
            if (!oparent || !parent) continue;
            if (oparent->inheritedLayout() == parent->inheritedLayout() && oparent->inheritedPaint() == parent->inheritedPaint())
                return o;
        }
        return nullptr;
    }
};

void update(Element* e, const ComputedValues* parent, const Element* parentRep, bool parentInheritedChanged, int depth,
            StylePass& pass) {
    const StyleEnvironment& env = pass.env;
    ComputedValues& scratch = pass.scratch;
    bool recompute = e->styleDirty() || parentInheritedChanged;
    bool inheritedChanged = false;
    if (recompute && e->isText() && e->children().empty()) {
        // A text node takes its parent's inherited groups and keeps the
        // initial ones of its own: only the inherited groups are compared
        // (half of a document's nodes can be text).
        const ComputedValues& initial = initialStyle();
        const ComputedValues& current = e->computed();
        const InheritedLayoutStyle& layout = parent ? parent->inheritedLayout() : initial.inheritedLayout();
        const InheritedPaintStyle& paint = parent ? parent->inheritedPaint() : initial.inheritedPaint();
        const bool layoutSame = current.inheritedLayout() == layout;
        const bool paintSame = current.inheritedPaint() == paint;
        const bool ownSame =
            e->box().laidOut || (current.boxStyle() == initial.boxStyle() && current.visualStyle() == initial.visualStyle());
        const bool changed = !layoutSame || !paintSame || !ownSame;
        if (changed) {
            // Text nodes under parents of equal inherited values hold one copy.
            const ComputedValues* last = pass.text.get();
            if (last && last->inheritedLayout() == layout && last->inheritedPaint() == paint) {
                e->sharedComputed() = pass.text;
            } else {
                auto values = std::make_shared<ComputedValues>(initial);
                values->inheritedLayout() = layout;
                values->inheritedPaint() = paint;
                e->sharedComputed() = values;
                pass.text = std::move(values);
            }
        }
        if (changed) e->markPaintDirty();
        e->clearStyleDirty();
        e->setMayHoldLifted(false);
        if (!layoutSame || !e->box().laidOut) e->markLayoutDirty();
        return;
    }
    // Whose matched rules this element has (itself unless taken from a
    // look-alike of this pass): its children compare against it.
    const Element* rep = e;
    if (recompute) {
        if (!e->isText() && e->selectorsDirty() && env.sheet) {
            if (const StylePass::Entry* same = pass.sameRules(e, parentRep)) {
                e->matchedRules() = same->element->matchedRules();
                e->setSelectorsDirty(false);
                rep = same->rep;
            } else {
                rematch(e, *env.sheet);
            }
        }
        const Element* same = e->isText() ? nullptr : pass.sameValues(e, parent);
        if (!same) compute(e, parent, env, scratch);
        Shared& held = e->sharedComputed();
        const ComputedValues& next = same ? same->computed() : scratch;
        const ComputedValues& current = *held;
        const bool one = same && held == same->sharedComputed();
        const bool inheritedLayoutSame = one || current.inheritedLayout() == next.inheritedLayout();
        const bool inheritedPaintSame = one || current.inheritedPaint() == next.inheritedPaint();
        const bool boxSame = one || current.boxStyle() == next.boxStyle();
        const bool visualSame = one || current.visualStyle() == next.visualStyle();
        inheritedChanged = !inheritedLayoutSame || !inheritedPaintSame;
        const bool allSame = inheritedLayoutSame && inheritedPaintSame && boxSame && visualSame;
        // Only the opacity moved, and within (0, 1): the painted group stays
        // as it is, with another opacity (a glow that pulses every frame).
        bool opacityOnly = false;
        if (!same && !visualSame && inheritedLayoutSame && inheritedPaintSame && boxSame) {
            const float was = current.opacity, now = scratch.opacity;
            if (was > 0 && was < 1 && now > 0 && now < 1) {
                scratch.opacity = was;
                opacityOnly = current.visualStyle() == scratch.visualStyle();
                scratch.opacity = now;
            }
        }
        const float opacity = next.opacity;
        if (same) {
            // Equal or not, the look-alike's copy is held from now on.
            if (!one) held = same->sharedComputed();
        } else if (!allSame) {
            if (held.use_count() == 1) {
                // Held by this element alone: the previous style becomes the
                // next element's scratch, no allocation when nothing but
                // numbers changed.
                std::swap(const_cast<ComputedValues&>(*held), scratch);
            } else {
                held = std::make_shared<ComputedValues>(std::move(scratch));
            }
        }
        if (!allSame && !(opacityOnly && e->patchOpacity(opacity))) e->markPaintDirty();
        e->clearStyleDirty();
        if (!(inheritedLayoutSame && boxSame) || !e->box().laidOut) e->markLayoutDirty();
        if (!e->isText()) pass.remember(e, rep, parentRep);
    }
    bool descend = inheritedChanged || e->childStyleDirty() || recompute;
    e->clearStyleDirty();
    if (!descend) return;  // nothing below changed: its lifted mark still holds
    if (depth > 512) {
        e->setMayHoldLifted(true);
        e->setPaintsInTreeOrder(false);
        return;
    }
    auto& children = e->children();
    const size_t n = children.size();
    bool lifted = false;
    bool positionedSeen = false, treeOrder = true;
    for (size_t i = 0; i < n; ++i) {
        // Long child lists outgrow the caches: the next children's style
        // is fetched while this one is computed.
        if (i + 4 < n) children[i + 4]->prefetchSelf();
        if (i + 2 < n) children[i + 2]->prefetchStyle();
        if (i + 1 < n) children[i + 1]->prefetchStyleData();
        Element* child = children[i].get();
        if (inheritedChanged || child->styleDirty() || child->childStyleDirty())
            update(child, &e->computed(), rep, inheritedChanged, depth + 1, pass);
        const bool childLifted = Paint::isLifted(child);
        lifted = lifted || childLifted || child->mayHoldLifted();
        // Paint order puts positioned children after those in flow and
        // lifted ones apart: tree order holds while neither moves a child.
        const bool positioned = !child->isText() && child->computed().isPositioned();
        if (childLifted || (positionedSeen && !positioned)) treeOrder = false;
        positionedSeen = positionedSeen || positioned;
    }
    e->setMayHoldLifted(lifted);
    e->setPaintsInTreeOrder(treeOrder);
}

} // namespace

void updateStyles(Element* root, const StyleEnvironment& env) {
    const Element* parent = root->GetParentNode();
    StylePass pass(env);
    update(root, parent ? &parent->computed() : nullptr, nullptr, false, 0, pass);
}

} // namespace Rml::Style
